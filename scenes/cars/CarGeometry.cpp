#include "scenes/cars/CarGeometry.h"

#include <array>
#include <cmath>
#include <deque>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilders.h"

namespace kb::cars {
namespace {
using content::BodyStyle;
using render::MeshData;
using render::MeshPart;

glm::mat4 at(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }
glm::mat4 rotX(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(1, 0, 0)); }
Quat qX(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(1, 0, 0)); }

// A six-sided solid from four bottom and four top corners (each in the order rear-left,
// rear-right, front-right, front-left), flat shaded. Faces are turned outwards whatever the order.
MeshData hull(const std::array<glm::vec3, 8>& c, bool caps = true) {
  glm::vec3 centre(0.0f);
  for (const auto& p : c) centre += p / 8.0f;
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  MeshData m;
  for (const auto& f : faces) {
    if (!caps && (&f == &faces[0] || &f == &faces[1])) continue;
    std::array<glm::vec3, 4> q{c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
    glm::vec3 n = glm::cross(q[1] - q[0], q[2] - q[0]);
    if (glm::length(n) < 1e-8f) n = glm::cross(q[2] - q[0], q[3] - q[0]);
    if (glm::length(n) < 1e-8f) continue;  // a face squashed to a line
    const glm::vec3 fc = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    if (glm::dot(n, fc - centre) < 0) {
      std::swap(q[1], q[3]);
      n = -n;
    }
    n = glm::normalize(n);
    const auto base = static_cast<uint32_t>(m.positions.size());
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      m.positions.push_back(q[static_cast<size_t>(i)]);
      m.normals.push_back(n);
      m.uvs.push_back(uv[i]);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
  }
  return m;
}

// A box of half widths at two heights and two lengths: bottom rectangle (hwB, yB, z0B..z1B),
// top rectangle (hwT, yT, z0T..z1T).
MeshData taper(float hwB, float yB, float z0B, float z1B, float hwT, float yT, float z0T, float z1T, bool caps = true) {
  return hull({glm::vec3(hwB, yB, z0B), glm::vec3(-hwB, yB, z0B), glm::vec3(-hwB, yB, z1B), glm::vec3(hwB, yB, z1B),
               glm::vec3(hwT, yT, z0T), glm::vec3(-hwT, yT, z0T), glm::vec3(-hwT, yT, z1T), glm::vec3(hwT, yT, z1T)},
              caps);
}

MeshData inward(MeshData m) {
  for (auto& n : m.normals) n = -n;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) std::swap(m.indices[t + 1], m.indices[t + 2]);
  return m;
}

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

Style styleOf(BodyStyle s) {
  switch (s) {
    case BodyStyle::Hatchback: return {0.58f, 0.05f, 0.66f, 0.10f, 0.47f, 0.60f, 0.13f, true};
    case BodyStyle::Sedan: return {0.56f, 0.22f, 0.68f, 0.31f, 0.53f, 0.60f, 0.12f};
    case BodyStyle::Coupe: return {0.55f, 0.25f, 0.66f, 0.37f, 0.52f, 0.55f, 0.15f};
    case BodyStyle::Muscle: return {0.58f, 0.21f, 0.60f, 0.30f, 0.47f, 0.60f, 0.12f, false, false, false, true};
    case BodyStyle::Supercar: return {0.50f, 0.25f, 0.71f, 0.38f, 0.56f, 0.45f, 0.18f};
    case BodyStyle::Pickup: return {0.58f, 0.44f, 0.76f, 0.47f, 0.67f, 0.85f, 0.10f, false, true, false, false, true};
    case BodyStyle::Suv: return {0.56f, 0.04f, 0.70f, 0.06f, 0.53f, 0.85f, 0.08f, true, false, false, false, true};
    case BodyStyle::Van: return {0.46f, 0.70f, 0.88f, 0.70f, 0.80f, 0.70f, 0.05f, true, false, true, false, true};
  }
  return styleOf(BodyStyle::Sedan);
}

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

