// The minimap at the top left, under the header: the land, the sea and the roads of the city
// seen from above around the player's car, the gas stations' markers, and the compass on its
// corner.
#include <cmath>

#include "platform/ui/MiniMap.h"
#include "models/city/CityLayout.h"
#include "scenes/cityhud/Hud.h"

namespace kb::build::cityhud {

namespace {

const Color kLand{0.22f, 0.28f, 0.24f, 1.0f};
const Color kSea{0.17f, 0.40f, 0.64f, 1.0f};
const Color kPavement{0.30f, 0.34f, 0.36f, 1.0f};
const Color kRoad{0.80f, 0.82f, 0.86f, 1.0f};
const Color kStation{0.25f, 0.80f, 0.42f, 1.0f};

float yawOf(const Quat& q) {
  const Vec3 f = q * Vec3(0, 0, 1);
  return std::atan2(f.x, f.z);
}

// The boxes of one tag as flat rectangles of the map.
void addBoxes(ui::MiniMap& map, const city::CityLayout& layout, const std::string& tag, Color color) {
  for (const city::ColliderDesc* d : layout.withTag(tag)) {
    if (d->trigger || d->shape.type != physics::ShapeType::Box) continue;
    const Vec3 h = d->shape.halfExtents;
    map.shapes.push_back({{d->position.x, d->position.z}, {h.x, h.z}, yawOf(d->rotation), color});
  }
}

}  // namespace

void miniMap(Scene& s, GameObject& c, const city::CityLayout& layout, Hud& hud) {
  GameObject& o = s.create("MiniMap", &c);
  rect(o, {{0, 0}, {20, 120}, {240, 240}, {0, 0}});
  auto* map = o.AddComponent<ui::MiniMap>();
  map->radius = 140.0f;
  const Vec3 lo = layout.landMin, hi = layout.landMax;
  map->shapes.push_back({{(lo.x + hi.x) / 2, (lo.z + hi.z) / 2}, {(hi.x - lo.x) / 2, (hi.z - lo.z) / 2}, 0.0f, kLand});
  // the sea: from the shore eastwards, as far as the map could ever reach
  const float seaEast = layout.seaShoreX + 600.0f;
  map->shapes.push_back({{(layout.seaShoreX + seaEast) / 2, (lo.z + hi.z) / 2}, {(seaEast - layout.seaShoreX) / 2, 800.0f}, 0.0f, kSea});
  addBoxes(*map, layout, "Pavement", kPavement);
  addBoxes(*map, layout, "Road", kRoad);

  // the gas stations show on the map, at its rim when they are further away
  for (const auto& [name, point] : layout.points) {
    if (!point || !name.starts_with("GasStation")) continue;
    auto* marker = point->AddComponent<ui::MiniMapMarker>();
    marker->color = kStation;
  }

  GameObject& dial = s.create("Compass", &o);
  rect(dial, {{1, 0}, {-8, 8}, {58, 58}, {1, 0}});
  auto* compass = dial.AddComponent<ui::Compass>();
  compass->map = map;
  hud.map = map;
  hud.compass = compass;
}

}  // namespace kb::build::cityhud
