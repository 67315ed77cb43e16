#include "scenes/city/CityBuilder.h"

#include <array>
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/graphics/Components.h"
#include "platform/runtime/Scene.h"
#include "scenes/city/CityKit.h"

namespace kb::city {
namespace {
using render::MeshData;

// [SECTION] the plan (metres)
constexpr float kRoad = 12.0f;      // avenue width: two lanes each way
constexpr float kLane = 4.1f;       // centre of the kerb-side lane from the road centre line
constexpr float kPave = 3.5f;       // pavement between the kerb and the building line
constexpr float kKerb = 0.15f;      // pavement height
constexpr float kRoadTop = 0.02f;   // road surfaces sit just above the ground plane, so a ray down meets the road first
const std::array<float, 7> kX{-210, -150, -90, -30, 30, 90, 150};  // north-south avenues; the last is the coastal road
const std::array<float, 7> kZ{-180, -120, -60, 0, 60, 120, 180};   // east-west avenues
constexpr float kWest = -226.0f, kSouth = -196.0f, kNorth = 196.0f;  // inner faces of the boundary walls
constexpr float kPromenadeEnd = 176.0f, kBeachEnd = 196.0f, kSlopeEnd = 228.0f, kSeaEast = 420.0f;
constexpr float kSeaLevel = -0.6f, kSeaFloor = -3.0f;

enum class Block { Buildings, DriftSquare, RampPark, Park, GasStation, ParkingLot };

Block blockAt(int bx, int bz) {
  if (bx == 3 && bz == 2) return Block::DriftSquare;
  if (bx == 1 && bz == 1) return Block::RampPark;
  if (bx == 2 && bz == 4) return Block::Park;
  if ((bx == 5 && bz == 3) || (bx == 0 && bz == 4)) return Block::GasStation;
  if (bx == 4 && bz == 1) return Block::ParkingLot;
  return Block::Buildings;
}

glm::mat4 at(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }
glm::mat4 at(const glm::vec3& p, float yawDegrees) { return glm::rotate(at(p), glm::radians(yawDegrees), glm::vec3(0, 1, 0)); }
Quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)); }

struct Builder {
  Scene& scene;
  CityLayout& out;
  GameObject& root;
  Batcher batch{220.0f};  // districts of about four by four blocks: few renderers, still culled in parts
  Colliders col;
  Dice dice{2026};
  GameObject* points = nullptr;
  int treeCount = 0, postCount = 0;

  // shared shapes
  MeshData trunk = render::cylinder(0.16f, 2.0f, 6);
  MeshData crown = render::sphere(1.4f, 4, 7);
  MeshData palmTrunk = render::cylinder(0.14f, 4.6f, 6);
  MeshData palmLeaf = render::box({3.0f, 0.08f, 0.7f});
  MeshData pole = render::cylinder(0.09f, 6.0f, 8);
  MeshData arm = render::box({1.5f, 0.09f, 0.09f});
  MeshData head = render::roundedBox({0.6f, 0.15f, 0.32f}, 0.04f);
  MeshData unit = render::box({1, 1, 1});
  MeshData tank = render::cylinder(0.6f, 1.1f, 10);
  MeshData cone = render::cylinder(0.18f, 0.5f, 6);

  Builder(Scene& s, CityLayout& o, GameObject& r) : scene(s), out(o), root(r), col(s, r, o) {}

  GameObject& point(const std::string& name, const Vec3& pos, float yawDegrees = 0.0f) {
    GameObject& p = scene.create(name, points);
    p.transform.localPosition = pos;
    p.transform.localRotation = yaw(yawDegrees);
    out.points[name] = &p;
    return p;
  }

  // A scaled unit box into the batch.
  void slab(const std::string& mat, const Vec3& centre, const Vec3& size, float yawDegrees = 0.0f) {
    batch.addShared(mat, unit, glm::scale(at(centre, yawDegrees), size));
  }
  void flat(const std::string& mat, const Vec3& centre, float w, float d, float uvW = 1, float uvD = 1, float yawDegrees = 0) {
    MeshData p = render::plane(w, d);
    for (auto& uv : p.uvs) uv *= glm::vec2(uvW, uvD);
    batch.add(mat, std::move(p), at(centre, yawDegrees));
  }