Frame frameOf(const content::CarInfo& car) {
  const Style st = styleOf(car.look.style);
  const float L = car.length(), W = car.width(), H = car.height(), r = car.wheelRadius;
  const float hw = W * 0.5f, front = L * 0.5f, rear = -L * 0.5f;
  auto zf = [&](float f) { return rear + f * L; };
  const float bottom = r * st.clearance;
  const float belt = std::max(H * st.belt, bottom + 0.35f);
  const float zBR = zf(st.baseRear), zBF = zf(st.baseFront);
  const float bumperY = bottom + 0.13f;
  return Frame{.car = car,
               .style = car.look.style,
               .st = st,
               .L = L, .W = W, .H = H, .r = r,
               .hw = hw, .front = front, .rear = rear,
               .bottom = bottom, .belt = belt, .roofY = H - 0.06f,
               .zBR = zBR, .zBF = zBF, .zRR = zf(st.roofRear), .zRF = zf(st.roofFront),
               .baseHalf = hw - 0.05f, .roofHalf = hw * (1.0f - st.roofInset),
               .hasBackSeat = car.slots.has("BackSeat") && (zBF - zBR) > 1.9f,
               .bumperY = bumperY, .grilleY = std::min(belt - 0.17f, bumperY + 0.2f), .mirrorZ = zBF - 0.12f,
               .exhaustTip = Vec3{hw * 0.55f, bottom + 0.05f, rear - 0.07f}};
}

// Where the people sit and what the driver reaches; the driver sits on the left (-X).
struct Cabin {
  float seatY, seatZ, rearSeatZ, driverX;
  Vec3 wheelCentre;  // the steering wheel's hub
  Vec3 dialPos, knob, pedals;
};

Cabin cabinOf(const Frame& f) {
  Cabin c;
  c.seatY = std::max(f.bottom + 0.28f, f.belt - 0.32f);
  c.seatZ = f.st.van ? f.zBF - 0.8f : std::max(f.zBF - 1.05f, f.zBR + 0.35f);
  c.rearSeatZ = std::max(c.seatZ - 0.85f, f.zBR + 0.42f);
  c.driverX = -f.W * 0.22f;
  c.wheelCentre = {c.driverX, f.belt - 0.02f, f.zBF - 0.65f};  // low enough to read the dial over its rim
  c.dialPos = {c.driverX, f.belt + 0.05f, f.zBF - 0.455f};
  c.knob = {0, c.seatY + 0.16f, c.seatZ + 0.42f};
  c.pedals = {c.driverX, f.bottom + 0.3f, f.zBF - 0.35f};
  return c;
}

// [SECTION] body

constexpr int Paint = body_sub::Paint, BodyTrim = body_sub::Trim;

// The painted lower body from z0 to z1, open at the top over the cabin floor (zBR..zBF) so the
// seats and footwells below the belt line show through the glass: a closed nose and tail, door
// panels and a floor in between.
void lowerBody(Parts& into, const Frame& f, float z0, float z1) {
  const float open0 = std::max(z0, f.zBR + 0.04f), open1 = std::min(z1, f.zBF - 0.04f), bevel = 0.09f;
  const float yc = (f.belt + f.bottom) * 0.5f, h = f.belt - f.bottom;
  if (open1 - open0 < 0.3f) {
    into.add(render::roundedBox({f.W, h, z1 - z0}, bevel), at({0, yc, (z0 + z1) * 0.5f}), Paint);
    return;
  }
  // the bevels where nose and tail meet the door panels read as the doors' shut lines
  if (open0 > z0) into.add(render::roundedBox({f.W, h, open0 - z0}, bevel), at({0, yc, (z0 + open0) * 0.5f}), Paint);
  if (open1 < z1) into.add(render::roundedBox({f.W, h, z1 - open1}, bevel), at({0, yc, (open1 + z1) * 0.5f}), Paint);
  for (float s : {-1.0f, 1.0f})
    into.add(render::box({0.08f, h, open1 - open0 + 0.02f}), at({s * (f.hw - 0.04f), yc, (open0 + open1) * 0.5f}), Paint);
  into.add(render::box({f.W - 0.1f, 0.1f, open1 - open0 + 0.02f}), at({0, f.bottom + 0.05f, (open0 + open1) * 0.5f}), Paint);
}

// Pickups: cab and nose in full height; the bed behind is a floor, two walls and a front wall.
void pickupBed(Parts& body, const Frame& f) {
  const float bedFront = f.zBR - 0.04f, bedFloor = f.bottom + 0.32f, rear = f.rear;
  lowerBody(body, f, bedFront, f.front);
  body.add(render::roundedBox({f.W - 0.04f, bedFloor - f.bottom, bedFront - rear}, 0.06f),
           at({0, (bedFloor + f.bottom) * 0.5f, (bedFront + rear) * 0.5f}), Paint);
  for (float s : {-1.0f, 1.0f})
    body.add(render::box({0.08f, f.belt - bedFloor, bedFront - rear}),
             at({s * (f.hw - 0.04f), (f.belt + bedFloor) * 0.5f, (bedFront + rear) * 0.5f}), Paint);
  body.add(render::box({f.W - 0.16f, 0.04f, bedFront - rear - 0.1f}), at({0, bedFloor + 0.02f, (bedFront + rear) * 0.5f}),
           BodyTrim);  // bed liner
}

