/*
 * Paints the minimap and the compass onto an ImGui draw list, back to front, so each later call
 * covers the earlier ones. The map widget turns world positions into map units, where -1 and 1 are
 * the edges of the rectangle, and a local lambda scales those to pixels. The compass works with
 * directions alone: it rotates the screen's up vector by an angle and places its marks along the
 * result. Both share the arrow and pin helpers, and pixel sizes are multiplied by scale.
 */
#include "app/client/MiniMapDraw.h"

#include <algorithm>
#include <cmath>

#include "app/client/Draw.h"
#include "app/client/Icons.h"
#include "platform/runtime/GameObject.h"

namespace kb::client {

namespace {

const Color kRim{1, 1, 1, 0.55f};
const Color kArrow{1.0f, 1.0f, 1.0f, 1.0f};
const Color kArrowEdge{0.05f, 0.06f, 0.10f, 0.9f};
const Color kPin{0.95f, 0.24f, 0.22f, 1.0f};
const Color kNorth{0.95f, 0.26f, 0.22f, 1.0f};

// With y pointing down, a positive angle turns clockwise on screen: up (0, -1) turned by a quarter
// becomes (1, 0), which is right.
Vec2 rotate(Vec2 v, float a) { return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)}; }

// A triangle pointing along dir (a unit vector on screen, y down) around c.
void arrow(ImDrawList* dl, Vec2 c, Vec2 dir, float size, const Color& fill, const Color& edge, float scale) {
  const Vec2 side{-dir.y, dir.x};
  // The tail corners sit 0.6 of size behind c and the notch only 0.25, so the outline is concave.
  // It is therefore filled as two triangles that share the edge from tip to notch.
  const Vec2 tip = c + dir * size, l = c - dir * (size * 0.6f) + side * (size * 0.7f),
             rr = c - dir * (size * 0.6f) - side * (size * 0.7f), notch = c - dir * (size * 0.25f);
  const ImVec2 pts[] = {iv(tip), iv(l), iv(notch), iv(rr)};
  dl->AddTriangleFilled(iv(tip), iv(l), iv(notch), rgba(fill));
  dl->AddTriangleFilled(iv(tip), iv(notch), iv(rr), rgba(fill));
  dl->AddPolyline(pts, 4, rgba(edge), ImDrawFlags_Closed, std::max(1.0f, 2.0f * scale));
}

void pin(ImDrawList* dl, Vec2 p, float size, const Color& c, float scale) {
  dl->AddCircleFilled(iv(p + Vec2(0, 2 * scale)), size * 1.1f, rgba(Color(0, 0, 0, 0.35f)), 20);
  dl->AddCircleFilled(iv(p), size, rgba(c), 20);
  dl->AddCircle(iv(p), size, rgba(Color(1, 1, 1, 0.95f)), 20, std::max(1.0f, 2.0f * scale));
  dl->AddCircleFilled(iv(p), size * 0.35f, rgba(Color(1, 1, 1, 0.95f)), 12);
}

}  // namespace

