// The city of scene 2: where the car starts, what is solid and how it is tagged, the named spots
// later features use, and what it costs to draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/graphics/Collect.h"
#include "platform/graphics/Components.h"
#include "platform/render/FrameScene.h"
#include "platform/runtime/Engine.h"
#include "models/city/CityBuilder.h"

using namespace kb;
using city::ColliderDesc;

namespace {

struct Town {
  Engine engine;
  city::CityLayout layout;
  Town() {
    engine.registerScene(2, "City", [this](Scene& s) { layout = city::buildCity(s); });
    engine.loadSceneNow(2);
  }
  Scene& scene() { return *engine.activeScene(); }
};

// p inside a (possibly turned) box collider, with a margin added to its half extents.
bool inside(const ColliderDesc& c, const Vec3& p, float margin = 0.0f) {
  if (c.shape.type != physics::ShapeType::Box) return false;
  const Vec3 local = glm::inverse(c.rotation) * (p - c.position);
  const Vec3 h = c.shape.halfExtents + Vec3(margin);
  return std::fabs(local.x) <= h.x && std::fabs(local.y) <= h.y && std::fabs(local.z) <= h.z;
}

// The top of a box or a hull under (x, z), if it covers that spot.
std::optional<float> topAt(const ColliderDesc& c, float x, float z) {
  if (c.shape.type == physics::ShapeType::Plane) return c.shape.planeConstant;
  Vec3 lo(1e9f), hi(-1e9f);
  if (c.shape.type == physics::ShapeType::Box) {  // turned about +Y at most (the ring's bends)
    const Vec3 local = glm::inverse(c.rotation) * (Vec3(x, c.position.y, z) - c.position);
    if (std::fabs(local.x) > c.shape.halfExtents.x || std::fabs(local.z) > c.shape.halfExtents.z) return std::nullopt;
    return c.position.y + c.shape.halfExtents.y;
  } else if (c.shape.type == physics::ShapeType::ConvexHull) {
    for (const auto& p : c.shape.points) {
      const Vec3 w = c.position + c.rotation * p;
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
  }
  if (x < lo.x || x > hi.x || z < lo.z || z > hi.z) return std::nullopt;
  return hi.y;
}

// What a ray straight down from high above (x, z) meets first among the solid colliders.
const ColliderDesc* surfaceAt(const city::CityLayout& l, float x, float z) {
  const ColliderDesc* best = nullptr;
  float bestTop = -1e9f;
  for (const auto& c : l.colliders) {
    if (c.trigger) continue;
    if (auto t = topAt(c, x, z); t && *t > bestTop) {
      bestTop = *t;
      best = &c;
    }
  }
  return best;
}

// The triangles drawn by the renderers of the given materials, in world coordinates.
struct Drawn {
  struct Tri {
    Vec3 a, b, c, lo, hi;
  };
  std::vector<Tri> tris;
  Drawn(Scene& scene, const std::vector<std::string>& materials) {
    for (auto* r : scene.findObjectsOfType<MeshRenderer>(true)) {
      if (r->sharedMaterials.empty() || std::find(materials.begin(), materials.end(), r->sharedMaterials[0]->name()) == materials.end()) continue;
      const glm::mat4 m = r->gameObject().transform.localToWorld();
      const auto& d = r->mesh->data();
      for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        Tri t;
        t.a = m * glm::vec4(d.positions[d.indices[i]], 1);
        t.b = m * glm::vec4(d.positions[d.indices[i + 1]], 1);
        t.c = m * glm::vec4(d.positions[d.indices[i + 2]], 1);
        t.lo = glm::min(t.a, glm::min(t.b, t.c));
        t.hi = glm::max(t.a, glm::max(t.b, t.c));
        tris.push_back(t);
      }
    }
  }
  // How far along the ray from `from` (unit `dir`) it first meets a triangle, if within `reach`.
  std::optional<float> along(const Vec3& from, const Vec3& dir, float reach) const {
    std::optional<float> best;
    for (const Tri& tr : tris) {
      if (glm::any(glm::lessThan(tr.hi, glm::min(from, from + dir * reach))) || glm::any(glm::greaterThan(tr.lo, glm::max(from, from + dir * reach))))
        continue;
      const Vec3 e1 = tr.b - tr.a, e2 = tr.c - tr.a, pv = glm::cross(dir, e2);
      const float det = glm::dot(e1, pv);
      if (std::fabs(det) < 1e-8f) continue;
      const Vec3 tv = from - tr.a;
      const float u = glm::dot(tv, pv) / det;
      constexpr float e = 1e-4f;  // a ray through the edge two triangles share meets them
      if (u < -e || u > 1 + e) continue;
      const Vec3 qv = glm::cross(tv, e1);
      const float v = glm::dot(dir, qv) / det, t = glm::dot(e2, qv) / det;
      if (v < -e || u + v > 1 + e || t < 0 || t > reach) continue;
      if (!best || t < *best) best = t;
    }
    return best;
  }
};

}  // namespace

