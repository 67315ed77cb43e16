#pragma once
// The city builder's plan and its workbench, shared by the sources that build the city: the
// avenue grids, the ring and the edges in metres, what stands on each block, and the Builder that
// lays everything into one batch and one list of collider descriptions. Only the city sources
// include this; the scene sees CityBuilder.h.
//
// The Builder's pieces: CityBuilder.cpp (helpers, the order of the whole build), CityStreets.cpp
// (roads, pavements, trees, lamp posts, buildings), CityPlaces.cpp (the squares, parks, gas
// stations and named spots), CityDistricts.cpp (the quarters round the old town and the ring
// road), CityEdges.cpp (fences, promenade, beach, sea, the country beyond and the sky).
// The order of the build is part of the city: the dice are rolled in that order.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/runtime/Scene.h"
#include "models/city/CityKit.h"
#include "models/city/CityLayout.h"

namespace kb::city::plan {
using render::MeshData;

// [SECTION] the plan (metres)
inline constexpr float kRoad = 12.0f;      // avenue width: two lanes each way
inline constexpr float kLane = 4.1f;       // centre of the kerb-side lane from the road centre line
inline constexpr float kPave = 3.5f;       // pavement between the kerb and the building line
inline constexpr float kKerb = 0.15f;      // pavement height
inline constexpr float kRoadTop = 0.02f;   // road surfaces sit just above the ground plane, so a ray down meets the road first
inline const std::array<float, 7> kX{-210, -150, -90, -30, 30, 90, 150};  // north-south avenues; the last is the coastal road
inline const std::array<float, 7> kZ{-180, -120, -60, 0, 60, 120, 180};   // east-west avenues
inline constexpr float kCoast = 150.0f;   // the coastal boulevard (the old town's last avenue)
// the quarters round the old town: the rows of the houses to the north (and the quarters' edge
// kRingInnerN, where the ring's bends begin), the harbour's streets, the suburbs' grid
inline const std::array<float, 5> kNorthRows{230, 280, 330, 380, 430};
inline constexpr float kRingInnerN = 480.0f;
inline const std::array<float, 4> kHarbourX{-210, -90, 30, 150};
inline const std::array<float, 2> kHarbourRows{-380, -280};
inline const std::array<float, 5> kSuburbX{-810, -690, -570, -450, -330};
inline const std::array<float, 7> kSuburbRows{-360, -240, -120, 0, 120, 240, 360};
// the ring: the western straight, the northern and southern straights (at -kRingNorth), the bends
// joining them and the boulevard, and the slip roads up from the quarters
inline constexpr float kRingWest = -990.0f, kRingNorth = 590.0f, kBendRadius = 110.0f;
inline const std::array<float, 2> kRingLinksX{-570, -90};
inline constexpr float kWest = -1030.0f, kSouth = -610.0f, kNorth = 610.0f;  // inner faces of the boundary fences
inline constexpr float kPromenadeEnd = 176.0f, kBeachEnd = 196.0f, kSlopeEnd = 228.0f;
inline constexpr float kSeaLevel = -0.6f, kSeaFloor = -3.0f;
inline constexpr float kSeaFar = 1600.0f;      // the sea floor and the sea's volume reach this far east
inline constexpr float kOut = 1900.0f;         // solid farmland reaches this far beyond the fences (west, north, south)
inline constexpr float kWallH = 3.0f;          // the fences' height, and their colliders'

enum class Block { Buildings, DriftSquare, RampPark, Park, GasStation, ParkingLot };

inline Block blockAt(int bx, int bz) {
  if (bx == 3 && bz == 2) return Block::DriftSquare;
  if (bx == 1 && bz == 1) return Block::RampPark;
  if (bx == 2 && bz == 4) return Block::Park;
  if ((bx == 5 && bz == 3) || (bx == 0 && bz == 4)) return Block::GasStation;
  if (bx == 4 && bz == 1) return Block::ParkingLot;
  return Block::Buildings;
}

inline glm::mat4 at(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }
inline glm::mat4 at(const glm::vec3& p, float yawDegrees) { return glm::rotate(at(p), glm::radians(yawDegrees), glm::vec3(0, 1, 0)); }
inline Quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)); }

