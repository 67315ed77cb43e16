/*
 * Projects world positions onto the map's square and derives compass angles from the target's
 * transform. Positions and headings are computed afresh on each call, so nothing needs refreshing
 * when the target moves. toMap does the projection, pinOnMap limits its result to the rim, and
 * headingOnMap follows the same rotation mode so that the arrow agrees with the map. Compass reads
 * the destination through its map pointer.
 */
#include "platform/ui/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"

namespace kb::ui {

namespace {
constexpr float kPi = 3.14159265358979f;

// The difference of two atan2 angles lies within ±2π, so one turn is enough: -6 becomes about
// 0.28, a slight right instead of nearly a full left.
float wrapAngle(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}
}  // namespace

float headingOf(const GameObject& o) {
  const Vec3 f = o.transform.forward();
  if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return 0.0f;  // pointing straight up or down
  // x comes first so that the angle starts at north (+Z) and grows towards east (+X).
  return std::atan2(f.x, f.z);
}

void MiniMap::SetDestination(Vec3 world) {
  destination_ = world;
  hasDestination_ = true;
}

Vec2 MiniMap::centre() const {
  if (!target) return Vec2(0.0f);
  const Vec3 p = target->transform.position();
  return {p.x, p.z};
}

float MiniMap::heading() const { return target ? headingOf(*target) : 0.0f; }

Vec2 MiniMap::toMap(Vec2 worldXZ) const {
  const Vec2 d = worldXZ - centre();
  // The floor of 1 m keeps a zero or negative radius from dividing by zero or flipping the map.
  const float r = std::max(radius, 1.0f);
  if (!rotateWithTarget) return {d.x / r, -d.y / r};
  // the target's right and forward on the ground become the map's right and up
  const float h = heading();
  // Facing east (h = π/2), forward is (1, 0); a point 75 m east with radius 150 lands at (0,
  // -0.5), straight up.
  const Vec2 forward{std::sin(h), std::cos(h)}, right{std::cos(h), -std::sin(h)};
  return {glm::dot(d, right) / r, -glm::dot(d, forward) / r};
}

Vec2 MiniMap::headingOnMap() const {
  if (rotateWithTarget) return {0.0f, -1.0f};
  const float h = heading();
  return {std::sin(h), -std::cos(h)};
}

Vec2 MiniMap::pinOnMap(Vec3 world, float rim, bool* pulledIn) const {
  Vec2 p = toMap(world);
  // the map is a square: a pin beyond it slides in along the line from the centre
  const float reach = std::max(std::abs(p.x), std::abs(p.y));
  const bool beyond = reach > rim;
  // Scaling both axes keeps the direction: (2, 1) with rim 0.9 is multiplied by 0.45 and becomes
  // (0.9, 0.45).
  if (beyond) p *= rim / reach;
  if (pulledIn) *pulledIn = beyond;
  return p;
}

float Compass::heading() const { return target ? headingOf(*target) : 0.0f; }

float Compass::destinationBearing() const {
  if (!target || !hasDestination()) return 0.0f;
  const Vec3 from = target->transform.position(), to = map->destination();
  const float dx = to.x - from.x, dz = to.z - from.z;
  // On top of the destination there is no direction to give, so the needle reads straight ahead.
  if (std::abs(dx) < 1e-4f && std::abs(dz) < 1e-4f) return 0.0f;
  return wrapAngle(std::atan2(dx, dz) - heading());
}

void registerMiniMap(Registry& r) {
  r.add<MiniMap>("MiniMap")
      .field("target", &MiniMap::target)
      .field("radius", &MiniMap::radius)
      .field("rotateWithTarget", &MiniMap::rotateWithTarget)
      .property("hasDestination", &MiniMap::hasDestination)
      .property("destination", &MiniMap::destination)
      .op("SetDestination", &MiniMap::SetDestination)
      .op("ClearDestination", &MiniMap::ClearDestination);
  r.add<Compass>("Compass").field("target", &Compass::target).field("map", &Compass::map);
  r.add<MiniMapMarker>("MiniMapMarker")
      .field("icon", &MiniMapMarker::icon)
      .field("color", &MiniMapMarker::color)
      .field("iconShown", &MiniMapMarker::iconShown)
      .field("keepOnRim", &MiniMapMarker::keepOnRim)
      .op("ShowIcon", &MiniMapMarker::ShowIcon)
      .op("HideIcon", &MiniMapMarker::HideIcon);
}

}  // namespace kb::ui