TEST(City, TheCarStartsOnAClearRoadLaneFacingAlongIt) {
  Town t;
  const auto& l = t.layout;
  ASSERT_NE(l.spawnPoint, nullptr);
  EXPECT_EQ(t.scene().find("SpawnPoint"), l.spawnPoint);
  const Vec3 p = l.spawnPoint->transform.position();
  const ColliderDesc* under = surfaceAt(l, p.x, p.z);
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(under->tag, "Road") << under->name;
  EXPECT_GE(p.y, *topAt(*under, p.x, p.z));
  // nothing standing within three metres of it (a kerb beside the lane is fine), and the road runs on ahead
  for (const auto& c : l.colliders) {
    if (!c.trigger && c.tag != "Road" && c.tag != "Ground" && c.tag != "Pavement") {
      EXPECT_FALSE(inside(c, p + Vec3(0, 1, 0), 3.0f)) << c.name;
    }
  }
  const Vec3 ahead = p + l.spawnPoint->transform.forward() * 25.0f;
  ASSERT_NE(surfaceAt(l, ahead.x, ahead.z), nullptr);
  EXPECT_EQ(surfaceAt(l, ahead.x, ahead.z)->tag, "Road");
}

TEST(City, CollidersCarryTheTagOfTheirGroupObject) {
  Town t;
  const auto& l = t.layout;
  int roads = 0, walls = 0, ramps = 0;
  for (const auto& c : l.colliders) {
    ASSERT_NE(c.owner, nullptr) << c.name;
    EXPECT_EQ(c.owner->tag, c.tag) << c.name;
    // static groups sit at the origin, so world coordinates can be used as they are
    if (!c.trigger) {
      EXPECT_EQ(c.owner->transform.position(), Vec3(0.0f)) << c.name;
    }
    roads += c.tag == "Road";
    walls += c.tag == "Wall";
    ramps += c.shape.type == physics::ShapeType::ConvexHull && c.tag == "Road";
  }
  EXPECT_GE(roads, 14);   // every avenue of the grid, and the open lots
  EXPECT_GE(walls, 100);  // buildings, boundary, trees and posts
  EXPECT_GE(ramps, 3);
  EXPECT_FALSE(t.scene().findAllWithTag("Wall").empty());
  EXPECT_FALSE(t.scene().findAllWithTag("Road").empty());
  // junctions are road, and the middle of a building block is a building
  EXPECT_EQ(surfaceAt(l, 30.0f, 0.0f)->tag, "Road");
  EXPECT_EQ(surfaceAt(l, -30.0f, -150.0f)->tag, "Road");
}

TEST(City, WallsCloseTheLandOnEverySideButTheSea) {
  Town t;
  const auto& l = t.layout;
  auto walled = [&](const Vec3& p) {
    for (const ColliderDesc* c : l.withTag("Wall"))
      if (inside(*c, p)) return true;
    return false;
  };
  for (float s = 0.02f; s < 1.0f; s += 0.049f) {
    const float x = l.landMin.x + (l.landMax.x - l.landMin.x) * s, z = l.landMin.z + (l.landMax.z - l.landMin.z) * s;
    EXPECT_TRUE(walled({l.landMin.x - 0.5f, 1.0f, z})) << "west at z " << z;
    EXPECT_TRUE(walled({x, 1.0f, l.landMin.z - 0.5f})) << "south at x " << x;
    EXPECT_TRUE(walled({x, 1.0f, l.landMax.z + 0.5f})) << "north at x " << x;
    EXPECT_FALSE(walled({l.landMax.x - 0.5f, 1.0f, z})) << "the beach is open to the sea at z " << z;
  }
}

