#pragma once
// Drawing of the minimap and the compass widgets (platform/ui/MiniMap.h) on ImGui draw lists:
// the map's shapes around its target, the destination pin, the scene's markers and the car's
// arrow; the compass dial with north and the way to the destination.
#include <imgui.h>

#include "platform/runtime/Scene.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MiniMap.h"

namespace kb::client {

void drawMiniMap(ImDrawList* dl, Scene& scene, const ui::MiniMap& map, const ui::ScreenRect& r, float scale);
void drawCompass(ImDrawList* dl, const ui::Compass& compass, const ui::ScreenRect& r, float scale);

}  // namespace kb::client
