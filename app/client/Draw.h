#pragma once
// Drawing helpers of the mobile-game look on ImGui draw lists: rounded panels with a soft
// vertical shade and drop shadow, raised tiles, colour arithmetic.
#include <imgui.h>

#include "platform/runtime/Math.h"
#include "platform/ui/Layout.h"

namespace kb::client {

inline ImVec2 iv(Vec2 v) { return {v.x, v.y}; }
ImU32 rgba(const Color& c, float alphaScale = 1.0f);
Color shade(const Color& c, float amount);   // amount > 0 lightens towards white, < 0 darkens towards black
Color withAlpha(Color c, float a);
Color mix(const Color& a, const Color& b, float t);

// A rounded rectangle filled with a vertical blend from top to bottom, anti-aliased rim.
void fillRoundedGradient(ImDrawList* dl, Vec2 min, Vec2 max, float radius, const Color& top, const Color& bottom);
// A blurred dark shadow under a rectangle: a few widening rounded layers, strongest at the centre.
void softShadow(ImDrawList* dl, Vec2 min, Vec2 max, float radius, float spread, float alpha);

// A panel of the menus: shadow, a gentle top-to-bottom shade of its colour and a faint rim.
void panel(ImDrawList* dl, const ui::ScreenRect& r, float radius, const Color& c, float scale);

enum class TileState { Normal, Hover, Pressed, Disabled };
// A raised, pressable tile (buttons): a darker base below, a lit top edge; pressed sinks it.
void raisedTile(ImDrawList* dl, const ui::ScreenRect& r, float radius, const Color& c, TileState state, float scale);

}  // namespace kb::client