  // [SECTION] roads: a segment of marked avenue between junctions, plain asphalt at junctions,
  // zebra crossings where a segment meets a junction
  void roads() {
    const float y = kRoadTop;
    for (size_t i = 0; i < kX.size(); ++i) {
      const float x = kX[i];
      for (size_t j = 0; j + 1 < kZ.size(); ++j) {
        const float z0 = kZ[j] + kRoad * 0.5f, z1 = kZ[j + 1] - kRoad * 0.5f;
        flat("Road", {x, y, (z0 + z1) * 0.5f}, kRoad, z1 - z0, 1, (z1 - z0) / 12.0f);
        crossing({x, y, z0 + 1.6f}, 0);
        crossing({x, y, z1 - 1.6f}, 0);
      }
      col.box("Roads", "Road", "Road N-S " + std::to_string(i), {x, y - 0.26f, 0}, {kRoad * 0.5f, 0.26f, kZ.back() + kRoad * 0.5f});
    }
    for (size_t j = 0; j < kZ.size(); ++j) {
      const float z = kZ[j];
      for (size_t i = 0; i + 1 < kX.size(); ++i) {
        const float x0 = kX[i] + kRoad * 0.5f, x1 = kX[i + 1] - kRoad * 0.5f;
        flat("Road", {(x0 + x1) * 0.5f, y, z}, kRoad, x1 - x0, 1, (x1 - x0) / 12.0f, 90);
        crossing({x0 + 1.6f, y, z}, 90);
        crossing({x1 - 1.6f, y, z}, 90);
      }
      const float half = (kX.back() - kX.front()) * 0.5f + kRoad * 0.5f;
      col.box("Roads", "Road", "Road E-W " + std::to_string(j), {(kX.front() + kX.back()) * 0.5f, y - 0.26f, z}, {half, 0.26f, kRoad * 0.5f});
    }
    for (float x : kX)
      for (float z : kZ) flat("Asphalt", {x, y + 0.001f, z}, kRoad, kRoad, 2, 2);
  }

  void crossing(const Vec3& c, float yawDegrees) {
    for (int k = -5; k <= 5; ++k) {
      if (k == 0) continue;  // the centre line stays clear
      const glm::mat4 m = at(c, yawDegrees) * at({static_cast<float>(k) * 1.0f - (k > 0 ? 0.5f : -0.5f), 0.004f, 0});
      batch.add("RoadPaint", render::plane(0.5f, 2.6f), m);
    }
  }

  // [SECTION] pavements, trees, lamp posts
  void pavement(float x0, float z0, float x1, float z1) {
    slab("Pavement", {(x0 + x1) * 0.5f, kKerb * 0.5f, (z0 + z1) * 0.5f}, {x1 - x0, kKerb, z1 - z0});
    col.box("Pavements", "Pavement", "Pavement " + std::to_string(out.colliders.size()), {(x0 + x1) * 0.5f, kKerb * 0.5f, (z0 + z1) * 0.5f},
            {(x1 - x0) * 0.5f, kKerb * 0.5f, (z1 - z0) * 0.5f});
  }

  void tree(const Vec3& base) {
    const float s = dice.range(0.85f, 1.25f);
    batch.addShared("Bark", trunk, at(base + Vec3(0, 1.0f, 0)));
    batch.addShared(dice.next() < 0.5f ? "Leaves" : "LeavesDark", crown, glm::scale(at(base + Vec3(0, 2.4f + s * 0.7f, 0)), {s, s * 1.15f, s}));
    col.box("Props", "Wall", "Tree " + std::to_string(treeCount++), base + Vec3(0, 1.0f, 0), {0.2f, 1.0f, 0.2f});
  }

  void palm(const Vec3& base) {
    const float lean = dice.range(-8, 8);
    const glm::mat4 stem = at(base) * glm::rotate(glm::mat4(1.0f), glm::radians(lean), glm::vec3(1, 0, 0));
    batch.addShared("Bark", palmTrunk, stem * at({0, 2.3f, 0}));
    for (int k = 0; k < 6; ++k)
      batch.addShared("Palm", palmLeaf,
                      stem * at({0, 4.6f, 0}) * glm::rotate(glm::mat4(1.0f), glm::radians(60.0f * static_cast<float>(k) + lean), glm::vec3(0, 1, 0)) *
                          at({1.3f, -0.25f, 0}) * glm::rotate(glm::mat4(1.0f), glm::radians(-20.0f), glm::vec3(0, 0, 1)));
    col.box("Props", "Wall", "Tree " + std::to_string(treeCount++), base + Vec3(0, 1.5f, 0), {0.2f, 1.5f, 0.2f});
  }

