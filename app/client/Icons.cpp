/*
 * Draws icons as layered vector shapes on an ImGui draw list, chosen by sprite name. drawIcon fits
 * a square Pen into the target rectangle, looks the name up in kIcons and, failing that, tries the
 * avatar and logo families, whose look is computed from the number or name. The drawing functions
 * work in Pen's unit space and keep no state, so one description serves any size and tint. Later
 * shapes cover earlier ones, so the order of calls within a function is part of the picture.
 */
#include "app/client/Icons.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "app/client/Draw.h"

namespace kb::client {

namespace {

constexpr float kPi = 3.14159265f;

// Icon space: x and y from -1 to 1 across the icon, y down.
struct Pen {
  ImDrawList* dl;
  Vec2 c;
  float r;
  Color tint;

  // One unit is half the icon's side: with centre (100, 100) and r = 32, the point (0.5, -0.5)
  // lands on (116, 84). Radii and line widths are multiplied by r in the same way.
  ImVec2 at(Vec2 p) const { return iv(c + p * r); }
  // The tint multiplies each channel, so a white tint keeps the icon's own colours, and its alpha
  // fades all layers together.
  ImU32 col(const Color& k, float a = 1) const { return rgba(Color(k.r * tint.r, k.g * tint.g, k.b * tint.b, k.a * tint.a * a)); }
  void circle(Vec2 p, float radius, const Color& k) const { dl->AddCircleFilled(at(p), radius * r, col(k), 48); }
  void ring(Vec2 p, float radius, float width, const Color& k) const { dl->AddCircle(at(p), radius * r, col(k), 48, width * r); }
  // ImGui's filler needs a convex outline, and its anti-aliased edge expects the points clockwise
  // on the screen. An outline with inward corners belongs in fan.
  void convex(std::initializer_list<Vec2> pts, const Color& k) const {
    std::vector<ImVec2> v;
    for (Vec2 p : pts) v.push_back(at(p));
    dl->AddConvexPolyFilled(v.data(), static_cast<int>(v.size()), col(k));
  }
  // Star-shaped outline filled as a fan from the centre, with an anti-aliased rim.
  void fan(Vec2 centre, const std::vector<Vec2>& pts, const Color& k) const {
    // Each outline point must be reachable from centre in a straight line inside the shape, or
    // triangles would spill over the outline. The modulo closes the fan by joining the last point
    // to the first.
    const ImU32 u = col(k);
    for (std::size_t i = 0; i < pts.size(); ++i) dl->AddTriangleFilled(at(centre), at(pts[i]), at(pts[(i + 1) % pts.size()]), u);
    std::vector<ImVec2> v;
    for (Vec2 p : pts) v.push_back(at(p));
    dl->AddPolyline(v.data(), static_cast<int>(v.size()), u, ImDrawFlags_Closed, 1.0f);
  }
  void stroke(std::initializer_list<Vec2> pts, float width, const Color& k) const {
    std::vector<ImVec2> v;
    for (Vec2 p : pts) v.push_back(at(p));
    dl->AddPolyline(v.data(), static_cast<int>(v.size()), col(k), 0, width * r);
    for (Vec2 p : pts) dl->AddCircleFilled(at(p), width * r * 0.5f, col(k), 16);  // round joints and caps
  }
  void rect(Vec2 a, Vec2 b, float rounding, const Color& k) const { dl->AddRectFilled(at(a), at(b), col(k), rounding * r); }
};

// Vertices alternate between the outer and inner radius, starting straight up because y points
// down. Five points give ten vertices 36 degrees apart, the first two at -90 and -54 degrees.
// Callers give fan the same centre, so the fill spreads from the star's middle.
std::vector<Vec2> starPoints(Vec2 centre, float outer, float inner, int points = 5) {
  std::vector<Vec2> out;
  for (int i = 0; i < points * 2; ++i) {
    const float a = -kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
    const float rr = i % 2 == 0 ? outer : inner;
    out.push_back(centre + Vec2(std::cos(a), std::sin(a)) * rr);
  }
  return out;
}

const Color kWhite{1, 1, 1, 1};
const Color kShadow{0, 0, 0, 0.28f};

void coin(const Pen& p) {
  const Color rim{0.78f, 0.47f, 0.06f, 1}, gold{0.99f, 0.74f, 0.16f, 1}, light{1.0f, 0.86f, 0.34f, 1}, deep{0.86f, 0.55f, 0.08f, 1};
  p.circle({0.0f, 0.08f}, 0.98f, kShadow);
  p.circle({0, 0}, 0.96f, rim);
  p.circle({0, -0.02f}, 0.84f, gold);
  // The shifted centres make the lighting. This disc reaches up to -0.80 and the gold one drawn
  // over it to -0.70, which leaves a bright crescent at the top; at the bottom, 0.68 against 0.70,
  // it is covered.
  p.circle({0, -0.06f}, 0.74f, light);
  p.circle({0, 0}, 0.70f, gold);
  p.ring({0, 0}, 0.62f, 0.05f, deep);
  // an embossed star: its dark edge below, the lit face above
  p.fan({0, 0.05f}, starPoints({0, 0.05f}, 0.44f, 0.19f), {0.72f, 0.40f, 0.04f, 1});
  p.fan({0, -0.01f}, starPoints({0, -0.01f}, 0.40f, 0.17f), {1.0f, 0.90f, 0.50f, 1});
  // glint on the upper left of the rim
  p.dl->PathArcTo(p.at({0, 0}), 0.80f * p.r, kPi * 1.10f, kPi * 1.40f, 16);
  p.dl->PathStroke(p.col(kWhite, 0.65f), 0, 0.08f * p.r);
}

void gem(const Pen& p) {
  const Color table{0.72f, 0.97f, 1.0f, 1}, light{0.45f, 0.88f, 1.0f, 1}, mid{0.22f, 0.70f, 0.95f, 1},
      dark{0.10f, 0.48f, 0.82f, 1}, deep{0.06f, 0.34f, 0.66f, 1};
  p.convex({{-0.50f, -0.50f}, {0.50f, -0.50f}, {0.98f, -0.08f}, {0.0f, 0.98f}, {-0.98f, -0.08f}}, kShadow);
  // Neighbouring facets repeat the same corners, such as (-0.42, -0.16), so a moved corner has to
  // change in each facet that uses it, and in the outline if it lies on the edge.
  p.convex({{-0.28f, -0.58f}, {0.28f, -0.58f}, {0.42f, -0.16f}, {-0.42f, -0.16f}}, table);
  p.convex({{-0.56f, -0.58f}, {-0.28f, -0.58f}, {-0.42f, -0.16f}, {-0.94f, -0.16f}}, light);
  p.convex({{0.28f, -0.58f}, {0.56f, -0.58f}, {0.94f, -0.16f}, {0.42f, -0.16f}}, mid);
  p.convex({{-0.94f, -0.16f}, {-0.42f, -0.16f}, {0.0f, 0.90f}}, mid);
  p.convex({{-0.42f, -0.16f}, {0.42f, -0.16f}, {0.0f, 0.90f}}, dark);
  p.convex({{0.42f, -0.16f}, {0.94f, -0.16f}, {0.0f, 0.90f}}, deep);
  const ImVec2 outline[] = {p.at({-0.56f, -0.58f}), p.at({0.56f, -0.58f}), p.at({0.94f, -0.16f}), p.at({0.0f, 0.90f}), p.at({-0.94f, -0.16f})};
  // The line is kept at least one pixel wide, since at r = 12 the factor 0.05 would give just 0.6.
  p.dl->AddPolyline(outline, 5, p.col({0.04f, 0.25f, 0.50f, 0.8f}), ImDrawFlags_Closed, std::max(1.0f, 0.05f * p.r));
  p.fan({-0.40f, -0.62f}, starPoints({-0.40f, -0.62f}, 0.22f, 0.05f, 4), kWhite);
}

void chevron(const Pen& p, float dir) {  // dir -1 points left, 1 right
  // Multiplying x by dir mirrors the shape, and a stroke does not mind the point order this
  // reverses. The shadow is slightly wider as well as lower, so it shows around the white.
  p.stroke({{-0.22f * dir, -0.52f + 0.06f}, {0.30f * dir, 0.06f}, {-0.22f * dir, 0.58f + 0.06f}}, 0.30f, kShadow);
  p.stroke({{-0.22f * dir, -0.52f}, {0.30f * dir, 0.0f}, {-0.22f * dir, 0.52f}}, 0.26f, kWhite);
}

void back(const Pen& p) {
  // The whole shadow is drawn in the first pass, before any white, so the shadow of one stroke
  // cannot darken another. closeIcon works the same way.
  for (int pass = 0; pass < 2; ++pass) {
    const Vec2 o = pass == 0 ? Vec2(0, 0.06f) : Vec2(0);
    const Color k = pass == 0 ? kShadow : kWhite;
    p.stroke({o + Vec2(0.62f, 0.0f), o + Vec2(-0.50f, 0.0f)}, 0.22f, k);
    p.stroke({o + Vec2(-0.05f, -0.46f), o + Vec2(-0.52f, 0.0f), o + Vec2(-0.05f, 0.46f)}, 0.22f, k);
  }
}

void lock(const Pen& p) {
  const Color metal{0.80f, 0.84f, 0.90f, 1}, body{1.0f, 0.70f, 0.18f, 1}, hole{0.35f, 0.20f, 0.04f, 1};
  // the shackle: up the left side, over the top, down the right side
  p.dl->PathLineTo(p.at({-0.36f, 0.05f}));
  // From pi to 2 pi the arc passes over the top, as y points down. The legs end at 0.05, below the
  // body's upper edge at -0.06, so the body drawn afterwards hides their ends.
  p.dl->PathArcTo(p.at({0, -0.22f}), 0.36f * p.r, kPi, 2 * kPi, 24);
  p.dl->PathLineTo(p.at({0.36f, 0.05f}));
  p.dl->PathStroke(p.col(metal), 0, 0.15f * p.r);
  // This darker copy reaches 0.06 further down than the body, and that strip stays visible as a
  // lower edge.
  p.rect({-0.62f, -0.02f}, {0.62f, 0.86f}, 0.16f, shade(body, -0.3f));
  p.rect({-0.62f, -0.06f}, {0.62f, 0.80f}, 0.16f, body);
  p.circle({0, 0.30f}, 0.13f, hole);
  p.convex({{-0.06f, 0.32f}, {0.06f, 0.32f}, {0.09f, 0.60f}, {-0.09f, 0.60f}}, hole);
}

void star(const Pen& p) {
  p.fan({0, 0.06f}, starPoints({0, 0.06f}, 0.98f, 0.44f), kShadow);
  p.fan({0, 0}, starPoints({0, 0}, 0.96f, 0.42f), {0.99f, 0.72f, 0.12f, 1});
  p.fan({0, -0.04f}, starPoints({0, -0.04f}, 0.60f, 0.27f), {1.0f, 0.86f, 0.35f, 1});
}

void play(const Pen& p) {
  p.convex({{-0.40f, -0.62f + 0.06f}, {0.70f, 0.06f}, {-0.40f, 0.68f}}, kShadow);
  p.convex({{-0.40f, -0.62f}, {0.70f, 0.0f}, {-0.40f, 0.62f}}, kWhite);
}

void closeIcon(const Pen& p) {
  for (int pass = 0; pass < 2; ++pass) {
    const Vec2 o = pass == 0 ? Vec2(0, 0.06f) : Vec2(0);
    const Color k = pass == 0 ? kShadow : kWhite;
    p.stroke({o + Vec2(-0.5f, -0.5f), o + Vec2(0.5f, 0.5f)}, 0.24f, k);
    p.stroke({o + Vec2(0.5f, -0.5f), o + Vec2(-0.5f, 0.5f)}, 0.24f, k);
  }
}

void check(const Pen& p) {
  p.stroke({{-0.58f, 0.06f}, {-0.16f, 0.50f}, {0.62f, -0.46f}}, 0.26f, kShadow);
  p.stroke({{-0.58f, 0.0f}, {-0.16f, 0.44f}, {0.62f, -0.52f}}, 0.24f, kWhite);
}

void plus(const Pen& p) {
  p.rect({-0.14f, -0.62f}, {0.14f, 0.62f}, 0.1f, kWhite);
  p.rect({-0.62f, -0.14f}, {0.62f, 0.14f}, 0.1f, kWhite);
}

void gear(const Pen& p) {
  const Color metal{0.86f, 0.89f, 0.94f, 1};
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4;
    // d points along the tooth and n across it. The tooth starts at 0.52, inside the disc of
    // radius 0.70 drawn afterwards, which hides its root, and narrows towards its tip at 0.95.
    const Vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
    p.convex({d * 0.52f - n * 0.17f, d * 0.95f - n * 0.13f, d * 0.95f + n * 0.13f, d * 0.52f + n * 0.17f}, metal);
  }
  p.circle({0, 0}, 0.70f, metal);
  // The hole is painted in a fixed dark colour and not cut out, so the background does not show
  // through it.
  p.circle({0, 0}, 0.30f, {0.20f, 0.24f, 0.32f, 1});
}

void car(const Pen& p) {
  const Color body{0.95f, 0.30f, 0.22f, 1}, glass{0.62f, 0.85f, 1.0f, 1}, tyre{0.12f, 0.12f, 0.14f, 1};
  p.rect({-0.95f, -0.10f}, {0.95f, 0.42f}, 0.16f, body);
  // The cabin has the body's colour and stands on its top edge at -0.10, so both read as one
  // shape; moving that edge means moving these lower corners too.
  p.convex({{-0.55f, -0.10f}, {-0.32f, -0.52f}, {0.34f, -0.52f}, {0.60f, -0.10f}}, body);
  p.convex({{-0.44f, -0.14f}, {-0.27f, -0.44f}, {-0.03f, -0.44f}, {-0.03f, -0.14f}}, glass);
  p.convex({{0.03f, -0.14f}, {0.03f, -0.44f}, {0.29f, -0.44f}, {0.48f, -0.14f}}, glass);
  p.circle({-0.52f, 0.44f}, 0.24f, tyre);
  p.circle({0.52f, 0.44f}, 0.24f, tyre);
  p.circle({-0.52f, 0.44f}, 0.10f, {0.75f, 0.77f, 0.80f, 1});
  p.circle({0.52f, 0.44f}, 0.10f, {0.75f, 0.77f, 0.80f, 1});
}

// a roadside camera on its arm, with a flash burst
void speedCamera(const Pen& p) {
  const Color body{0.92f, 0.93f, 0.96f, 1}, dark{0.16f, 0.18f, 0.24f, 1}, flash{1.0f, 0.86f, 0.30f, 1};
  p.rect({-0.62f, -0.30f}, {0.50f, 0.30f}, 0.10f, body);
  p.convex({{0.50f, -0.18f}, {0.82f, -0.30f}, {0.82f, 0.30f}, {0.50f, 0.18f}}, body);
  p.circle({-0.06f, 0}, 0.20f, dark);
  p.circle({-0.06f, 0}, 0.09f, {0.55f, 0.75f, 1.0f, 1});
  p.stroke({{-0.20f, 0.30f}, {-0.20f, 0.86f}}, 0.12f, dark);
  for (int i = 0; i < 3; ++i) {
    // The rays point at 189, about 229 and about 268 degrees, from left to nearly straight up, and
    // each runs from 0.10 to 0.30 away from the common centre.
    const float a = kPi * (1.05f + 0.22f * static_cast<float>(i));
    const Vec2 d(std::cos(a), std::sin(a));
    p.stroke({Vec2(-0.70f, -0.46f) + d * 0.10f, Vec2(-0.70f, -0.46f) + d * 0.30f}, 0.08f, flash);
  }
}

// two cars passing side by side, a hair apart
void nearMiss(const Pen& p) {
  const Color a{0.95f, 0.30f, 0.22f, 1}, b{0.25f, 0.60f, 0.98f, 1}, streak{1.0f, 1.0f, 1.0f, 0.8f};
  // This car ends at y = -0.10 and the other begins at 0.10, so the gap between them is 0.20.
  p.rect({-0.80f, -0.62f}, {0.40f, -0.10f}, 0.14f, a);
  p.rect({-0.40f, 0.10f}, {0.80f, 0.62f}, 0.14f, b);
  p.stroke({{0.52f, -0.52f}, {0.92f, -0.52f}}, 0.07f, streak);
  p.stroke({{0.60f, -0.22f}, {0.88f, -0.22f}}, 0.07f, streak);
  p.stroke({{-0.92f, 0.22f}, {-0.52f, 0.22f}}, 0.07f, streak);
  p.stroke({{-0.88f, 0.52f}, {-0.60f, 0.52f}}, 0.07f, streak);
}

// [SECTION] families by name prefix: player avatars and car make badges

uint32_t hashName(std::string_view s) {
  uint32_t h = 2166136261u;  // FNV-1a: the same name always gets the same badge
  // The cast keeps bytes above 127, as in UTF-8 names, from being sign-extended where char is
  // signed, and unsigned arithmetic wraps, so the result does not depend on the platform.
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// "Avatar<N>": a portrait on a coloured disc; N picks the colours and the hair.
void avatar(const Pen& p, int n) {
  const Color backs[] = {{0.25f, 0.55f, 0.95f, 1}, {0.95f, 0.45f, 0.30f, 1}, {0.30f, 0.75f, 0.50f, 1},
                         {0.65f, 0.40f, 0.90f, 1}, {0.98f, 0.72f, 0.20f, 1}, {0.20f, 0.72f, 0.80f, 1}};
  const Color skins[] = {{0.96f, 0.80f, 0.66f, 1}, {0.82f, 0.62f, 0.46f, 1}, {0.62f, 0.44f, 0.30f, 1}};
  const Color hairs[] = {{0.15f, 0.10f, 0.08f, 1}, {0.45f, 0.28f, 0.12f, 1}, {0.08f, 0.08f, 0.10f, 1}};
  // Each choice made from i repeats after six, so there are six different portraits: 7 gives back
  // 1, skin 1, hair 0 and the fuller style, exactly as 1 does.
  const std::size_t i = static_cast<std::size_t>(n < 0 ? -n : n);
  const Color back = backs[i % 6], skin = skins[i % 3], hair = hairs[(i / 2) % 3];
  const Color shirt = shade(back, -0.45f);
  p.circle({0, 0}, 1.0f, shade(back, -0.25f));
  p.circle({0, -0.04f}, 0.92f, back);
  // the shoulders: where a circle below the face overlaps the disc (both convex, so is the overlap)
  p.dl->PathArcTo(p.at({0, 0.98f}), 0.66f * p.r, -2.655f, -0.4865f, 20);
  // The four angles are where the two circles meet, at about (0.58, 0.67) and (-0.58, 0.67). The
  // first arc runs left to right over the shoulders and this one returns along the disc's lower
  // edge. They depend on both centres and radii, so a change to one of those means working the
  // angles out again.
  p.dl->PathArcTo(p.at({0, -0.04f}), 0.92f * p.r, 0.8835f, 2.258f, 16);
  p.dl->PathFillConvex(p.col(shirt));
  p.rect({-0.14f, 0.12f}, {0.14f, 0.40f}, 0.05f, shade(skin, -0.12f));  // neck
  p.circle({0, -0.12f}, 0.38f, skin);            // face
  if (i % 2 == 0) {
    p.dl->PathArcTo(p.at({0, -0.14f}), 0.40f * p.r, 3.14159265f * 1.05f, 3.14159265f * 1.95f, 20);
    p.dl->PathStroke(p.col(hair), 0, 0.16f * p.r);  // short hair
  } else {
    p.circle({0, -0.30f}, 0.36f, hair);            // a fuller head of hair, face in front
    p.circle({0, -0.06f}, 0.32f, skin);
  }
  p.circle({-0.13f, -0.10f}, 0.045f, {0.15f, 0.12f, 0.12f, 1});
  p.circle({0.13f, -0.10f}, 0.045f, {0.15f, 0.12f, 0.12f, 1});
  // With y down, 45 to 135 degrees is the lower part of the circle, so the mouth curves into a
  // smile.
  p.dl->PathArcTo(p.at({0, 0.0f}), 0.13f * p.r, 0.25f * 3.14159265f, 0.75f * 3.14159265f, 10);
  p.dl->PathStroke(p.col({0.55f, 0.25f, 0.22f, 1}), 0, 0.04f * p.r);
  p.ring({0, 0}, 0.97f, 0.06f, {1, 1, 1, 0.35f});
}

// "Logo_<Make>": a shield badge in the make's own colour with an emblem, both from its name.
void badge(const Pen& p, std::string_view name) {
  const uint32_t h = hashName(name);
  const float hue = static_cast<float>(h % 360u) / 360.0f;
  auto hsv = [](float hh, float ss, float vv) {
    // The hue circle has six sectors; i is the sector and f the position within it. Hue 0.25 gives
    // k = 1.5, i = 1 and f = 0.5, which at saturation 0.70 and value 0.85 makes about (0.55, 0.85,
    // 0.26). The hue passed in is at most 359 / 360, so i stays within the table.
    const float k = hh * 6.0f;
    const int i = static_cast<int>(k) % 6;
    const float f = k - static_cast<float>(static_cast<int>(k)), a = vv * (1 - ss), b = vv * (1 - ss * f), c = vv * (1 - ss * (1 - f));
    const float rgb[6][3] = {{vv, c, a}, {b, vv, a}, {a, vv, c}, {a, b, vv}, {c, a, vv}, {vv, a, b}};
    return Color(rgb[i][0], rgb[i][1], rgb[i][2], 1);
  };
  const Color body = hsv(hue, 0.70f, 0.85f), rim{0.86f, 0.88f, 0.92f, 1}, mark{1, 1, 1, 1};
  const std::vector<Vec2> outer{{-0.80f, -0.86f}, {0.80f, -0.86f}, {0.80f, 0.05f}, {0.0f, 0.95f}, {-0.80f, 0.05f}};
  const std::vector<Vec2> inner{{-0.66f, -0.72f}, {0.66f, -0.72f}, {0.66f, 0.0f}, {0.0f, 0.77f}, {-0.66f, 0.0f}};
  std::vector<Vec2> shadowed;
  for (Vec2 v : outer) shadowed.push_back(v + Vec2(0, 0.06f));
  p.fan({0, 0}, shadowed, kShadow);
  p.fan({0, -0.1f}, outer, rim);
  // The inner shield's sides and top lie 0.14 inside the outer one's, and the part left uncovered
  // forms the rim.
  p.fan({0, -0.1f}, inner, body);
  p.convex({{-0.66f, -0.72f}, {0.66f, -0.72f}, {0.66f, -0.45f}, {-0.66f, -0.45f}}, shade(body, 0.25f));  // a lit top band
  // The shift drops the lowest nine bits of the hash before the emblem is picked, so badges of
  // similar hue can still carry different emblems.
  switch ((h >> 9) % 4u) {
    case 0: p.fan({0, 0.02f}, starPoints({0, 0.02f}, 0.36f, 0.15f), mark); break;
    case 1:
      p.stroke({{-0.36f, 0.18f}, {0.0f, -0.18f}, {0.36f, 0.18f}}, 0.14f, mark);
      p.stroke({{-0.36f, 0.46f}, {0.0f, 0.10f}, {0.36f, 0.46f}}, 0.14f, mark);
      break;
    case 2: p.ring({0, 0.02f}, 0.28f, 0.11f, mark); p.circle({0, 0.02f}, 0.10f, mark); break;
    default:
      p.convex({{-0.40f, -0.30f}, {-0.22f, -0.30f}, {0.10f, 0.40f}, {-0.08f, 0.40f}}, mark);
      p.convex({{0.02f, -0.30f}, {0.20f, -0.30f}, {0.52f, 0.40f}, {0.34f, 0.40f}}, shade(mark, -0.15f));
      break;
  }
}

using IconFn = void (*)(const Pen&);
struct Entry {
  std::string_view name;
  IconFn fn;
};
// A new fixed icon needs a drawing function and a row here. Rows may share a function, as gear and
// settings do, and the captureless lambdas convert to IconFn, which lets one chevron serve both
// directions.
const Entry kIcons[] = {
    {"coin", coin},
    {"gem", gem},
    {"arrow_left", [](const Pen& p) { chevron(p, -1); }},
    {"arrow_right", [](const Pen& p) { chevron(p, 1); }},
    {"back", back},
    {"lock", lock},
    {"star", star},
    {"play", play},
    {"close", closeIcon},
    {"check", check},
    {"plus", plus},
    {"gear", gear},
    {"settings", gear},
    {"car", car},
    {"speed_camera", speedCamera},
    {"near_miss", nearMiss},
};

// Names are compared exactly, including case, and the first match wins. Null means just that the
// table lacks the name; the prefix families are still to be tried. A found pointer stays valid, as
// the table is static.
const Entry* find(std::string_view sprite) {
  for (const Entry& e : kIcons)
    if (e.name == sprite) return &e;
  return nullptr;
}

}  // namespace

namespace {
constexpr std::string_view kAvatar = "Avatar", kLogo = "Logo_";
bool isAvatar(std::string_view s) {
  // At least one digit must follow the prefix, and nothing but digits: Avatar1 passes, Avatar and
  // Avatar1b do not.
  return s.size() > kAvatar.size() && s.substr(0, kAvatar.size()) == kAvatar &&
         std::all_of(s.begin() + static_cast<long>(kAvatar.size()), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
// Whatever non-empty text follows the prefix is accepted, so a make gets its badge without being
// listed anywhere.
bool isLogo(std::string_view s) { return s.size() > kLogo.size() && s.substr(0, kLogo.size()) == kLogo; }
}  // namespace

// These are the same three tests that drawIcon makes; a family added to one has to be added to the
// other, or their answers would disagree.
bool isKnownIcon(std::string_view sprite) { return find(sprite) != nullptr || isAvatar(sprite) || isLogo(sprite); }

bool drawIcon(ImDrawList* dl, std::string_view sprite, const ui::ScreenRect& r, const Color& tint) {
  const Vec2 size = r.size();
  // The shorter side decides, so the icon stays square and centred: a rectangle of 200 by 80 gives
  // a radius of 40.
  const Pen pen{dl, r.center(), std::min(size.x, size.y) * 0.5f, tint};
  if (const Entry* e = find(sprite)) {
    e->fn(pen);
    return true;
  }
  if (isAvatar(sprite)) {
    int n = 0;
    // isAvatar has already made sure that these are digits. Taking the remainder at each step
    // keeps a long number from overflowing int and leaves its last three digits: 12345 becomes
    // 345.
    for (char c : sprite.substr(kAvatar.size())) n = (n * 10 + (c - '0')) % 1000;
    avatar(pen, n);
    return true;
  }
  if (isLogo(sprite)) {
    badge(pen, sprite.substr(kLogo.size()));
    return true;
  }
  // Nothing has been drawn for an unknown name, so the caller can still put something else in its
  // place.
  return false;
}

}  // namespace kb::client