struct Builder {
  Scene& scene;
  CityLayout& out;
  GameObject& root;
  Batcher batch{220.0f};  // districts of about four by four blocks: few renderers, still culled in parts
  Batcher land{900.0f};   // the country beyond the fences: seen from afar, in a few big pieces
  Colliders col;
  Dice dice{2026};
  GameObject* points = nullptr;
  int treeCount = 0, postCount = 0, yardCount = 0, hillCount = 0;
  std::vector<glm::vec4> keepClear;  // x0, z0, x1, z1 of ground no tree may take
  struct Link {
    int a, b;
    bool bend;  // a piece of a bend: no crossings, no squares at its ends
  };
  std::vector<Link> links;     // roads beyond the old town, before they are split at junctions
  std::vector<int> bendNodes;  // junctions inside a bend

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

  std::map<std::string, MaterialRef> materials = cityMaterials();  // by name (CityKit.h)

  void build();  // the whole city, in order

  // [SECTION] helpers
  // A named point under "Points", listed in the layout.
  GameObject& point(const std::string& name, const Vec3& pos, float yawDegrees = 0.0f);
  void slab(const std::string& mat, const Vec3& centre, const Vec3& size, float yawDegrees = 0.0f);
  void flat(const std::string& mat, const Vec3& centre, float w, float d, float uvW = 1, float uvD = 1, float yawDegrees = 0);

  // [SECTION] roads: a segment of marked avenue between junctions, plain asphalt at junctions,
  // zebra crossings where a segment meets a junction
  void roads();
  void crossing(const Vec3& c, float yawDegrees);

  // [SECTION] pavements, trees, lamp posts
  void pavement(float x0, float z0, float x1, float z1);
  void tree(const Vec3& base);
  void palm(const Vec3& base);
  void lampPost(const Vec3& base, const Vec3& toRoad);
  void streetFurniture(float x0, float z0, float x1, float z1, bool palms = false);

  // [SECTION] buildings
  void building(const Vec3& footCentre, const Vec3& size, float heightScale);
  void buildingBlock(float x0, float z0, float x1, float z1, float heightScale);

  // [SECTION] open spaces
  void driftSquare(float x0, float z0, float x1, float z1);
  void parkingLot(float x0, float z0, float x1, float z1);
  void rampPark(float x0, float z0, float x1, float z1);
  void park(float x0, float z0, float x1, float z1);
  void gasStation(float x0, float z0, float x1, float z1, int number);

  // [SECTION] the quarters round the old town and the ring road (CityDistricts.cpp)
  void districts();
  void districtRoads();
  int node(float x, float z);
  void link(int a, int b, bool bend);
  void road(float x0, float z0, float x1, float z1);
  std::vector<int> bend(const Vec3& centre, float r, float a0, float a1);
  void layNetwork(size_t firstNewJunction);
  void houseBlock(float x0, float z0, float x1, float z1);
  void yard(float x0, float z0, float x1, float z1, bool quay);
  void verge(float x0, float z0, float x1, float z1, int count);
  void ringLamps();
  void hill(const Vec3& base, float w, float d, float tw, float td, float h);

  // [SECTION] the edges: boundary walls, promenade, beach and sea
  void edges();
  void boundaryWalls();
  void promenade();
  void shore();
  void water();
  void hinterland();
  void fence(const Vec3& a, const Vec3& b);
  void fields(float x0, float z0, float x1, float z1);
  void hills();

  // [SECTION] the sky, the sun and fog
  void environment();

  // [SECTION] named spots on the roads
  void spots();
};

}  // namespace kb::city::plan