// Vans: the cargo box runs from the rear doors to the cab at full height.
void cargoBox(Parts& body, const Frame& f) {
  const float cargoFront = f.zBR + 0.02f, rear = f.rear, belt = f.belt, H = f.H;
  body.add(taper(f.hw - 0.02f, belt - 0.02f, rear + 0.01f, cargoFront, f.hw - 0.06f, H - 0.01f, rear + 0.04f, cargoFront),
           glm::mat4(1.0f), Paint);
  body.add(render::box({f.W - 0.3f, 0.03f, 0.02f}), at({0, (belt + H) * 0.5f, rear - 0.005f}), BodyTrim);  // door seam
  body.add(render::box({0.03f, H - belt - 0.2f, 0.02f}), at({0, (belt + H) * 0.5f, rear - 0.006f}), BodyTrim);
}

void roofAndPillars(Parts& body, const Frame& f) {
  const float roofRearZ = f.st.van ? f.zBR : f.zRR, roofHalf = f.roofHalf, baseHalf = f.baseHalf, roofY = f.roofY;
  body.add(taper(roofHalf + 0.02f, roofY, roofRearZ - 0.02f, f.zRF + 0.03f, roofHalf - 0.03f, f.H, roofRearZ + 0.03f,
                 f.zRF - 0.03f),
           glm::mat4(1.0f), Paint);
  const float pt = 0.075f, belt = f.belt;
  for (float s : {-1.0f, 1.0f}) {
    body.beam({s * (baseHalf - 0.02f), belt, f.zBF}, {s * (roofHalf - 0.01f), roofY + 0.02f, f.zRF}, pt, Paint);  // A
    if (!f.st.van)
      body.beam({s * (baseHalf - 0.02f), belt, f.zBR}, {s * (roofHalf - 0.01f), roofY + 0.02f, f.zRR}, pt * 1.6f, Paint);  // C
    const float span = f.zBF - f.zBR;
    if (!f.st.van && span > 1.5f && f.style != BodyStyle::Coupe && f.style != BodyStyle::Supercar) {
      const float zb = f.zBR + span * 0.48f, zt = f.zRR + (f.zRF - f.zRR) * 0.45f;
      body.beam({s * (baseHalf - 0.03f), belt, zb}, {s * (roofHalf - 0.01f), roofY + 0.02f, zt}, pt, Paint);  // B
    }
  }
}

// Roof rails, the hood scoop, the supercar's wing and side intakes.
void styleExtras(Parts& body, const Frame& f) {
  if (f.style == BodyStyle::Suv)
    for (float s : {-1.0f, 1.0f})
      body.add(render::box({0.05f, 0.05f, f.zRF - f.zRR - 0.2f}), at({s * (f.roofHalf - 0.12f), f.H + 0.05f, (f.zRR + f.zRF) * 0.5f}),
               BodyTrim);
  if (f.st.scoop)
    body.add(taper(0.26f, f.belt, f.zBF + 0.35f, f.front - 0.45f, 0.20f, f.belt + 0.09f, f.zBF + 0.45f, f.front - 0.7f),
             glm::mat4(1.0f), BodyTrim);
  if (f.style == BodyStyle::Supercar) {
    // a low wing on stands and side intakes
    body.add(render::roundedBox({f.W - 0.2f, 0.04f, 0.3f}, 0.015f), at({0, f.belt + 0.2f, f.rear + 0.22f}), BodyTrim);
    for (float s : {-1.0f, 1.0f}) {
      body.add(render::box({0.04f, 0.2f, 0.08f}), at({s * (f.hw - 0.35f), f.belt + 0.1f, f.rear + 0.25f}), BodyTrim);
      body.add(render::box({0.03f, 0.16f, 0.55f}), at({s * (f.hw + 0.005f), (f.belt + f.bottom) * 0.5f + 0.02f, f.zBR + 0.1f}),
               BodyTrim);
    }
  }
}

