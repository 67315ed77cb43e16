#pragma once
// The photo mode panel, the same in the garage and the city: "ScreenShot" over the whole screen,
// holding the controls ("Ui": the title, seven sliders on the chase camera, the capture button
// and the close button) at the right and the logo ("Logo", hidden until a capture) at the bottom
// left. The ScreenShot component sits on the panel; the scene wires the close button.
#include "platform/runtime/Scene.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/Build.h"

namespace kb {
class ChaseCamera;
class ScreenShot;
}  // namespace kb

namespace kb::build {

struct PhotoPanel {
  GameObject* panel = nullptr;    // "ScreenShot", starts hidden
  ScreenShot* photo = nullptr;
  ui::Button* close = nullptr;    // "Btn_Back" at the controls' top left; unbound
};

// The controls stand at the right edge, over the whole height; `controls` places them elsewhere
// (the city keeps its header and settings button at the top right).
PhotoPanel photoPanel(Scene& s, GameObject& canvas, ChaseCamera* camera);
PhotoPanel photoPanel(Scene& s, GameObject& canvas, ChaseCamera* camera, const Rect& controls);

}  // namespace kb::build
