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

  ImVec2 at(Vec2 p) const { return iv(c + p * r); }
  ImU32 col(const Color& k, float a = 1) const { return rgba(Color(k.r * tint.r, k.g * tint.g, k.b * tint.b, k.a * tint.a * a)); }
  void circle(Vec2 p, float radius, const Color& k) const { dl->AddCircleFilled(at(p), radius * r, col(k), 48); }
  void ring(Vec2 p, float radius, float width, const Color& k) const { dl->AddCircle(at(p), radius * r, col(k), 48, width * r); }
  void convex(std::initializer_list<Vec2> pts, const Color& k) const {
    std::vector<ImVec2> v;
    for (Vec2 p : pts) v.push_back(at(p));
    dl->AddConvexPolyFilled(v.data(), static_cast<int>(v.size()), col(k));
  }
  // Star-shaped outline filled as a fan from the centre, with an anti-aliased rim.
  void fan(Vec2 centre, const std::vector<Vec2>& pts, const Color& k) const {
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
  p.circle({0, -0.06f}, 0.74f, light);
  p.circle({0, 0}, 0.70f, gold);
  p.ring({0, 0}, 0.62f, 0.05f, deep);
  p.fan({0, 0.04f}, starPoints({0, 0.04f}, 0.42f, 0.18f), deep);
  p.fan({0, 0}, starPoints({0, 0}, 0.40f, 0.17f), light);
  // glint on the upper left of the rim
  p.dl->PathArcTo(p.at({0, 0}), 0.80f * p.r, kPi * 1.10f, kPi * 1.40f, 16);
  p.dl->PathStroke(p.col(kWhite, 0.65f), 0, 0.08f * p.r);
}

void gem(const Pen& p) {
  const Color table{0.72f, 0.97f, 1.0f, 1}, light{0.45f, 0.88f, 1.0f, 1}, mid{0.22f, 0.70f, 0.95f, 1},
      dark{0.10f, 0.48f, 0.82f, 1}, deep{0.06f, 0.34f, 0.66f, 1};
  p.convex({{-0.50f, -0.50f}, {0.50f, -0.50f}, {0.98f, -0.08f}, {0.0f, 0.98f}, {-0.98f, -0.08f}}, kShadow);
  p.convex({{-0.28f, -0.58f}, {0.28f, -0.58f}, {0.42f, -0.16f}, {-0.42f, -0.16f}}, table);
  p.convex({{-0.56f, -0.58f}, {-0.28f, -0.58f}, {-0.42f, -0.16f}, {-0.94f, -0.16f}}, light);
  p.convex({{0.28f, -0.58f}, {0.56f, -0.58f}, {0.94f, -0.16f}, {0.42f, -0.16f}}, mid);
  p.convex({{-0.94f, -0.16f}, {-0.42f, -0.16f}, {0.0f, 0.90f}}, mid);
  p.convex({{-0.42f, -0.16f}, {0.42f, -0.16f}, {0.0f, 0.90f}}, dark);
  p.convex({{0.42f, -0.16f}, {0.94f, -0.16f}, {0.0f, 0.90f}}, deep);
  const ImVec2 outline[] = {p.at({-0.56f, -0.58f}), p.at({0.56f, -0.58f}), p.at({0.94f, -0.16f}), p.at({0.0f, 0.90f}), p.at({-0.94f, -0.16f})};
  p.dl->AddPolyline(outline, 5, p.col({0.04f, 0.25f, 0.50f, 0.8f}), ImDrawFlags_Closed, std::max(1.0f, 0.05f * p.r));
  p.fan({-0.40f, -0.62f}, starPoints({-0.40f, -0.62f}, 0.22f, 0.05f, 4), kWhite);
}

void chevron(const Pen& p, float dir) {  // dir -1 points left, 1 right
  p.stroke({{-0.22f * dir, -0.52f + 0.06f}, {0.30f * dir, 0.06f}, {-0.22f * dir, 0.58f + 0.06f}}, 0.30f, kShadow);
  p.stroke({{-0.22f * dir, -0.52f}, {0.30f * dir, 0.0f}, {-0.22f * dir, 0.52f}}, 0.26f, kWhite);
}

void back(const Pen& p) {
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
  p.dl->PathArcTo(p.at({0, -0.22f}), 0.36f * p.r, kPi, 2 * kPi, 24);
  p.dl->PathLineTo(p.at({0.36f, 0.05f}));
  p.dl->PathStroke(p.col(metal), 0, 0.15f * p.r);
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
    const Vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
    p.convex({d * 0.52f - n * 0.17f, d * 0.95f - n * 0.13f, d * 0.95f + n * 0.13f, d * 0.52f + n * 0.17f}, metal);
  }
  p.circle({0, 0}, 0.70f, metal);
  p.circle({0, 0}, 0.30f, {0.20f, 0.24f, 0.32f, 1});
}

void car(const Pen& p) {
  const Color body{0.95f, 0.30f, 0.22f, 1}, glass{0.62f, 0.85f, 1.0f, 1}, tyre{0.12f, 0.12f, 0.14f, 1};
  p.rect({-0.95f, -0.10f}, {0.95f, 0.42f}, 0.16f, body);
  p.convex({{-0.55f, -0.10f}, {-0.32f, -0.52f}, {0.34f, -0.52f}, {0.60f, -0.10f}}, body);
  p.convex({{-0.44f, -0.14f}, {-0.27f, -0.44f}, {-0.03f, -0.44f}, {-0.03f, -0.14f}}, glass);
  p.convex({{0.03f, -0.14f}, {0.03f, -0.44f}, {0.29f, -0.44f}, {0.48f, -0.14f}}, glass);
  p.circle({-0.52f, 0.44f}, 0.24f, tyre);
  p.circle({0.52f, 0.44f}, 0.24f, tyre);
  p.circle({-0.52f, 0.44f}, 0.10f, {0.75f, 0.77f, 0.80f, 1});
  p.circle({0.52f, 0.44f}, 0.10f, {0.75f, 0.77f, 0.80f, 1});
}

using IconFn = void (*)(const Pen&);
struct Entry {
  std::string_view name;
  IconFn fn;
};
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
};

const Entry* find(std::string_view sprite) {
  for (const Entry& e : kIcons)
    if (e.name == sprite) return &e;
  return nullptr;
}

}  // namespace

bool isKnownIcon(std::string_view sprite) { return find(sprite) != nullptr; }

bool drawIcon(ImDrawList* dl, std::string_view sprite, const ui::ScreenRect& r, const Color& tint) {
  const Entry* e = find(sprite);
  if (!e) return false;
  const Vec2 size = r.size();
  e->fn(Pen{dl, r.center(), std::min(size.x, size.y) * 0.5f, tint});
  return true;
}

}  // namespace kb::client