// Bumpers, grille, mirrors, exhaust, wheel-arch cladding.
void trim(Parts& body, const Frame& f) {
  const float W = f.W, hw = f.hw;
  body.add(render::roundedBox({W + 0.02f, 0.24f, 0.22f}, 0.07f), at({0, f.bumperY, f.front - 0.06f}), BodyTrim);
  body.add(render::roundedBox({W + 0.02f, 0.24f, 0.22f}, 0.07f), at({0, f.bumperY, f.rear + 0.06f}), BodyTrim);
  body.add(render::box({W * 0.44f, 0.15f, 0.04f}), at({0, f.grilleY, f.front + 0.005f}), BodyTrim);
  for (float s : {-1.0f, 1.0f}) {
    body.add(render::roundedBox({0.16f, 0.11f, 0.08f}, 0.03f), at({s * (hw + 0.1f), f.belt + 0.1f, f.mirrorZ}), BodyTrim);
    body.beam({s * (hw - 0.04f), f.belt + 0.03f, f.mirrorZ}, {s * (hw + 0.05f), f.belt + 0.08f, f.mirrorZ}, 0.03f, BodyTrim);
  }
  body.add(render::cylinder(0.045f, 0.2f, 8, render::Axis::Z), at(f.exhaustTip + Vec3(0, 0, 0.08f)), BodyTrim);
  if (f.st.cladding)
    for (float z : {f.car.wheelbase * 0.5f, -f.car.wheelbase * 0.5f})
      for (float s : {-1.0f, 1.0f})
        body.add(render::roundedBox({0.05f, 0.09f, f.r * 2.5f}, 0.02f),
                 at({s * (hw + 0.01f), std::min(2.0f * f.r + 0.06f, f.belt - 0.06f), z}), BodyTrim);
}

MeshData bodyMesh(const Frame& f) {
  Parts body;
  if (f.st.pickup)
    pickupBed(body, f);
  else
    lowerBody(body, f, f.rear, f.front);
  if (f.st.van) cargoBox(body, f);
  roofAndPillars(body, f);
  styleExtras(body, f);
  trim(body, f);
  return body.bake();
}

// [SECTION] glass, lamps, wheels

// The sides of one cabin hull, seen from outside and (inverted) from inside; no floor or ceiling
// of glass, which would shine over the interior.
void glass(CarGeometry& g, const Frame& f) {
  const float gBR = f.zBR, gRR = f.st.van ? f.zBR : f.zRR, zBF = f.zBF, zRF = f.zRF;
  g.glassOut = taper(f.baseHalf - 0.02f, f.belt - 0.02f, gBR + 0.02f, zBF, f.roofHalf, f.roofY + 0.01f, gRR + 0.02f, zRF, false);
  g.glassIn = inward(taper(f.baseHalf - 0.035f, f.belt - 0.02f, gBR + 0.035f, zBF - 0.015f, f.roofHalf - 0.015f, f.roofY,
                           gRR + 0.035f, zRF - 0.015f, false));
}

void lamps(CarGeometry& g, const Frame& f) {
  const float W = f.W, belt = f.belt;
  const bool slim = f.style == BodyStyle::Supercar || f.style == BodyStyle::Coupe;
  const float lampY = belt - (slim ? 0.08f : 0.11f), lampH = slim ? 0.07f : 0.12f;
  g.headLightL = {-W * 0.32f, lampY, f.front + 0.01f};
  g.headLightR = {W * 0.32f, lampY, f.front + 0.01f};
  g.backLightL = {-W * 0.34f, belt - 0.1f, f.rear - 0.01f};
  g.backLightR = {W * 0.34f, belt - 0.1f, f.rear - 0.01f};
  if (f.st.van) g.backLightL.y = g.backLightR.y = belt - 0.05f;
  Parts front, back;
  for (const Vec3& p : {g.headLightL, g.headLightR})
    front.add(render::roundedBox({W * 0.22f, lampH, 0.05f}, 0.015f), at(p - Vec3(0, 0, 0.012f)), 0);
  for (const Vec3& p : {g.backLightL, g.backLightR})
    back.add(render::roundedBox({W * 0.2f, 0.1f, 0.05f}, 0.015f), at(p + Vec3(0, 0, 0.012f)), 0);
  if (f.style == BodyStyle::Supercar || f.style == BodyStyle::Muscle)  // a light bar across the tail
    back.add(render::box({W * 0.46f, 0.03f, 0.03f}), at({0, belt - 0.1f, f.rear - 0.005f}), 0);
  g.frontLenses = front.bake();
  g.backLenses = back.bake();
}

