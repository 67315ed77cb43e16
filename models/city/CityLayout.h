#pragma once
// What the city builder hands back besides the objects it made: every solid thing as a collider
// description (the physics bodies are added from these), the named spots later features use, and
// the extent of the land and the sea.
//
// World frame: +Y up, +Z north, +X east; the sea lies east of the coastal road. Colliders are in
// world coordinates and grouped by owner object, whose tag they carry. The owners of solid groups
// sit at the origin unturned; a trigger volume's owner is its own object (the sea, each gas
// station), which may stand elsewhere, so take the collider's position as its world pose. Tags:
// "Road" (road surfaces, open lots, yards, ramps and hills), "Wall" (buildings, the boundary fences,
// trees, posts, station pillars, containers), "Pavement" (raised pavements), "Ground" (the land's
// ground, which stops at the promenade, the sea floor, the beach), and trigger volumes ("Sea",
// "GasStation"). There is no ground under the water: a car leaving the beach goes into the sea.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/Shape.h"
#include "platform/runtime/Math.h"

namespace kb {
class GameObject;
}

namespace kb::city {

struct ColliderDesc {
  std::string name;              // e.g. "Building 12", "Road N-S 3", "Sea"
  GameObject* owner = nullptr;   // the group object; its tag is the collider's tag
  std::string tag;               // the owner's tag, repeated for convenience
  physics::Shape shape;          // Box (halfExtents), ConvexHull (ramps, local points), Plane (ground)
  Vec3 position{0.0f};           // m, world: the shape's centre (boxes) or origin (hulls)
  Quat rotation{1, 0, 0, 0};     // world
  bool trigger = false;          // a sensor volume: reports the car entering, never pushes it
};

struct CityLayout {
  GameObject* root = nullptr;                  // "City": every object of the city below it
  GameObject* spawnPoint = nullptr;            // "SpawnPoint": on a road lane, facing along it (+Z of the object)
  std::vector<ColliderDesc> colliders;
  std::map<std::string, GameObject*> points;   // named spots (SpawnPoint, GasStation1, SeaReturnPoint, RewardSpot1 ...)
  Vec3 landMin{0.0f}, landMax{0.0f};           // m, the drivable land inside the boundary fences
  float seaLevel = 0.0f;                       // m, height of the water surface
  float seaShoreX = 0.0f;                      // m, the water starts east of this
  int renderers = 0;                           // mesh renderers made (the draw cost of the static city)
  // The roads as drivers see them: junction centres on the road surface (a bend is a chain of
  // them), the stretches of road between neighbouring junctions (two-way), and the width of every
  // road kerb to kerb.
  std::vector<Vec3> junctions;
  std::vector<std::pair<int, int>> streets;
  float roadWidth = 0.0f;

  const ColliderDesc* collider(const std::string& name) const;  // nullptr when there is none
  std::vector<const ColliderDesc*> withTag(const std::string& tag) const;
};

}  // namespace kb::city
