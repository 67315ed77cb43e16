#pragma once
// The city's settings: the shared settings panel with the city's scene buttons (restart, back to
// the garage, photo mode), the chase camera it sets, and the driving controls each option shows
// or hides.
#include "platform/runtime/Scene.h"

namespace kb::build::cityhud {

// Call once the city's canvas, camera and driving controls exist (the HUD's "SettingsBtn", when
// the scene has one, opens the panel; otherwise the panel brings its own button).
void settings(Scene& s, GameObject& canvas, GameObject& camera);

}  // namespace kb::build::cityhud
