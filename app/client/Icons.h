#pragma once
// Icons drawn from shapes, by sprite name, so the game needs no bought artwork: "coin" (gold disc
// with rim and star), "gem" (faceted cyan diamond), "arrow_left", "arrow_right", "back", "lock",
// "star", "play", "close", "check", "plus", "gear"/"settings", "car", "speed_camera", "near_miss"; and two families by name:
// "Avatar<N>" (a player portrait, N choosing its colours) and "Logo_<Make>" (a car make's shield
// badge, its colour and emblem fixed by the name). The tint multiplies the icon's own colours
// (white leaves them as drawn).
#include <string_view>

#include <imgui.h>

#include "platform/runtime/Math.h"
#include "platform/ui/Layout.h"

namespace kb::client {

bool isKnownIcon(std::string_view sprite);
// Draws the icon centred in r, as large as the shorter side allows. False for unknown names.
bool drawIcon(ImDrawList* dl, std::string_view sprite, const ui::ScreenRect& r, const Color& tint);

}  // namespace kb::client