void wheels(CarGeometry& g, const Frame& f) {
  const float r = f.r, tw = 0.2f + r * 0.2f;
  Parts w;
  w.add(render::cylinder(r, tw, 16, render::Axis::X), glm::mat4(1.0f), wheel_sub::Tyre);
  w.add(render::cylinder(r * 0.64f, tw + 0.02f, 10, render::Axis::X), glm::mat4(1.0f), wheel_sub::Rim);
  w.add(render::cylinder(r * 0.18f, tw + 0.05f, 6, render::Axis::X), glm::mat4(1.0f), wheel_sub::Rim);
  g.wheel = w.bake();
  const content::CarInfo& car = f.car;
  const float x = car.track * 0.5f, zF = car.wheelbase * 0.5f, zR = -car.wheelbase * 0.5f;
  // left is -X in the model frame
  g.wheelCentres = {{-x, r, zF}, {x, r, zF}, {-x, r, zR}, {x, r, zR}};
  if (car.extraAxle > 0.0f) {
    g.wheelCentres.push_back({-x, r, zR - car.extraAxle});
    g.wheelCentres.push_back({x, r, zR - car.extraAxle});
  }
}

// [SECTION] interiors

namespace in_sub = interior_sub;

// The dashboard with its dial, buttons and light wire, and the steering wheel: an octagon of bars
// round the hub, tilted towards the driver, on its column.
void dashboard(Parts& in, const Frame& f, const Cabin& c) {
  const float belt = f.belt, zBF = f.zBF;
  in.add(render::roundedBox({f.baseHalf * 2 - 0.1f, 0.18f, 0.4f}, 0.05f), at({0, belt + 0.05f, zBF - 0.25f}), in_sub::Dashboard);
  in.add(render::plane(0.2f, 0.2f), at(c.dialPos) * rotX(-90.0f), in_sub::Dial);
  in.add(render::plane(0.3f, 0.075f), at({0, belt + 0.02f, zBF - 0.455f}) * rotX(-90.0f), in_sub::Buttons);
  in.add(render::box({f.baseHalf * 2 - 0.18f, 0.018f, 0.018f}), at({0, belt + 0.145f, zBF - 0.445f}), in_sub::Wire);
  const glm::mat4 tilt = at(c.wheelCentre) * rotX(-20.0f);
  for (int i = 0; i < 8; ++i) {
    const float a0 = static_cast<float>(i) * 0.7853982f, a1 = a0 + 0.7853982f;
    const glm::vec3 p0 = glm::vec3(tilt * glm::vec4(0.17f * std::cos(a0), 0.17f * std::sin(a0), 0, 1));
    const glm::vec3 p1 = glm::vec3(tilt * glm::vec4(0.17f * std::cos(a1), 0.17f * std::sin(a1), 0, 1));
    in.beam(p0, p1, 0.03f, in_sub::Trim);
  }
  in.beam(c.wheelCentre, c.wheelCentre + Vec3(0, -0.08f, 0.3f), 0.045f, in_sub::Trim);
  in.add(render::cylinder(0.05f, 0.04f, 8, render::Axis::Z), tilt, in_sub::Trim);
}

void seats(Parts& in, const Frame& f, const Cabin& c) {
  const float seatY = c.seatY, seatZ = c.seatZ, driverX = c.driverX;
  for (float s : {-1.0f, 1.0f}) {
    in.add(render::roundedBox({0.46f, 0.12f, 0.48f}, 0.04f), at({s * driverX, seatY, seatZ}), in_sub::Dashboard);
    in.add(render::roundedBox({0.46f, 0.56f, 0.12f}, 0.04f), at({s * driverX, seatY + 0.32f, seatZ - 0.27f}) * rotX(-10.0f),
           in_sub::Dashboard);
    in.add(render::roundedBox({0.26f, 0.12f, 0.09f}, 0.03f), at({s * driverX, seatY + 0.66f, seatZ - 0.32f}),
           in_sub::Dashboard);  // headrest
  }
  if (f.hasBackSeat) {
    in.add(render::roundedBox({f.baseHalf * 2 - 0.2f, 0.12f, 0.46f}, 0.04f), at({0, seatY, c.rearSeatZ}), in_sub::Dashboard);
    in.add(render::roundedBox({f.baseHalf * 2 - 0.2f, 0.5f, 0.12f}, 0.04f),
           at({0, seatY + 0.3f, c.rearSeatZ - 0.26f}) * rotX(-12.0f), in_sub::Dashboard);
  }
  in.add(render::box({0.2f, 0.16f, 0.5f}), at({0, seatY + 0.02f, seatZ + 0.15f}), in_sub::Dashboard);  // centre console
  in.add(render::box({0.04f, 0.1f, 0.04f}), at(c.knob), in_sub::Trim);
  for (float dx : {-0.08f, 0.06f})
    in.add(render::box({0.06f, 0.1f, 0.02f}), at(c.pedals + Vec3(dx, 0, 0)) * rotX(-30.0f), in_sub::Trim);
}

