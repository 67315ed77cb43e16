// The parking tasks' lot in the city's parking block (content/parking.json): the bays painted on
// the ground, the tasks' parked cars, cones, low walls and the tight garage as solid colliders of
// the city, each task's start point (a beacon with the trigger that opens the start panel, and its
// minimap marker) and its parking place (the bay lit in yellow, shown while the task runs), and the
// lot's obstacles as the demo driver plans with them.
#include "scenes/CityParking.h"

#include <cmath>
#include <string>

#include "content/ParkingTasks.h"
#include "missions/ParkingLevel.h"
#include "platform/graphics/Components.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/MiniMap.h"
#include "models/city/CityKit.h"

namespace kb {
namespace {

using city::ColliderDesc;
using content::ParkingObstacle;
using content::ParkingTask;

constexpr float kGround = 0.02f;  // the lot's surface (the city's road top)

glm::mat4 at(const Vec3& p, float yawDegrees) {
  return glm::rotate(glm::translate(glm::mat4(1.0f), p), glm::radians(yawDegrees), Vec3(0, 1, 0));
}

Vec3 world(const glm::vec2& p, float y) { return {p.x, y, p.y}; }

// A point `along` the yaw and `across` to its right from `p`.
Vec3 offset(const Vec3& p, float yawDegrees, float along, float across) {
  const float y = glm::radians(yawDegrees);
  return p + Vec3(along * std::sin(y) + across * std::cos(y), 0.0f, along * std::cos(y) - across * std::sin(y));
}

void renderer(GameObject& o, render::MeshData mesh, const std::shared_ptr<render::Material>& mat, bool shadows = false) {
  auto* r = o.AddComponent<MeshRenderer>();
  r->mesh = std::make_shared<render::Mesh>(std::move(mesh), o.name);
  r->sharedMaterials = {mat};
  r->castShadows = shadows;
}

// A bay's outline: two side lines and the far end, open towards the aisle it is entered from.
void outline(city::Batcher& batch, const std::string& mat, const ParkingTask& t, float line, float y) {
  const Vec3 c = world(t.bay, y);
  batch.add(mat, render::plane(line, t.bayLength), at(offset(c, t.bayYaw, 0, t.bayWidth * 0.5f), t.bayYaw));
  batch.add(mat, render::plane(line, t.bayLength), at(offset(c, t.bayYaw, 0, -t.bayWidth * 0.5f), t.bayYaw));
  batch.add(mat, render::plane(t.bayWidth, line), at(offset(c, t.bayYaw, t.bayLength * 0.5f, 0), t.bayYaw));
}

void parkedCar(city::Batcher& batch, city::Colliders& col, const ParkingObstacle& o, int k, const std::string& name) {
  const Vec3 base = world(o.pos, kGround);
  const glm::vec3 s = o.size;
  const std::string paint = "ParkedCar" + std::to_string(k % 3);
  batch.add(paint, render::roundedBox({s.x, s.y * 0.55f, s.z}, 0.12f), at(base + Vec3(0, 0.22f + s.y * 0.275f, 0), o.yaw));
  batch.add("ParkedGlass", render::roundedBox({s.x * 0.86f, s.y * 0.4f, s.z * 0.5f}, 0.1f),
            at(offset(base, o.yaw, -s.z * 0.06f, 0) + Vec3(0, 0.22f + s.y * 0.55f + s.y * 0.2f, 0), o.yaw));
  for (int w = 0; w < 4; ++w) {
    const float along = (w < 2 ? 0.34f : -0.34f) * s.z, across = (w % 2 ? 0.5f : -0.5f) * (s.x - 0.1f);
    batch.add("Metal", render::cylinder(0.3f, 0.22f, 10, render::Axis::X), at(offset(base, o.yaw, along, across) + Vec3(0, 0.3f, 0), o.yaw));
  }
  col.box("Parking", "Wall", name, base + Vec3(0, s.y * 0.5f + 0.05f, 0), {s.x * 0.5f, s.y * 0.5f, s.z * 0.5f}, o.yaw);
}

void garage(city::Batcher& batch, city::Colliders& col, const content::ParkingGarage& g, const std::string& name) {
  const Vec3 c = world(g.pos, kGround);
  const float w = g.wall, hw = g.inner.x * 0.5f, hl = g.inner.z * 0.5f, h = g.inner.y;
  struct Part {
    float along, across;
    Vec3 size;  // width (across), height, length (along)
  };
  // the door side is behind the parked car (at -along), so the back wall stands ahead of its nose
  const Part parts[] = {{0, hw + w * 0.5f, {w, h, g.inner.z + w}},
                        {0, -hw - w * 0.5f, {w, h, g.inner.z + w}},
                        {hl + w * 0.5f, 0, {g.inner.x + 2 * w, h, w}}};
  int k = 0;
  for (const Part& p : parts) {
    const Vec3 centre = offset(c, g.yaw, p.along, p.across) + Vec3(0, h * 0.5f, 0);
    batch.add("Wall2", render::box(p.size), at(centre, g.yaw));
    col.box("Parking", "Wall", name + " wall " + std::to_string(++k), centre, p.size * 0.5f, g.yaw);
  }
  const Vec3 roof = offset(c, g.yaw, w * 0.5f, 0) + Vec3(0, h + 0.1f, 0);
  batch.add("Roof", render::box({g.inner.x + 2 * w + 0.3f, 0.2f, g.inner.z + w + 0.4f}), at(roof, g.yaw));
  col.box("Parking", "Wall", name + " roof", roof, {g.inner.x * 0.5f + w + 0.15f, 0.1f, (g.inner.z + w) * 0.5f + 0.2f}, g.yaw);
  // a stripe over the door
  batch.add("Cone", render::box({g.inner.x + 2 * w, 0.25f, 0.05f}), at(offset(c, g.yaw, -hl - 0.03f, 0) + Vec3(0, h - 0.15f, 0), g.yaw));
}

// Every solid thing standing on the lot, as the planner's boxes.
std::vector<ai::parking::Box> obstaclesOf(const city::CityLayout& layout, const glm::vec2& lo, const glm::vec2& hi) {
  std::vector<ai::parking::Box> out;
  for (const ColliderDesc& d : layout.colliders) {
    if (d.trigger || d.shape.type != physics::ShapeType::Box || d.tag == "Road" || d.tag == "Ground") continue;
    const Vec3 he = d.shape.halfExtents;
    if (d.position.y + he.y < 0.08f || d.position.y - he.y > 2.2f) continue;  // under the car's body or over its roof
    const float reach = std::max(he.x, he.z);
    if (d.position.x + reach < lo.x - 1.0f || d.position.x - reach > hi.x + 1.0f || d.position.z + reach < lo.y - 1.0f ||
        d.position.z - reach > hi.y + 1.0f)
      continue;
    const Vec3 zAxis = d.rotation * Vec3(0, 0, 1);
    ai::parking::Box b;
    b.x = d.position.z;
    b.y = d.position.x;
    b.theta = std::atan2(zAxis.x, zAxis.z);
    b.halfLength = he.z;
    b.halfWidth = he.x;
    out.push_back(b);
  }
  return out;
}

}  // namespace

void cityParking(Scene& s, city::CityLayout& layout) {
  const content::ParkingTable& table = content::builtinParkingTasks();
  if (table.tasks.empty() || !layout.root) return;
  GameObject& lot = s.create("ParkingLot", layout.root);
  city::Batcher batch(220.0f);
  city::Colliders col(s, *layout.root, layout);
  auto materials = city::cityMaterials();
  materials["ParkedCar0"] = render::litMaterial("ParkedCar0", glm::vec3{0.20f, 0.34f, 0.62f}, 0.6f, 0.5f);
  materials["ParkedCar1"] = render::litMaterial("ParkedCar1", glm::vec3{0.75f, 0.74f, 0.70f}, 0.6f, 0.5f);
  materials["ParkedCar2"] = render::litMaterial("ParkedCar2", glm::vec3{0.55f, 0.12f, 0.12f}, 0.6f, 0.5f);
  materials["ParkedGlass"] = render::litMaterial("ParkedGlass", glm::vec3{0.10f, 0.13f, 0.16f}, 0.9f, 0.8f);
  const auto bayMat = render::litMaterial("ParkingBay", glm::vec4{1.0f, 0.80f, 0.10f, 0.45f}, 0.2f, 0.1f);
  const auto bayLine = render::litMaterial("ParkingBayLine", glm::vec3{1.0f, 0.78f, 0.05f}, 0.3f, 0.2f);
  const auto beacon = render::litMaterial("ParkingBeacon", glm::vec4{0.25f, 0.65f, 1.0f, 0.5f}, 0.4f, 0.3f);

  int parked = 0;
  for (size_t i = 0; i < table.tasks.size(); ++i) {
    const ParkingTask& t = table.tasks[i];
    const std::string n = std::to_string(i + 1);
    outline(batch, "RoadPaint", t, 0.14f, kGround + 0.006f);
    for (size_t k = 0; k < t.obstacles.size(); ++k) {
      const ParkingObstacle& o = t.obstacles[k];
      const std::string name = "Parking " + n + " obstacle " + std::to_string(k + 1);
      switch (o.kind) {
        case ParkingObstacle::Kind::Car: parkedCar(batch, col, o, parked++, name); break;
        case ParkingObstacle::Kind::Cone:
          batch.add("Cone", render::cylinder(0.18f, 0.5f, 8), at(world(o.pos, kGround + 0.25f), 0));
          col.box("Parking", "Wall", name, world(o.pos, kGround + 0.25f), {0.18f, 0.25f, 0.18f});
          break;
        case ParkingObstacle::Kind::Wall:
          batch.add("Kerb", render::box(o.size), at(world(o.pos, kGround + o.size.y * 0.5f), o.yaw));
          col.box("Parking", "Wall", name, world(o.pos, kGround + o.size.y * 0.5f), o.size * 0.5f, o.yaw);
          break;
      }
    }
    if (t.garage.present) garage(batch, col, t.garage, "Parking " + n + " garage");

    // the start point: a beacon, the trigger that opens the start panel, a minimap marker
    GameObject& start = s.create("ParkingStart" + n, &lot);
    start.transform.setPosition(world(t.start, kGround));
    start.transform.setEulerAngles({0, t.startYaw, 0});
    GameObject& ring = s.create("Beacon", &start);
    ring.transform.localPosition = {0, 1.2f, 0};
    renderer(ring, render::cylinder(1.6f, 2.4f, 20, render::Axis::Y, false), beacon);
    start.AddComponent<ParkingStartPoint>();
    col.trigger(start, "Parking start " + n, world(t.start, 1.0f), {1.8f, 1.0f, 1.8f});
    auto* marker = start.AddComponent<ui::MiniMapMarker>();
    marker->color = Color{0.25f, 0.65f, 1.0f, 1.0f};
    marker->iconShown = false;
    start.SetActive(false);

    // the parking place, lit while its task runs
    GameObject& bay = s.create("ParkingBay" + n, &lot);
    bay.transform.setPosition(world(t.bay, kGround));
    bay.transform.setEulerAngles({0, t.bayYaw, 0});
    auto* pb = bay.AddComponent<ParkingBay>();
    pb->Width = t.bayWidth;
    pb->Length = t.bayLength;
    pb->DemoSeconds = t.demoSeconds;
    pb->TaskName = t.name;
    GameObject& fill = s.create("Fill", &bay);
    fill.transform.localPosition = {0, 0.012f, 0};
    renderer(fill, render::plane(t.bayWidth, t.bayLength), bayMat);
    for (int side = 0; side < 4; ++side) {
      GameObject& edge = s.create("Edge" + std::to_string(side + 1), &bay);
      const bool lengthwise = side < 2;
      const float sign = side % 2 ? 1.0f : -1.0f;
      edge.transform.localPosition = lengthwise ? Vec3(sign * t.bayWidth * 0.5f, 0.016f, 0) : Vec3(0, 0.016f, sign * t.bayLength * 0.5f);
      renderer(edge, lengthwise ? render::plane(0.2f, t.bayLength) : render::plane(t.bayWidth, 0.2f), bayLine);
    }
    // an arrow on the ground: where the nose goes
    GameObject& arrow = s.create("Arrow", &bay);
    arrow.transform.localPosition = {0, 0.02f, t.bayLength * 0.25f};
    renderer(arrow, render::plane(0.35f, t.bayLength * 0.3f), bayLine);
    bay.SetActive(false);
  }
  GameObject& statics = s.create("Static", &lot);
  layout.renderers += batch.bake(s, statics, materials);

  auto* l = lot.AddComponent<ParkingLot>();
  l->groundMin = world(table.lotMin, 0.0f);
  l->groundMax = world(table.lotMax, 0.0f);
  l->obstacles = obstaclesOf(layout, table.lotMin, table.lotMax);
}

}  // namespace kb
