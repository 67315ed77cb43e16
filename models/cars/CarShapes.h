#pragma once
// The pieces makeCarGeometry (CarGeometry.h) is made of, shared by its source files: the solids
// the shapes are built from, the collector that merges them, and the car's measures (Frame) and
// seating (Cabin) every part is placed by. Only the car geometry sources include this.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilders.h"
#include "models/cars/CarGeometry.h"

namespace kb::cars::shapes {

using content::BodyStyle;
using render::MeshData;
using render::MeshPart;

inline glm::mat4 at(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }
inline glm::mat4 rotX(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(1, 0, 0)); }
inline Quat qX(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(1, 0, 0)); }

// [SECTION] solids

// A six-sided solid from four bottom and four top corners (each in the order rear-left,
// rear-right, front-right, front-left), flat shaded. Faces are turned outwards whatever the order.
MeshData hull(const std::array<glm::vec3, 8>& c, bool caps = true);

// A box of half widths at two heights and two lengths: bottom rectangle (hwB, yB, z0B..z1B),
// top rectangle (hwT, yT, z0T..z1T).
MeshData taper(float hwB, float yB, float z0B, float z1B, float hwT, float yT, float z0T, float z1T, bool caps = true);

// The same mesh seen from inside: normals and windings turned over.
MeshData inward(MeshData m);

// Collects parts whose mesh data must live until combine() runs.
struct Parts {
  std::deque<MeshData> pool;
  std::vector<MeshPart> list;
  const MeshData& keep(MeshData d) { return pool.emplace_back(std::move(d)); }
  void add(MeshData d, const glm::mat4& m, int sub) { list.push_back({&keep(std::move(d)), m, sub, {}}); }
  void addShared(const MeshData& shared, const glm::mat4& m, int sub) { list.push_back({&shared, m, sub, {}}); }
  // A square bar of thickness t from a to b.
  void beam(const glm::vec3& a, const glm::vec3& b, float t, int sub) {
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    if (len < 1e-4f) return;
    const glm::vec3 z = d / len;
    const glm::vec3 ref = std::fabs(z.y) > 0.95f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 x = glm::normalize(glm::cross(ref, z)), y = glm::cross(z, x);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x * t, 0);
    m[1] = glm::vec4(y * t, 0);
    m[2] = glm::vec4(z * len, 0);
    m[3] = glm::vec4((a + b) * 0.5f, 1);
    addShared(unitBox(), m, sub);
  }
  const MeshData& unitBox() {
    if (!unit) unit = &keep(render::box({1, 1, 1}));
    return *unit;
  }
  MeshData bake() const { return render::combine(list); }
  const MeshData* unit = nullptr;
};

// [SECTION] the car's measures

// Where the cabin sits on each kind of body, as fractions of the length from the rear (0) to the
// nose (1) and of the height; clearance is in wheel radii.
struct Style {
  float belt;                           // top of the painted lower body
  float baseRear, baseFront;            // cabin at the belt line
  float roofRear, roofFront;            // cabin at the roof
  float clearance;                      // bottom of the body
  float roofInset;                      // how much narrower the roof is than the body
  bool tailgate = false;                // the trunk lid is the rear face (hatchbacks, SUVs, vans)
  bool pickup = false, van = false, scoop = false, cladding = false;
};

// The measures every part of the car is placed by, worked out once from its figures and style.
struct Frame {
  const content::CarInfo& car;
  BodyStyle style;
  Style st;
  float L, W, H, r;               // length, width, height, wheel radius (m)
  float hw, front, rear;          // half width; the nose and tail on Z
  float bottom, belt, roofY;      // heights: under the body, the belt line, the roof's underside
  float zBR, zBF, zRR, zRF;       // cabin corners on Z: base rear / front, roof rear / front
  float baseHalf, roofHalf;       // half widths of the cabin at the belt and at the roof
  bool hasBackSeat;
  float bumperY, grilleY, mirrorZ;
  Vec3 exhaustTip;
};
Frame frameOf(const content::CarInfo& car);

// Where the people sit and what the driver reaches; the driver sits on the left (-X).
struct Cabin {
  float seatY, seatZ, rearSeatZ, driverX;
  Vec3 wheelCentre;  // the steering wheel's hub
  Vec3 dialPos, knob, pedals;
};
Cabin cabinOf(const Frame& f);

// [SECTION] the parts (CarBody.cpp, CarCabin.cpp)
MeshData bodyMesh(const Frame& f);                  // Paint + Trim
void glass(CarGeometry& g, const Frame& f);         // glassOut, glassIn
void lamps(CarGeometry& g, const Frame& f);         // lamp positions and lenses
void wheels(CarGeometry& g, const Frame& f);        // the wheel mesh and the wheel centres
void interiors(CarGeometry& g, const Frame& f, const Cabin& c);  // interior, interiorLow
Vec3 trunk(CarGeometry& g, const Frame& f);         // lid and poses; returns where the trunk's speaker box stands
MeshData trunkSpace(const Vec3& band);

}  // namespace kb::cars::shapes