  // A post on the pavement with its arm reaching over the road (direction `out`, unit x or z).
  void lampPost(const Vec3& base, const Vec3& toRoad) {
    batch.addShared("Metal", pole, at(base + Vec3(0, 3.0f, 0)));
    const float a = std::atan2(toRoad.z, toRoad.x);
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), -a, glm::vec3(0, 1, 0));
    batch.addShared("Metal", arm, at(base + Vec3(0, 5.95f, 0)) * turn * at({0.7f, 0, 0}));
    batch.addShared("LampBulb", head, at(base + Vec3(0, 5.9f, 0)) * turn * at({1.35f, 0, 0}));
    col.box("Props", "Wall", "Post " + std::to_string(postCount++), base + Vec3(0, 3.0f, 0), {0.12f, 3.0f, 0.12f});
  }

  // Trees and posts along the four kerbs of a block (x0..x1, z0..z1 is the block inside the roads).
  void streetFurniture(float x0, float z0, float x1, float z1, bool palms = false) {
    const float in = 1.5f;
    auto along = [&](Vec3 a, Vec3 b, Vec3 toRoad) {
      const float len = glm::length(b - a);
      const Vec3 d = (b - a) / len;
      int k = 0;
      for (float t = 6.0f; t < len - 5.0f; t += 9.0f, ++k) {
        const Vec3 p = a + d * t + Vec3(0, kKerb, 0);
        if (k % 3 == 1) lampPost(p, toRoad);
        else if (palms) palm(p);
        else tree(p);
      }
    };
    along({x0 + in, 0, z0 + in}, {x1 - in, 0, z0 + in}, {0, 0, -1});
    along({x0 + in, 0, z1 - in}, {x1 - in, 0, z1 - in}, {0, 0, 1});
    along({x0 + in, 0, z0 + in}, {x0 + in, 0, z1 - in}, {-1, 0, 0});
    along({x1 - in, 0, z0 + in}, {x1 - in, 0, z1 - in}, {1, 0, 0});
  }

  // [SECTION] buildings
  void building(const Vec3& footCentre, const Vec3& size, float heightScale) {
    const int paint = dice.pick(6);
    const float h = size.y * heightScale;
    const Vec3 c = footCentre + Vec3(0, h * 0.5f, 0);
    if (h < 6.0f) {
      // a row of shops: shopfront glass and an awning towards the street
      batch.add("Shopfront", facadeBox({size.x, h, size.z}, {4.0f, h}), at(c));
      slab("Awning", footCentre + Vec3(0, 3.2f, 0), {size.x + 1.6f, 0.12f, size.z + 1.6f});
    } else {
      batch.add("Wall" + std::to_string(paint), facadeBox({size.x, h, size.z}, {3.6f, 3.2f}), at(c));
    }
    slab("Roof", footCentre + Vec3(0, h + 0.15f, 0), {size.x - 0.4f, 0.3f, size.z - 0.4f});
    // rooftop water tanks and a stair house, as on the city's flat roofs
    const int tanks = 1 + dice.pick(3);
    for (int k = 0; k < tanks; ++k)
      batch.addShared("Tank", tank, at(footCentre + Vec3(dice.range(-0.3f, 0.3f) * size.x, h + 0.85f, dice.range(-0.3f, 0.3f) * size.z)));
    if (h > 10.0f) slab("Wall" + std::to_string(paint), footCentre + Vec3(size.x * 0.2f, h + 1.3f, -size.z * 0.2f), {3.0f, 2.6f, 3.0f});
    col.box("Walls", "Wall", "Building " + std::to_string(out.withTag("Wall").size()), c, {size.x * 0.5f, h * 0.5f, size.z * 0.5f});
  }

  void buildingBlock(float x0, float z0, float x1, float z1, float heightScale) {
    pavement(x0, z0, x1, z1);
    streetFurniture(x0, z0, x1, z1);
    // plots: two rows, each split into two or three lots along z
    const float bx0 = x0 + kPave, bx1 = x1 - kPave, bz0 = z0 + kPave, bz1 = z1 - kPave;
    const float split = (bx0 + bx1) * 0.5f + dice.range(-4, 4);
    for (int side = 0; side < 2; ++side) {
      const float a = side == 0 ? bx0 : split + 1.0f, b = side == 0 ? split - 1.0f : bx1;
      const int lots = 2 + dice.pick(2);
      float z = bz0;
      for (int k = 0; k < lots; ++k) {
        const float len = k == lots - 1 ? bz1 - z : (bz1 - bz0) / static_cast<float>(lots) + dice.range(-3, 3);
        const float setback = dice.range(0.0f, 1.5f);
        const float w = (b - a) - setback, d = len - 1.2f;
        const float xc = side == 0 ? a + w * 0.5f : b - w * 0.5f;
        const float floors = dice.next() < 0.18f ? 1.0f : 3.0f + static_cast<float>(dice.pick(8));
        const float h = floors < 2 ? 4.6f : floors * 3.2f + 0.6f;
        building({xc, kKerb, z + len * 0.5f}, {w, h, d}, h < 6.0f ? 1.0f : heightScale);
        z += len;
      }
    }
  }

  // [SECTION] open spaces
  void driftSquare(float x0, float z0, float x1, float z1) {
    const Vec3 c{(x0 + x1) * 0.5f, kRoadTop, (z0 + z1) * 0.5f};
    flat("Asphalt", c, x1 - x0, z1 - z0, 6, 6);
    col.box("Roads", "Road", "Drift square", c - Vec3(0, 0.26f, 0), {(x1 - x0) * 0.5f, 0.26f, (z1 - z0) * 0.5f});
    // a painted circle to drift round, and cones marking a slalom
    for (int k = 0; k < 40; ++k) {
      const float a = static_cast<float>(k) / 40.0f * 6.2831853f;
      batch.add("RoadPaint", render::plane(0.4f, 2.0f), at(c + Vec3(14.0f * std::cos(a), 0.004f, 14.0f * std::sin(a)), -glm::degrees(a)));
    }
    for (int k = 0; k < 6; ++k) batch.addShared("Cone", cone, at({x0 + 6.0f, 0.27f, z0 + 8.0f + static_cast<float>(k) * 6.5f}));
    point("DriftSquare", c);
  }

  void parkingLot(float x0, float z0, float x1, float z1) {
    const Vec3 c{(x0 + x1) * 0.5f, kRoadTop, (z0 + z1) * 0.5f};
    flat("Asphalt", c, x1 - x0, z1 - z0, 6, 6);
    col.box("Roads", "Road", "Parking lot", c - Vec3(0, 0.26f, 0), {(x1 - x0) * 0.5f, 0.26f, (z1 - z0) * 0.5f});
    int spot = 0;
    for (int row = 0; row < 2; ++row) {
      const float zr = row == 0 ? z0 + 10.0f : z1 - 10.0f;
      for (int k = 0; k <= 12; ++k) {
        const float x = x0 + 6.0f + static_cast<float>(k) * 3.0f;
        batch.add("RoadPaint", render::plane(0.15f, 5.0f), at({x, kRoadTop + 0.004f, zr}));
        if (k < 12 && (k == 3 || k == 6 || k == 9)) point("ParkingSpot" + std::to_string(++spot), {x + 1.5f, kRoadTop, zr}, row == 0 ? 180.0f : 0.0f);
      }
    }
    // a kerb ring with gaps for the gates on the west and east sides
    for (float z : {z0 + 0.3f, z1 - 0.3f}) {
      slab("Kerb", {c.x, 0.2f, z}, {x1 - x0, 0.4f, 0.3f});
      col.box("Walls", "Wall", "Parking kerb " + std::to_string(out.colliders.size()), {c.x, 0.2f, z}, {(x1 - x0) * 0.5f, 0.2f, 0.15f});
    }
  }

  void rampPark(float x0, float z0, float x1, float z1) {
    const Vec3 c{(x0 + x1) * 0.5f, kRoadTop, (z0 + z1) * 0.5f};
    flat("Asphalt", c, x1 - x0, z1 - z0, 6, 6);
    col.box("Roads", "Road", "Ramp park", c - Vec3(0, 0.26f, 0), {(x1 - x0) * 0.5f, 0.26f, (z1 - z0) * 0.5f});
    struct R {
      Vec3 pos;
      float yaw, w, h, l;
    };
    const R ramps[] = {{c + Vec3(-12, 0, -10), 0, 6, 1.0f, 7},   {c + Vec3(0, 0, -8), 0, 7, 2.0f, 11},
                       {c + Vec3(13, 0, -6), 0, 8, 3.2f, 15},    {c + Vec3(13, 0, 14), 180, 8, 2.4f, 12},
                       {c + Vec3(-14, 0, 12), 90, 6, 1.4f, 9}};
    int k = 0;
    for (const R& r : ramps) {
      batch.add("Ramp", ramp(r.w, r.h, r.l), at(r.pos, r.yaw));
      col.hull("Ramps", "Road", "Ramp " + std::to_string(++k), rampHull(r.w, r.h, r.l), r.pos, r.yaw);
    }
    point("RampPark", c);
  }

  void park(float x0, float z0, float x1, float z1) {
    pavement(x0, z0, x1, z1);
    const Vec3 c{(x0 + x1) * 0.5f, kKerb, (z0 + z1) * 0.5f};
    flat("Grass", c + Vec3(0, 0.005f, 0), x1 - x0 - 2 * kPave, z1 - z0 - 2 * kPave, 5, 5);
    flat("Pavement", c + Vec3(0, 0.01f, 0), 3.0f, z1 - z0 - 2 * kPave, 1, 12);
    flat("Pavement", c + Vec3(0, 0.01f, 0), 3.0f, x1 - x0 - 2 * kPave, 1, 12, 90);
    // a fountain where the paths cross
    batch.add("Concrete", render::cylinder(3.2f, 0.6f, 14), at(c + Vec3(0, 0.3f, 0)));
    batch.add("Water", render::cylinder(2.9f, 0.1f, 14), at(c + Vec3(0, 0.58f, 0)));
    batch.add("Concrete", render::cylinder(0.4f, 1.8f, 8), at(c + Vec3(0, 0.9f, 0)));
    col.box("Walls", "Wall", "Fountain", c + Vec3(0, 0.3f, 0), {3.0f, 0.3f, 3.0f});
    for (int k = 0; k < 22; ++k) {
      const Vec3 p(dice.range(x0 + 6, x1 - 6), kKerb, dice.range(z0 + 6, z1 - 6));
      if (std::fabs(p.x - c.x) < 3.5f || std::fabs(p.z - c.z) < 3.5f) continue;  // keep the paths clear
      tree(p);
    }
    streetFurniture(x0, z0, x1, z1);
  }

  void gasStation(float x0, float z0, float x1, float z1, int number) {
    // the forecourt takes the southern half at road level; a building fills the rest
    const float zm = (z0 + z1) * 0.5f;
    const Vec3 c{(x0 + x1) * 0.5f, kRoadTop, (z0 + zm) * 0.5f};
    flat("Asphalt", c, x1 - x0, zm - z0, 6, 3);
    col.box("Roads", "Road", "Gas station forecourt " + std::to_string(number), c - Vec3(0, 0.26f, 0), {(x1 - x0) * 0.5f, 0.26f, (zm - z0) * 0.5f});
    pavement(x0, zm, x1, z1);
    building({(x0 + x1) * 0.5f, kKerb, (zm + z1) * 0.5f + 1.0f}, {x1 - x0 - 2 * kPave, 10.2f, z1 - zm - 2 * kPave - 2.0f}, 1.0f);
    // canopy on four pillars, pumps on two islands, a kiosk
    const Vec3 canopy = c + Vec3(0, 5.2f, 0);
    slab("StationWhite", canopy, {20.0f, 0.5f, 12.0f});
    slab("StationRed", canopy + Vec3(0, 0.3f, 0), {20.4f, 0.25f, 12.4f});
    for (float dx : {-8.0f, 8.0f})
      for (float dz : {-4.5f, 4.5f}) {
        slab("StationWhite", c + Vec3(dx, 2.6f, dz), {0.5f, 5.2f, 0.5f});
        col.box("Walls", "Wall", "Station pillar " + std::to_string(out.colliders.size()), c + Vec3(dx, 2.6f, dz), {0.25f, 2.6f, 0.25f});
      }
    for (float dx : {-4.0f, 4.0f}) {
      slab("Concrete", c + Vec3(dx, 0.1f, 0), {1.4f, 0.2f, 6.0f});
      for (float dz : {-1.6f, 1.6f}) slab("StationRed", c + Vec3(dx, 0.95f, dz), {0.7f, 1.5f, 0.5f});
      col.box("Walls", "Wall", "Pump island " + std::to_string(out.colliders.size()), c + Vec3(dx, 0.8f, 0), {0.7f, 0.8f, 3.0f});
    }
    const Vec3 kiosk = c + Vec3((x1 - x0) * 0.5f - 6.0f, 1.6f, 0);
    batch.add("Shopfront", facadeBox({6.0f, 3.2f, 8.0f}, {3.0f, 3.2f}), at(kiosk));
    col.box("Walls", "Wall", "Kiosk " + std::to_string(number), kiosk, {3.0f, 1.6f, 4.0f});

    GameObject& station = point("GasStation" + std::to_string(number), c);
    station.tag = "GasStation";
    col.trigger(station, "GasStation" + std::to_string(number), c + Vec3(0, 1.5f, 0), {7.0f, 1.5f, 4.5f});
    // the car wash: a blue arch at the forecourt's western end
    if (number == 1) {
      const Vec3 wash = c + Vec3(-(x1 - x0) * 0.5f + 5.0f, 0, 0);
      for (float dz : {-2.4f, 2.4f}) {
        slab("Wash", wash + Vec3(0, 1.8f, dz), {3.0f, 3.6f, 0.4f});
        col.box("Walls", "Wall", "Car wash side " + std::to_string(out.colliders.size()), wash + Vec3(0, 1.8f, dz), {1.5f, 1.8f, 0.2f});
      }
      slab("Wash", wash + Vec3(0, 3.8f, 0), {3.2f, 0.4f, 5.2f});
      point("CarWash", wash, 90);
    }
  }

  // [SECTION] the edges: boundary walls, promenade, beach and sea
  void edges() {
    boundaryWalls();
    edgePavements();
    promenade();
    shore();
    water();
    hinterland();
  }

  void boundaryWalls() {
    const float wallH = 3.0f, t = 1.0f;
    auto wall = [&](const std::string& name, const Vec3& c, const Vec3& size) {
      slab("Barrier", c, size);
      col.box("Walls", "Wall", name, c, size * 0.5f);
    };
    const float eastX = kSeaEast, midX = (kWest + eastX) * 0.5f, len = eastX - kWest + 2 * t;
    wall("Boundary west", {kWest - t * 0.5f, wallH * 0.5f, 0}, {t, wallH, kNorth - kSouth + 2 * t});
    // north, south and east reach down to the sea floor, so nothing swims out either
    const float midY = (wallH + kSeaFloor) * 0.5f, tall = wallH - kSeaFloor;
    wall("Boundary north", {midX, midY, kNorth + t * 0.5f}, {len, tall, t});
    wall("Boundary south", {midX, midY, kSouth - t * 0.5f}, {len, tall, t});
    wall("Boundary east", {eastX + t * 0.5f, midY, 0}, {t, tall, kNorth - kSouth + 2 * t});
  }

  // pavements between the outer avenues and the walls
  void edgePavements() {
    const float road = kRoad * 0.5f;
    pavement(kWest, kSouth, kX.front() - road, kNorth);
    pavement(kX.front() - road, kSouth, kX.back() + road, kZ.front() - road);
    pavement(kX.front() - road, kZ.back() + road, kX.back() + road, kNorth);
  }

  // the promenade east of the last avenue, with palms, lamps and benches
  void promenade() {
    const float px0 = kX.back() + kRoad * 0.5f;
    pavement(px0, kSouth, kPromenadeEnd, kNorth);
    for (float z = kSouth + 8.0f; z < kNorth - 6.0f; z += 12.0f) {
      palm({px0 + 2.0f, kKerb, z});
      if (static_cast<int>((z - kSouth) / 12.0f) % 2 == 0) lampPost({px0 + 1.2f, kKerb, z + 6.0f}, {-1, 0, 0});
      slab("Bench", {kPromenadeEnd - 3.0f, kKerb + 0.25f, z + 3.0f}, {0.6f, 0.5f, 2.2f});
    }
  }

  // the beach, the slope into the water, the sea floor and a jump ramp on the sand
  void shore() {
    const Vec3 beach{(kPromenadeEnd + kBeachEnd) * 0.5f, 0.0f, 0.0f};
    flat("Sand", beach + Vec3(0, 0.005f, 0), kBeachEnd - kPromenadeEnd, kNorth - kSouth, 3, 40);
    col.box("Ground", "Ground", "Beach", beach - Vec3(0, 0.25f, 0), {(kBeachEnd - kPromenadeEnd) * 0.5f, 0.25f, (kNorth - kSouth) * 0.5f});
    // the slope: a long wedge lying on its back, from the beach down to the sea floor
    const float slopeLen = kSlopeEnd - kBeachEnd, drop = -kSeaFloor;
    const Vec3 slopeBase{(kBeachEnd + kSlopeEnd) * 0.5f, kSeaFloor, 0};
    batch.add("Sand", ramp(kNorth - kSouth, drop, slopeLen), at(slopeBase, -90));
    col.hull("Ground", "Ground", "Beach slope", rampHull(kNorth - kSouth, drop, slopeLen), slopeBase, -90);
    col.box("Ground", "Ground", "Sea floor", {(kSlopeEnd + kSeaEast) * 0.5f, kSeaFloor - 0.5f, 0}, {(kSeaEast - kSlopeEnd) * 0.5f, 0.5f, (kNorth - kSouth) * 0.5f});
    flat("SeaFloor", {(kSlopeEnd + kSeaEast) * 0.5f, kSeaFloor + 0.01f, 0}, kSeaEast - kSlopeEnd, kNorth - kSouth, 20, 20);
    // a jump ramp on the beach, pointing out to sea
    const Vec3 jump{kBeachEnd - 7.0f, 0.0f, 30.0f};
    batch.add("Ramp", ramp(6, 1.6f, 9), at(jump, 90));
    col.hull("Ramps", "Road", "Beach jump", rampHull(6, 1.6f, 9), jump, 90);
  }

  // water to the horizon (one renderer of its own, not batched by district)
  void water() {
    GameObject& sea = scene.create("Sea", &root);
    sea.tag = "Sea";
    auto* r = sea.AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<render::Mesh>(render::plane(2400.0f, 2400.0f), "Sea");
    r->sharedMaterials = {materials.at("Water")};
    r->castShadows = false;
    sea.transform.localPosition = {kBeachEnd - 6.0f + 1200.0f, kSeaLevel, 0};
    ++out.renderers;
    col.trigger(sea, "Sea", {(kBeachEnd + 6.0f + kSeaEast) * 0.5f, (kSeaLevel - 0.3f + kSeaFloor - 3.0f) * 0.5f, 0},
                {(kSeaEast - kBeachEnd - 6.0f) * 0.5f, (kSeaLevel - 0.3f - kSeaFloor + 3.0f) * 0.5f, (kNorth - kSouth) * 0.5f});
  }

  // the land beyond the walls, so the world does not end at the fence
  void hinterland() {
    GameObject& land = scene.create("Land", &root);
    auto* g = land.AddComponent<MeshRenderer>();
    auto groundMesh = render::plane(1600.0f, 1600.0f);
    for (auto& uv : groundMesh.uvs) uv *= 160.0f;
    g->mesh = std::make_shared<render::Mesh>(std::move(groundMesh), "Ground");
    g->sharedMaterials = {materials.at("Grass")};
    g->castShadows = false;
    land.transform.localPosition = {kX.back() + kRoad * 0.5f - 800.0f, -0.01f, 0};  // ends under the promenade
    ++out.renderers;
    col.plane("Ground", "Ground", "Ground plane", 0.0f);
  }

  // [SECTION] the sky, the sun and fog
  void environment() {
    const glm::vec4 top(0.26f, 0.48f, 0.82f, 1), horizon(0.87f, 0.86f, 0.84f, 1), bottom(0.52f, 0.55f, 0.56f, 1);
    GameObject& env = scene.create("Environment", &root);
    auto* rs = env.AddComponent<RenderSettingsHolder>();
    auto sky = std::make_shared<render::Material>("Sky", render::ShaderKind::Sky);
    sky->setColor(render::kSkyTop, top);
    sky->setColor(render::kSkyHorizon, horizon);
    sky->setColor(render::kSkyBottom, bottom);
    rs->settings.skybox = sky;
    rs->settings.ambientSky = {0.50f, 0.58f, 0.72f, 1};
    rs->settings.ambientEquator = {0.47f, 0.46f, 0.44f, 1};
    rs->settings.ambientGround = {0.30f, 0.28f, 0.25f, 1};
    rs->settings.ambientIntensity = 0.85f;
    rs->settings.fogColor = {0.80f, 0.82f, 0.84f, 1};
    rs->settings.fogDensity = 0.0045f;
    rs->settings.customReflection = render::CubeMap::skyGradient(32, top, horizon, {0.28f, 0.27f, 0.26f, 1});
    rs->settings.shadowDistance = 80.0f;
    GameObject& sunObj = scene.create("Sun", &root);
    auto* sun = sunObj.AddComponent<Light>();
    sun->light.type = render::LightType::Directional;
    sun->light.color = {1.0f, 0.92f, 0.80f, 1.0f};
    sun->light.intensity = 1.2f;
    sun->light.castShadows = true;
    sunObj.transform.lookAt(glm::normalize(glm::vec3(0.3f, -0.55f, 0.75f)));  // afternoon sun from the south-west
    rs->sun = sun;
  }

  // [SECTION] named spots on the roads
  void spots() {
    // the car starts in the northbound kerb-side lane (traffic keeps right; facing +Z, right is +X)
    // with the drift square across the avenue
    GameObject& spawn = scene.create("SpawnPoint", &root);
    spawn.transform.localPosition = {kX[4] + kLane, kRoadTop + 0.05f, -45.0f};
    out.spawnPoint = &spawn;
    out.points["SpawnPoint"] = &spawn;
    point("SeaReturnPoint", {kX.back() + kLane, kRoadTop + 0.05f, 10.0f});  // northbound, by the promenade
    // drag strip: the southern avenue, eastbound lane (heading east, the right-hand side is -Z)
    point("DragStart", {kX.front() + 20.0f, kRoadTop + 0.05f, kZ.front() - kLane}, 90);
    point("DragFinish", {kX.front() + 20.0f + 300.0f, kRoadTop + 0.05f, kZ.front() - kLane}, 90);
    // missions and races: a ring of points round the centre, each in a lane
    const Vec3 missions[] = {{kX[1] - kLane, 0, 40},  {kX[5] + kLane, 0, 100}, {-100, 0, kZ[5] - kLane},
                             {70, 0, kZ[1] + kLane},  {kX[2] - kLane, 0, -150}, {120, 0, kZ[4] - kLane}};
    int k = 0;
    for (const Vec3& p : missions) point("MissionPoint" + std::to_string(++k), p + Vec3(0, kRoadTop + 0.05f, 0));
    // pickups: two parallel lists of ten spots, on the pavements along the avenues
    for (int i = 0; i < 10; ++i) {
      const float x = kX[static_cast<size_t>(i % 6)] + kRoad * 0.5f + 1.2f;
      const float z = kZ[static_cast<size_t>(i % 6)] + 20.0f + static_cast<float>(i) * 1.5f;
      point("RewardSpot" + std::to_string(i + 1), {x, kKerb + 0.5f, z});
      point("RewardSpotB" + std::to_string(i + 1), {kX[static_cast<size_t>(5 - i % 6)] - kRoad * 0.5f - 1.2f, kKerb + 0.5f, -z});
    }
    // speed cameras on three long straights
    point("SpeedCamera1", {kX[3] + kRoad * 0.5f + 1.0f, kKerb, 90.0f});
    point("SpeedCamera2", {-120.0f, kKerb, kZ[3] - kRoad * 0.5f - 1.0f}, 90);
    point("SpeedCamera3", {kX.back() + kRoad * 0.5f + 1.0f, kKerb, -100.0f});
  }

  std::map<std::string, MaterialRef> materials = cityMaterials();

  void build() {
    points = &scene.create("Points", &root);
    environment();
    roads();
    for (size_t bx = 0; bx + 1 < kX.size(); ++bx)
      for (size_t bz = 0; bz + 1 < kZ.size(); ++bz) {
        const float x0 = kX[bx] + kRoad * 0.5f, x1 = kX[bx + 1] - kRoad * 0.5f;
        const float z0 = kZ[bz] + kRoad * 0.5f, z1 = kZ[bz + 1] - kRoad * 0.5f;
        // taller towards the middle of town, lower towards the sea and the edges
        const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
        const float centre = 1.0f - std::min(1.0f, std::sqrt(cx * cx + cz * cz) / 260.0f);
        const float heightScale = 0.75f + 0.9f * centre * (cx > 100.0f ? 0.5f : 1.0f);
        switch (blockAt(static_cast<int>(bx), static_cast<int>(bz))) {
          case Block::Buildings: buildingBlock(x0, z0, x1, z1, heightScale); break;
          case Block::DriftSquare: driftSquare(x0, z0, x1, z1); break;
          case Block::RampPark: rampPark(x0, z0, x1, z1); break;
          case Block::Park: park(x0, z0, x1, z1); break;
          case Block::GasStation: gasStation(x0, z0, x1, z1, bx == 5 ? 1 : 2); break;
          case Block::ParkingLot: parkingLot(x0, z0, x1, z1); break;
        }
      }
    edges();
    spots();
    GameObject& statics = scene.create("Static", &root);
    out.renderers += batch.bake(scene, statics, materials);
  }
};

}  // namespace

CityLayout buildCity(Scene& scene) {
  SceneBuild building(scene);
  CityLayout out;
  GameObject& root = scene.create("City");
  out.root = &root;
  Builder b(scene, out, root);
  b.build();
  out.landMin = {kWest, 0.0f, kSouth};
  out.landMax = {kBeachEnd, 0.0f, kNorth};
  out.seaLevel = kSeaLevel;
  out.seaShoreX = kBeachEnd;
  return out;
}

}  // namespace kb::city