// The cabin's floor and door panels, seen from inside (the painted body has outward faces only).
struct Tub {
  MeshData mesh;
  glm::mat4 place;
};

Tub tubOf(const Frame& f) {
  const float tubBottom = f.bottom + 0.12f, tubLength = std::max(0.6f, f.zBF - f.zBR - 0.1f);
  return {inward(render::box({f.baseHalf * 2 - 0.04f, f.belt - tubBottom, tubLength})),
          at({0, (f.belt + tubBottom) * 0.5f, (f.zBF + f.zBR) * 0.5f})};
}

// The low-detail interior: the tub, the dashboard and the seats as plain boxes, one submesh.
MeshData interiorLow(const Frame& f, const Cabin& c, const Tub& tub) {
  const float seatY = c.seatY, seatZ = c.seatZ, baseHalf = f.baseHalf;
  Parts lo;
  lo.add(tub.mesh, tub.place, 0);
  lo.add(render::box({baseHalf * 2 - 0.1f, 0.18f, 0.4f}), at({0, f.belt + 0.05f, f.zBF - 0.25f}), 0);
  for (float sx : {-1.0f, 1.0f}) {
    lo.add(render::box({0.46f, 0.14f, 0.48f}), at({sx * c.driverX, seatY, seatZ}), 0);
    lo.add(render::box({0.46f, 0.6f, 0.14f}), at({sx * c.driverX, seatY + 0.34f, seatZ - 0.27f}) * rotX(-10.0f), 0);
  }
  if (f.hasBackSeat) {
    lo.add(render::box({baseHalf * 2 - 0.2f, 0.14f, 0.46f}), at({0, seatY, c.rearSeatZ}), 0);
    lo.add(render::box({baseHalf * 2 - 0.2f, 0.52f, 0.14f}), at({0, seatY + 0.3f, c.rearSeatZ - 0.26f}) * rotX(-12.0f), 0);
  }
  return lo.bake();
}

void interiors(CarGeometry& g, const Frame& f, const Cabin& c) {
  Parts in;
  dashboard(in, f, c);
  seats(in, f, c);
  const Tub tub = tubOf(f);
  in.add(tub.mesh, tub.place, in_sub::Dashboard);
  g.interior = in.bake();
  g.interiorLow = interiorLow(f, c, tub);
}

// [SECTION] trunk

// The trunk lid and its poses; returns where the speaker box in the trunk stands.
Vec3 trunk(CarGeometry& g, const Frame& f) {
  const float W = f.W, belt = f.belt, rear = f.rear;
  if (f.st.pickup) {
    const float bedFloor = f.bottom + 0.32f, h = belt - bedFloor;
    g.trunkLid = render::box({W - 0.18f, h, 0.06f});
    for (auto& p : g.trunkLid.positions) p += Vec3(0, h * 0.5f, 0);
    g.trunkClosed = {{0, bedFloor, rear + 0.03f}, {1, 0, 0, 0}};
    g.trunkOpened = {{0, bedFloor, rear + 0.03f}, qX(-88.0f)};  // folds down behind the bed
    return {0, bedFloor + 0.2f, rear + 0.5f};
  }
  if (f.st.tailgate) {
    const float top = f.st.van ? f.H - 0.1f : belt - 0.03f, h = top - f.bottom - 0.14f;
    g.trunkLid = render::roundedBox({W - 0.26f, h, 0.04f}, 0.015f);
    for (auto& p : g.trunkLid.positions) p += Vec3(0, -h * 0.5f, 0);
    g.trunkClosed = {{0, top, rear - 0.012f}, {1, 0, 0, 0}};
    g.trunkOpened = {{0, top, rear - 0.012f}, qX(80.0f)};  // swings up and out behind the car
    return {0, belt - 0.05f, rear + 0.35f};
  }
  const float hinge = f.zBR - 0.04f, len = hinge - rear - 0.08f;
  g.trunkLid = render::roundedBox({W - 0.22f, 0.03f, len}, 0.012f);
  for (auto& p : g.trunkLid.positions) p += Vec3(0, 0.0f, -len * 0.5f);
  g.trunkClosed = {{0, belt + 0.012f, hinge}, {1, 0, 0, 0}};
  g.trunkOpened = {{0, belt + 0.012f, hinge}, qX(62.0f)};  // the rear edge rises
  return {0, belt + 0.12f, rear + 0.4f};
}

