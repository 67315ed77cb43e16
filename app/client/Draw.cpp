/*
 * Colour arithmetic and layered shapes for the interface, written into an ImGui draw list. The
 * panel and the tile are painted from back to front (shadow, any base, gradient body, highlight),
 * and since ImGui draws in the order of submission, that order decides what covers what. Colours
 * stay floating point through shade and mix and are clamped and packed by rgba at the end. Sizes
 * in pixels are multiplied by the caller's scale.
 */
#include "app/client/Draw.h"

#include <algorithm>
#include <cmath>

namespace kb::client {

// Adding 0.5 rounds to the nearest step: 0.5 becomes 128. The alpha is scaled before clamping, so
// a product above 1 ends fully opaque.
ImU32 rgba(const Color& c, float alphaScale) {
  auto b = [](float v) { return static_cast<ImU32>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alphaScale));
}

// Positive amounts move towards white, negative ones towards black, and alpha is kept: 0.2 becomes
// 0.6 at amount 0.5 and 0.1 at -0.5.
Color shade(const Color& c, float amount) {
  if (amount >= 0) return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
  const float k = 1 + amount;
  return {c.r * k, c.g * k, c.b * k, c.a};
}

Color withAlpha(Color c, float a) {
  c.a = a;
  return c;
}

Color mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void fillRoundedGradient(ImDrawList* dl, Vec2 min, Vec2 max, float radius, const Color& top, const Color& bottom) {
  if (max.x - min.x < 1 || max.y - min.y < 1) return;
  // Corners can't be rounder than half the shorter side, or opposite arcs would overlap.
  radius = std::min(radius, std::min(max.x - min.x, max.y - min.y) * 0.5f);
  dl->PathClear();
  dl->PathRect(iv(min), iv(max), radius);
  const int n = dl->_Path.Size;
  // The early return has to empty the path itself, since leftover points would join the next
  // shape; otherwise the closing PathStroke does it.
  if (n < 3) {
    dl->PathClear();
    return;
  }
  const float h = max.y - min.y;
  // A convex fan from the centre with a colour per point by its height.
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  // One triangle per outline point, plus the centre vertex: 4 points need 12 indices and 5
  // vertices. The writes below must match these counts exactly. Reserving can restart the vertex
  // numbering, so base is read after it and before the first vertex is written.
  dl->PrimReserve(n * 3, n + 1);
  const ImDrawIdx base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
  const Vec2 c = (min + max) * 0.5f;
  dl->PrimWriteVtx(iv(c), uv, rgba(mix(top, bottom, 0.5f)));
  for (int i = 0; i < n; ++i) {
    const ImVec2 p = dl->_Path[i];
    dl->PrimWriteVtx(p, uv, rgba(mix(top, bottom, std::clamp((p.y - min.y) / h, 0.0f, 1.0f))));
  }
  // The modulo joins the last outline point back to the first and closes the fan.
  for (int i = 0; i < n; ++i) {
    dl->PrimWriteIdx(base);
    dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
    dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + (i + 1) % n));
  }
  // the anti-aliased rim the fan lacks
  dl->PathStroke(rgba(mix(top, bottom, 0.5f), 0.6f), ImDrawFlags_Closed, 1.0f);
}

// Five stacked rectangles, largest first, each with a fifth of the alpha; the overlap darkens
// inwards. An alpha of 0.28 gives 14 of 255 per layer, about 0.25 together in the middle.
void softShadow(ImDrawList* dl, Vec2 min, Vec2 max, float radius, float spread, float alpha) {
  const int layers = 5;
  for (int i = layers; i >= 1; --i) {
    const float t = static_cast<float>(i) / layers;
    const float grow = spread * t;
    dl->AddRectFilled(iv(min - Vec2(grow)), iv(max + Vec2(grow)), IM_COL32(0, 0, 0, static_cast<int>(alpha * 255 / layers)),
                      radius + grow);
  }
}

void panel(ImDrawList* dl, const ui::ScreenRect& r, float radius, const Color& c, float scale) {
  if (c.a <= 0.01f) return;
  const bool floating = radius > 0.5f;  // full-screen backgrounds have square corners and no shadow
  if (floating) softShadow(dl, r.min + Vec2(0, 4 * scale), r.max + Vec2(0, 4 * scale), radius, 8 * scale, 0.28f * c.a);
  fillRoundedGradient(dl, r.min, r.max, radius, shade(c, 0.07f), shade(c, -0.12f));
  if (floating) {
    dl->AddRect(iv(r.min), iv(r.max), rgba(Color(1, 1, 1, 0.07f * c.a)), radius, 0, std::max(1.0f, 1.2f * scale));
    // a thin highlight along the top edge, as if lit from above
    const float inset = radius * 0.6f;
    dl->AddLine(iv(r.min + Vec2(inset, 1.5f * scale)), iv(Vec2(r.max.x - inset, r.min.y + 1.5f * scale)),
                rgba(Color(1, 1, 1, 0.10f * c.a)), std::max(1.0f, 1.5f * scale));
  }
}

// The base reaches 5 * scale below r and the shadow further still, so the caller must leave room
// there. Pressing lowers the face by 3.5 at scale 1, leaving 1.5 of base visible.
void raisedTile(ImDrawList* dl, const ui::ScreenRect& r, float radius, const Color& c, TileState state, float scale) {
  Color body = c;
  if (state == TileState::Hover) body = shade(c, 0.12f);
  if (state == TileState::Pressed) body = shade(c, -0.10f);
  if (state == TileState::Disabled) {
    // Weighted brightness of the colour; a disabled tile moves 70% of the way to that grey. Pure
    // red has grey 0.3 and becomes {0.51, 0.21, 0.21}.
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    body = withAlpha(mix(c, Color(grey, grey, grey, c.a), 0.7f), c.a * 0.7f);
  }
  const float lift = 5 * scale;                                       // depth of the tile's base
  const float sink = state == TileState::Pressed ? lift * 0.7f : 0.0f;  // a pressed tile moves down onto its base
  softShadow(dl, r.min + Vec2(0, lift + 2 * scale), r.max + Vec2(0, lift + 2 * scale), radius, 6 * scale, 0.30f * body.a);
  dl->AddRectFilled(iv(r.min + Vec2(0, lift)), iv(r.max + Vec2(0, lift)), rgba(shade(body, -0.38f)), radius);
  const Vec2 off(0, sink);
  fillRoundedGradient(dl, r.min + off, r.max + off, radius, shade(body, 0.22f), shade(body, -0.06f));
  const float inset = radius * 0.7f;
  dl->AddLine(iv(r.min + off + Vec2(inset, 2 * scale)), iv(Vec2(r.max.x - inset, r.min.y + sink + 2 * scale)),
              rgba(Color(1, 1, 1, 0.35f * body.a)), std::max(1.0f, 2 * scale));
}

}  // namespace kb::client
