#pragma once
// The minimap and the compass, as data: a top-down map around an object that follows it (the
// player's car), with flat shapes of the world (roads, water) laid out by the scene, a
// destination that features set and clear, and marker components on world objects whose icons
// show on the map. The client draws them; the projection lives here so it runs headless.
//
// World frame: +Y up, +Z north, +X east; looking down with north up, east is to the right. Map
// coordinates run -1..1 from the centre to the edge of the map's square, y down.
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Math.h"

namespace kb::ui {

// A flat rectangle of the world seen from above: a road, the sea, a park.
struct MapRect {
  Vec2 centre{0.0f};  // m, world x and z
  Vec2 half{1.0f};    // m, half the size along the rectangle's own x and z
  float yaw = 0.0f;   // radians, turned from north towards east
  Color color{1, 1, 1, 1};
};

// Heading of an object's forward direction (+Z) seen from above: 0 north, π/2 east, radians.
float headingOf(const GameObject& o);

class MiniMap : public Component {
 public:
  Ref<GameObject> target;               // the map centres on it and shows its heading (the car may be replaced)
  float radius = 150.0f;                // m from the centre to the edge of the map
  bool rotateWithTarget = false;        // true: the target's heading points up, the world turns
  Color background{0.16f, 0.20f, 0.17f, 0.92f};
  std::vector<MapRect> shapes;          // drawn in order, over the background

  // [SECTION] the destination other features set (a mission's goal, a gas station)
  void SetDestination(Vec3 world);
  void ClearDestination() { hasDestination_ = false; }
  bool hasDestination() const { return hasDestination_; }
  Vec3 destination() const { return destination_; }

  // [SECTION] projection
  Vec2 centre() const;                  // m, world x and z of the target (or the last one seen)
  float heading() const;                // radians of the target's heading, 0 without a target
  Vec2 toMap(Vec2 worldXZ) const;       // map coordinates; beyond ±1 is off the map
  Vec2 toMap(Vec3 world) const { return toMap(Vec2(world.x, world.z)); }
  // Where an arrow for the target's heading points on the map (a unit vector, y down).
  Vec2 headingOnMap() const;
  // A marker's place: on the map, or pulled in to the rim (at `rim`, 0..1) when it lies beyond.
  Vec2 pinOnMap(Vec3 world, float rim, bool* pulledIn = nullptr) const;

 private:
  bool hasDestination_ = false;
  Vec3 destination_{0.0f};
};

// The compass: the target's heading against north, and the direction of the destination of
// `map` (when it has one) as seen from the target.
class Compass : public Component {
 public:
  Ref<GameObject> target;
  MiniMap* map = nullptr;               // where the destination comes from; may be missing
  float heading() const;                // radians, 0 without a target
  // Radians from the target's heading to the destination, -π..π, positive to the right.
  // 0 without a destination.
  float destinationBearing() const;
  bool hasDestination() const { return map && map->hasDestination(); }
};

// A marker on a world object: while shown, its icon stands on the scene's minimaps where the
// object is (and at the rim when it is further away than the map reaches).
class MiniMapMarker : public Component {
 public:
  std::string icon;                     // sprite name; "" draws a dot of the colour
  Color color{1.0f, 0.78f, 0.2f, 1.0f};
  bool iconShown = true;
  bool keepOnRim = true;                // beyond the map: shown at its rim, pointing the way
  void ShowIcon() { iconShown = true; }
  void HideIcon() { iconShown = false; }
};

void registerMiniMap(Registry& r);  // the three types with the registry

}  // namespace kb::ui