// A driver sees what stops the car: along every fence, at bumper and at roof height, the first
// thing drawn outwards from the land is the fence itself, standing where its collider's face is.
TEST(City, EveryFenceIsDrawnWhereItStopsTheCar) {
  Town t;
  const auto& l = t.layout;
  const Drawn fence(t.scene(), {"Barrier", "BarrierRed", "Rail", "Metal"});
  struct Side {
    const char* name;
    Vec3 outward;
  };
  for (const Side& side : {Side{"Boundary west", {-1, 0, 0}}, Side{"Boundary north", {0, 0, 1}}, Side{"Boundary south", {0, 0, -1}}}) {
    const ColliderDesc* c = l.collider(side.name);
    ASSERT_NE(c, nullptr) << side.name;
    const Vec3 along = glm::cross(side.outward, Vec3(0, 1, 0));
    const float face = glm::dot(c->position, side.outward) - glm::dot(c->shape.halfExtents, glm::abs(side.outward));
    const float half = glm::dot(c->shape.halfExtents, glm::abs(along));
    int gaps = 0;
    for (float s = -half + 1.3f; s < half - 1.0f; s += 2.5f) {  // off the joints between bays
      const Vec3 on = c->position + along * s;
      // bumper height over land; where the fence runs into the sea it is checked above the water
      for (float y : {0.5f, 2.35f}) {
        const Vec3 from = on - side.outward * (glm::dot(on, side.outward) - face + 2.0f) + Vec3(0, y, 0) - Vec3(0, on.y, 0);
        const auto hit = fence.along(from, side.outward, 4.0f);
        if (!hit || std::fabs(*hit - 2.0f) > 0.5f) {
          ++gaps;
          ADD_FAILURE() << side.name << " at " << s << " m, " << y << " m up: " << (hit ? *hit : -1.0f);
        }
      }
    }
    EXPECT_EQ(gaps, 0) << side.name;
  }
}

TEST(City, SeaVolumeLiesOffTheBeachAndThePutBackSpotOnLand) {
  Town t;
  const auto& l = t.layout;
  const ColliderDesc* sea = l.collider("Sea");
  ASSERT_NE(sea, nullptr);
  EXPECT_TRUE(sea->trigger);
  EXPECT_GE(sea->position.x - sea->shape.halfExtents.x, l.seaShoreX);
  EXPECT_LT(sea->position.y + sea->shape.halfExtents.y, l.seaLevel);
  // a car rolling down the beach reaches the volume before the sea floor
  const ColliderDesc* floor = l.collider("Sea floor");
  ASSERT_NE(floor, nullptr);
  EXPECT_LT(sea->position.y - sea->shape.halfExtents.y, floor->position.y + floor->shape.halfExtents.y);
  const Vec3 back = l.points.at("SeaReturnPoint")->transform.position();
  EXPECT_LT(back.x, l.seaShoreX);
  EXPECT_EQ(surfaceAt(l, back.x, back.z)->tag, "Road");
}