void drawMiniMap(ImDrawList* dl, Scene& scene, const ui::MiniMap& map, const ui::ScreenRect& r, float scale) {
  const float radius = 16 * scale;
  const Vec2 centre = r.center(), halfPx = r.size() * 0.5f;
  softShadow(dl, r.min + Vec2(0, 4 * scale), r.max + Vec2(0, 4 * scale), radius, 10 * scale, 0.35f);
  dl->AddRectFilled(iv(r.min), iv(r.max), rgba(map.background), radius);
  // Each axis has its own half size, so in a 200 by 100 rectangle the map point (0.5, -1) lands 50
  // px right of and 50 px above the centre.
  auto toScreen = [&](Vec2 m) { return centre + Vec2(m.x * halfPx.x, m.y * halfPx.y); };

  const ui::ScreenRect inner{r.min + Vec2(3 * scale), r.max - Vec2(3 * scale)};
  dl->PushClipRect(iv(inner.min), iv(inner.max), true);
  // The floor of 1 keeps the division below away from zero.
  const float worldRadius = std::max(map.radius, 1.0f);
  for (const ui::MapRect& s : map.shapes) {
    const Vec2 c = map.toMap(s.centre);
    // A half diagonal is at most 1.42 times the longer half side, so 1.5 covers any yaw. With
    // halves 20 and 10 and a radius of 100, reach is 0.3 and the shape is skipped once its centre
    // passes 1.3.
    const float reach = std::max(s.half.x, s.half.y) * 1.5f / worldRadius;  // a little over the half diagonal
    if (std::abs(c.x) > 1 + reach || std::abs(c.y) > 1 + reach) continue;
    // The rectangle's own axes in the world: yaw 0 gives (1, 0) and (0, 1). Corners are built
    // there and then mapped one by one, so they follow any turning of the map.
    const Vec2 ax{std::cos(s.yaw), -std::sin(s.yaw)}, az{std::sin(s.yaw), std::cos(s.yaw)};
    auto corner = [&](float sx, float sz) { return iv(toScreen(map.toMap(s.centre + ax * (s.half.x * sx) + az * (s.half.y * sz)))); };
    dl->AddQuadFilled(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), rgba(s.color));
  }
  // markers of the scene's objects, then the destination over them
  for (const ui::MiniMapMarker* m : scene.findObjectsOfType<ui::MiniMapMarker>()) {
    if (!m->enabled() || !m->iconShown) continue;
    bool pulled = false;
    const Vec2 p = map.pinOnMap(m->gameObject().transform.position(), 0.86f, &pulled);
    if (pulled && !m->keepOnRim) continue;
    const float size = 11 * scale;
    const ui::ScreenRect box{toScreen(p) - Vec2(size), toScreen(p) + Vec2(size)};
    // An empty or unknown icon name falls back to a pin in the marker's colour.
    if (m->icon.empty() || !drawIcon(dl, m->icon, box, m->color)) pin(dl, toScreen(p), size * 0.8f, m->color, scale);
  }
  if (map.hasDestination()) pin(dl, toScreen(map.pinOnMap(map.destination(), 0.86f)), 10 * scale, kPin, scale);
  if (map.target) arrow(dl, centre, map.headingOnMap(), 13 * scale, kArrow, kArrowEdge, scale);
  // Ends the clip pushed above; the north mark and the rim are drawn without it.
  dl->PopClipRect();

  if (map.rotateWithTarget) {
    // north turns with the world: a red tick on the rim where north lies
    const Vec2 north = rotate(Vec2(0, -1), -map.heading());
    // Scaling each axis separately moves the mark along an ellipse inset by 10 units, not into the
    // corners.
    const Vec2 at = centre + Vec2(north.x * (halfPx.x - 10 * scale), north.y * (halfPx.y - 10 * scale));
    arrow(dl, at, north, 7 * scale, kNorth, kArrowEdge, scale);
  }
  dl->AddRect(iv(r.min), iv(r.max), rgba(kRim), radius, 0, std::max(1.0f, 2.5f * scale));
}

void drawCompass(ImDrawList* dl, const ui::Compass& compass, const ui::ScreenRect& r, float scale) {
  const Vec2 c = r.center();
  const float rad = std::min(r.size().x, r.size().y) * 0.5f;
  dl->AddCircleFilled(iv(c + Vec2(0, 3 * scale)), rad, rgba(Color(0, 0, 0, 0.3f)), 40);
  dl->AddCircleFilled(iv(c), rad, rgba(Color(0.07f, 0.08f, 0.13f, 0.88f)), 40);
  dl->AddCircle(iv(c), rad, rgba(kRim), 40, std::max(1.0f, 2.0f * scale));
  // the dial turns so that the car's heading points up: north sits at minus the heading
  const float h = compass.heading();
  for (int i = 0; i < 4; ++i) {
    // Steps of a quarter turn in radians, starting at north.
    const Vec2 d = rotate(Vec2(0, -1), -h + static_cast<float>(i) * 1.5707963f);
    dl->AddLine(iv(c + d * (rad * 0.70f)), iv(c + d * (rad * 0.92f)), rgba(Color(1, 1, 1, 0.6f)), std::max(1.0f, 2 * scale));
  }
  const Vec2 north = rotate(Vec2(0, -1), -h);
  // The tip reaches 0.62 + 0.28 = 0.90 of the radius, just inside the dial's edge.
  arrow(dl, c + north * (rad * 0.62f), north, rad * 0.28f, kNorth, kArrowEdge, scale);
  if (compass.hasDestination()) {
    // The heading is not subtracted here, so the bearing is taken as already relative to the car:
    // 0 points straight up.
    const Vec2 way = rotate(Vec2(0, -1), compass.destinationBearing());
    arrow(dl, c + way * (rad * 0.18f), way, rad * 0.42f, Color(1.0f, 0.74f, 0.16f, 1), kArrowEdge, scale);
  } else {
    dl->AddCircleFilled(iv(c), rad * 0.12f, rgba(Color(1, 1, 1, 0.8f)), 16);
  }
}

}  // namespace kb::client