MeshData trunkSpace(const Vec3& band) {
  Parts t;
  t.add(render::roundedBox({0.7f, 0.24f, 0.3f}, 0.03f), at(band), 0);
  for (float dx : {-0.17f, 0.17f}) t.add(render::cylinder(0.09f, 0.03f, 10, render::Axis::Z), at(band + Vec3(dx, 0, -0.15f)), 0);
  return t.bake();
}

// [SECTION] mount markers

const Quat kNone{1, 0, 0, 0};
// Half a turn about the up axis, so a marker's forward points at -Z: used for what faces the rear,
// and for dashboard pieces that face the driver.
const Quat kBack = glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0));

// Outside the car: lamps, bumpers, sides, roof and the pieces the workshop bolts on.
void outsideMounts(CarGeometry& g, const Frame& f, const Vec3& trunkBand) {
  // Positions are in the model frame, with (L) at negative X on the sides and mirrors. The lamp
  // points are read from g, so lamps has to run first, or those four markers stay at the origin.
  auto& m = g.mounts;
  const float belt = f.belt, front = f.front, rear = f.rear, hw = f.hw, roofTop = f.H + 0.01f;
  const float cabinMid = (f.zRR + f.zRF) * 0.5f;
  m["HoodPos"] = {{0, belt + 0.01f, (f.zBF + front) * 0.5f}, kNone};
  m["RoofPos"] = {{0, roofTop, cabinMid}, kNone};
  m["PoliceLightPos"] = {{0, roofTop, cabinMid + 0.1f}, kNone};
  m["FLightPos (L)"] = {g.headLightL, kNone};
  m["FLightPos (R)"] = {g.headLightR, kNone};
  m["BLightPos (L)"] = {g.backLightL, kBack};
  m["BLightPos (R)"] = {g.backLightR, kBack};
  m["FBumpPos"] = {{0, f.bumperY, front - 0.06f}, kNone};
  m["BBumpPos"] = {{0, f.bumperY, rear + 0.06f}, kNone};
  m["SidePos (L)"] = {{-hw, f.bottom + 0.04f, 0}, kNone};
  m["SidePos (R)"] = {{hw, f.bottom + 0.04f, 0}, kNone};
  m["ExhaustPos"] = {f.exhaustTip, kNone};
  // With a tailgate the spoiler sits at the roof's rear edge; otherwise it stands on the deck, 0.2
  // ahead of the rear end.
  m["SpoilerPos"] = {f.st.tailgate ? Vec3(0, roofTop, f.zRR + 0.05f) : Vec3(0, belt + 0.03f, rear + 0.2f), kNone};
  m["GrillPos"] = {{0, f.grilleY, front + 0.01f}, kNone};
  m["MirrorPos (L)"] = {{-hw - 0.1f, belt + 0.1f, f.mirrorZ}, kNone};
  m["MirrorPos (R)"] = {{hw + 0.1f, belt + 0.1f, f.mirrorZ}, kNone};
  m["BandPos"] = {{0, belt + 0.02f, f.zBR + 0.15f}, kNone};
  m["TrunkBandPos"] = {trunkBand, kNone};
  // Placed 1.3 wheel radii ahead of half the wheelbase: a wheelbase of 2.6 and a radius of 0.3
  // give z = 1.3 + 0.39 = 1.69.
  m["RahnamaPos (L)"] = {{-hw - 0.005f, belt - 0.12f, f.car.wheelbase * 0.5f + f.r * 1.3f}, kNone};
  m["RahnamaPos (R)"] = {{hw + 0.005f, belt - 0.12f, f.car.wheelbase * 0.5f + f.r * 1.3f}, kNone};
  m["AntenBakPos"] = {{f.roofHalf - 0.12f, roofTop, f.zRR + 0.12f}, kNone};
  m["PlatePos Front"] = {{0, f.bumperY + 0.02f, front + 0.06f}, kNone};
  m["PlatePos Rear"] = {{0, f.st.van ? belt - 0.2f : f.bumperY + 0.17f, rear - 0.05f}, kBack};
  m["FlasherPos"] = {{0, f.grilleY, front + 0.02f}, kNone};
  m["ZarbgirPos"] = {{0, f.bumperY, front + 0.1f}, kNone};
  m["WiperPos"] = {{0, belt + 0.02f, f.zBF + 0.04f}, kNone};
  m["StickerPos"] = {{0, (belt + f.bottom) * 0.5f, 0}, kNone};
  // A pickup carries its load mid-bed, 0.04 above the bed floor that trunk() puts at bottom +
  // 0.32; other bodies carry it on the roof.
  m["ContentPos"] = {f.st.pickup ? Vec3(0, f.bottom + 0.36f, (f.zBR + rear) * 0.5f) : Vec3(0, roofTop + 0.02f, cabinMid), kNone};
}

