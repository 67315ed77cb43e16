#pragma once
// Text standing in the 3D world (a clock on a dashboard, a sign): drawn at its object's world
// position, facing the camera, its size given in metres so it shrinks with distance like the
// things around it. Shown while its object is active; nothing hides it behind nearer geometry,
// so it belongs on surfaces in plain view (the dashboard in the interior view).
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/ui/Widgets.h"

namespace kb::ui {

class WorldText : public Component {
 public:
  std::string text;            // as the game set it (Persian is shaped for display when drawn)
  Color color{1, 1, 1, 1};
  float characterSize = 0.03f; // m, the height of a line
  TextAlign align = TextAlign::Center;
  bool alreadyShaped = false;
  bool bold = true;
  bool oneSided = false;       // shown only while the camera is on the side its object's +Z faces (a plate)
};

void registerWorldText(Registry& r);

}  // namespace kb::ui