TEST(City, NamedSpotsForLaterFeaturesExist) {
  Town t;
  const auto& l = t.layout;
  std::vector<std::string> names{"GasStation1", "GasStation2", "CarWash", "DriftSquare", "RampPark", "DragStart", "DragFinish",
                                 "ParkingSpot1", "SpeedCamera1"};
  for (int i = 1; i <= 10; ++i) names.insert(names.end(), {"RewardSpot" + std::to_string(i), "RewardSpotB" + std::to_string(i)});
  for (int i = 1; i <= 6; ++i) names.push_back("MissionPoint" + std::to_string(i));
  for (const auto& n : names) {
    ASSERT_TRUE(l.points.count(n)) << n;
    EXPECT_EQ(t.scene().find(n), l.points.at(n)) << n;
    const Vec3 p = l.points.at(n)->transform.position();
    EXPECT_TRUE(p.x > l.landMin.x && p.x < l.landMax.x && p.z > l.landMin.z && p.z < l.landMax.z) << n;
  }
  for (const char* station : {"GasStation1", "GasStation2"}) {
    const ColliderDesc* v = l.collider(station);
    ASSERT_NE(v, nullptr) << station;
    EXPECT_TRUE(v->trigger);
    EXPECT_EQ(v->owner, l.points.at(station));
  }
  for (const char* lane : {"DragStart", "DragFinish", "MissionPoint1", "MissionPoint4"}) {
    const Vec3 p = l.points.at(lane)->transform.position();
    EXPECT_EQ(surfaceAt(l, p.x, p.z)->tag, "Road") << lane;
  }
}

// The static city is merged per material and district; what a frame draws is what the chase
// camera's view reaches at the medium quality's draw distance (190 m), from every named spot and
// every junction of the old town, looking along its roads both ways.
TEST(City, StaticGeometryIsMergedAndAViewDrawsAFewHundredPieces) {
  Town t;
  int renderers = 0;
  size_t triangles = 0;
  for (auto* r : t.scene().findObjectsOfType<MeshRenderer>(true)) {
    ++renderers;
    ASSERT_NE(r->mesh, nullptr);
    EXPECT_FALSE(r->sharedMaterials.empty()) << r->gameObject().name;
    triangles += r->mesh->data().triangleCount();
  }
  EXPECT_EQ(renderers, t.layout.renderers);
  EXPECT_LT(triangles, 600000u);
  GameObject& eye = t.scene().create("Eye");
  auto* cam = eye.AddComponent<Camera>();
  cam->lens.farClip = 190.0f;
  size_t busiest = 0, busiestTriangles = 0;
  std::string where;
  std::vector<std::pair<std::string, Vec3>> spots;
  for (const auto& [name, p] : t.layout.points) spots.push_back({name, p->transform.position()});
  for (size_t j = 0; j < t.layout.junctions.size(); j += 3) spots.push_back({"junction " + std::to_string(j), t.layout.junctions[j]});
  render::FrameScene frame;
  for (const auto& [name, p] : spots)
    for (float yawDeg : {0.0f, 90.0f, 180.0f, 270.0f}) {
      const Vec3 ahead = glm::angleAxis(glm::radians(yawDeg), Vec3(0, 1, 0)) * Vec3(0, 0, 1);
      const Vec3 from = Vec3(p.x, 0, p.z) - ahead * 6.0f + Vec3(0, 2.6f, 0);
      eye.transform.setPosition(from);
      eye.transform.lookAt(from + ahead * 10.0f - Vec3(0, 1.2f, 0));
      collectFrameScene(t.scene(), 16.0f / 9.0f, frame);
      size_t tris = 0;
      for (const auto& item : frame.items) tris += item.mesh->data().triangleCount();
      if (frame.items.size() > busiest) busiest = frame.items.size(), busiestTriangles = tris, where = name;
    }
  EXPECT_LE(busiest, 400u) << where;
  RecordProperty("renderers", renderers);
  RecordProperty("triangles", static_cast<int>(triangles));
  RecordProperty("busiestView", where);
  RecordProperty("busiestViewItems", static_cast<int>(busiest));
  RecordProperty("busiestViewTriangles", static_cast<int>(busiestTriangles));
}

TEST(City, SameCityEveryRun) {
  Town a, b;
  ASSERT_EQ(a.layout.colliders.size(), b.layout.colliders.size());
  for (size_t i = 0; i < a.layout.colliders.size(); ++i) {
    EXPECT_EQ(a.layout.colliders[i].name, b.layout.colliders[i].name);
    EXPECT_EQ(a.layout.colliders[i].position, b.layout.colliders[i].position);
  }
}