// Inside the cabin: the dashboard's pieces, the seats, the mirror and sun visor, the controls.
void cabinMounts(CarGeometry& g, const Frame& f, const Cabin& c) {
  auto& m = g.mounts;
  const float belt = f.belt, zBF = f.zBF, roofY = f.roofY, zRF = f.zRF;
  m["GagesPos"] = {{f.W * 0.05f, belt + 0.15f, zBF - 0.38f}, kNone};
  // The same -20 degree tilt as the steering wheel built in dashboard(); change both together or
  // the marker leaves the wheel's plane.
  m["SteeringPos"] = {c.wheelCentre, glm::quat_cast(glm::mat3(rotX(-20.0f)))};
  m["M_MirrorPos"] = {{0, roofY - 0.1f, zRF - 0.22f}, kNone};
  m["EmojiPos"] = {{0, belt + 0.15f, zBF - 0.33f}, kNone};
  m["DecorativePos"] = {{f.W * 0.18f, belt + 0.15f, zBF - 0.3f}, kNone};
  m["FrontSeatPos (L)"] = {{c.driverX, c.seatY, c.seatZ}, kNone};
  m["FrontSeatPos (R)"] = {{-c.driverX, c.seatY, c.seatZ}, kNone};
  m["BackSeatPos"] = {{0, c.seatY, c.rearSeatZ}, kNone};
  m["AvizPos"] = {{0, roofY - 0.16f, zRF - 0.26f}, kNone};
  m["AftabgirPos"] = {{0, roofY - 0.05f, zRF - 0.1f}, kNone};
  m["SardandePos"] = {c.knob, kNone};
  m["PedalPos"] = {c.pedals, kNone};
  m["KillometrPos"] = {c.dialPos, kBack};
  m["ZabtPos"] = {{0, belt - 0.04f, zBF - 0.455f}, kBack};
  m["LWirePos"] = {{0, belt + 0.145f, zBF - 0.445f}, kNone};
}

}  // namespace

// The order matters: trunk returns the point that both trunkSpace and the trunk marker need, and
// the markers come last because they read finished parts of g.
CarGeometry makeCarGeometry(const content::CarInfo& car) {
  const Frame f = frameOf(car);
  const Cabin cabin = cabinOf(f);
  CarGeometry g;
  g.body = bodyMesh(f);
  glass(g, f);
  lamps(g, f);
  wheels(g, f);
  interiors(g, f, cabin);
  const Vec3 trunkBand = trunk(g, f);
  g.trunkSpace = trunkSpace(trunkBand);
  // The conditional yields a temporary copy on both branches, which the reference keeps alive; a
  // car without wheel figures gets the defaults.
  const auto& wf = car.figures.wheels.empty() ? vehicle::WheelFigures{} : car.figures.wheels.front();
  // Height of the hull origin that leaves the wheel centre one radius above the ground. With
  // radius 0.3, mount.y 0.1, suspension distance 0.2 and target 0.5 it is 0.3 - 0.1 + 0.1 = 0.3.
  g.hullCentre = {0, f.r - wf.mount.y + wf.suspensionDistance * (1.0f - wf.targetPosition), 0};
  outsideMounts(g, f, trunkBand);
  cabinMounts(g, f, cabin);
  return g;
}

}  // namespace kb::cars
