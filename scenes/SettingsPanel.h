#pragma once
// The settings panel the garage and the city share: a modal over the whole screen with three
// tabs (graphics, driving, camera and sound), every option row wired to the scene's `Setting`
// controller, and a close button. The city adds its own row of scene buttons (restart, back to
// the garage, photo mode) through `extra`.
#include <string>

#include "platform/runtime/Scene.h"
#include "platform/ui/Build.h"

namespace kb {
class Setting;
}

namespace kb::build {

struct SettingsPanel {
  GameObject* panel = nullptr;   // "SettingsPanel", hidden until its button opens it
  GameObject* card = nullptr;    // the dialog inside the dimmed screen
  Setting* setting = nullptr;    // on "Setting", an object that stays active
};

// Builds the controller and the panel under canvas; the panel starts hidden.
SettingsPanel settingsPanel(Scene& s, GameObject& canvas);

// The button that opens the panel (the "settings" icon), made under parent at r.
ui::Button& settingsButton(Scene& s, GameObject& parent, const SettingsPanel& p, const Rect& r);

}  // namespace kb::build
