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

}  // namespace

CarGeometry makeCarGeometry(const content::CarInfo& car) {
  const Style st = styleOf(car.look.style);
  const float L = car.length(), W = car.width(), H = car.height(), r = car.wheelRadius;
  const float hw = W * 0.5f, front = L * 0.5f, rear = -L * 0.5f;
  auto zf = [&](float f) { return rear + f * L; };
  const float bottom = r * st.clearance;
  const float belt = std::max(H * st.belt, bottom + 0.35f);
  const float roofY = H - 0.06f;
  const float zBR = zf(st.baseRear), zBF = zf(st.baseFront), zRR = zf(st.roofRear), zRF = zf(st.roofFront);
  const float baseHalf = hw - 0.05f, roofHalf = hw * (1.0f - st.roofInset);
  const bool hasBackSeat = car.slots.has("BackSeat") && (zBF - zBR) > 1.9f;

  CarGeometry g;
  constexpr int Paint = body_sub::Paint, Trim = body_sub::Trim;

  // The painted lower body from z0 to z1, open at the top over the cabin floor (zBR..zBF) so the
  // seats and footwells below the belt line show through the glass: a closed nose and tail, door
  // panels and a floor in between.
  auto lowerBody = [&](Parts& into, float z0, float z1) {
    const float open0 = std::max(z0, zBR + 0.04f), open1 = std::min(z1, zBF - 0.04f), bevel = 0.09f;
    const float yc = (belt + bottom) * 0.5f, h = belt - bottom;
    if (open1 - open0 < 0.3f) {
      into.add(render::roundedBox({W, h, z1 - z0}, bevel), at({0, yc, (z0 + z1) * 0.5f}), Paint);
      return;
    }
    // the bevels where nose and tail meet the door panels read as the doors' shut lines
    if (open0 > z0) into.add(render::roundedBox({W, h, open0 - z0}, bevel), at({0, yc, (z0 + open0) * 0.5f}), Paint);
    if (open1 < z1) into.add(render::roundedBox({W, h, z1 - open1}, bevel), at({0, yc, (open1 + z1) * 0.5f}), Paint);
    for (float s : {-1.0f, 1.0f}) into.add(render::box({0.08f, h, open1 - open0 + 0.02f}), at({s * (hw - 0.04f), yc, (open0 + open1) * 0.5f}), Paint);
    into.add(render::box({W - 0.1f, 0.1f, open1 - open0 + 0.02f}), at({0, bottom + 0.05f, (open0 + open1) * 0.5f}), Paint);
  };

  // [SECTION] body
  Parts body;
  if (st.pickup) {
    // cab and nose in full height; the bed behind is a floor, two walls and a front wall
    const float bedFront = zBR - 0.04f, bedFloor = bottom + 0.32f;
    lowerBody(body, bedFront, front);
    body.add(render::roundedBox({W - 0.04f, bedFloor - bottom, bedFront - rear}, 0.06f), at({0, (bedFloor + bottom) * 0.5f, (bedFront + rear) * 0.5f}), Paint);
    for (float s : {-1.0f, 1.0f})
      body.add(render::box({0.08f, belt - bedFloor, bedFront - rear}), at({s * (hw - 0.04f), (belt + bedFloor) * 0.5f, (bedFront + rear) * 0.5f}), Paint);
    body.add(render::box({W - 0.16f, 0.04f, bedFront - rear - 0.1f}), at({0, bedFloor + 0.02f, (bedFront + rear) * 0.5f}), Trim);  // bed liner
  } else {
    lowerBody(body, rear, front);
  }
  if (st.van) {
    // the cargo box runs from the rear doors to the cab at full height
    const float cargoFront = zBR + 0.02f;
    body.add(taper(hw - 0.02f, belt - 0.02f, rear + 0.01f, cargoFront, hw - 0.06f, H - 0.01f, rear + 0.04f, cargoFront), glm::mat4(1.0f), Paint);
    body.add(render::box({W - 0.3f, 0.03f, 0.02f}), at({0, (belt + H) * 0.5f, rear - 0.005f}), Trim);  // door seam
    body.add(render::box({0.03f, H - belt - 0.2f, 0.02f}), at({0, (belt + H) * 0.5f, rear - 0.006f}), Trim);
  }
  // roof, pillars
  const float roofRearZ = st.van ? zBR : zRR;
  body.add(taper(roofHalf + 0.02f, roofY, roofRearZ - 0.02f, zRF + 0.03f, roofHalf - 0.03f, H, roofRearZ + 0.03f, zRF - 0.03f), glm::mat4(1.0f), Paint);
  const float pt = 0.075f;
  for (float s : {-1.0f, 1.0f}) {
    body.beam({s * (baseHalf - 0.02f), belt, zBF}, {s * (roofHalf - 0.01f), roofY + 0.02f, zRF}, pt, Paint);  // A
    if (!st.van) body.beam({s * (baseHalf - 0.02f), belt, zBR}, {s * (roofHalf - 0.01f), roofY + 0.02f, zRR}, pt * 1.6f, Paint);  // C
    const float span = zBF - zBR;
    if (!st.van && span > 1.5f && car.look.style != BodyStyle::Coupe && car.look.style != BodyStyle::Supercar) {
      const float zb = zBR + span * 0.48f, zt = zRR + (zRF - zRR) * 0.45f;
      body.beam({s * (baseHalf - 0.03f), belt, zb}, {s * (roofHalf - 0.01f), roofY + 0.02f, zt}, pt, Paint);  // B
    }
  }
  if (car.look.style == BodyStyle::Suv)
    for (float s : {-1.0f, 1.0f}) body.add(render::box({0.05f, 0.05f, zRF - zRR - 0.2f}), at({s * (roofHalf - 0.12f), H + 0.05f, (zRR + zRF) * 0.5f}), Trim);
  if (st.scoop) body.add(taper(0.26f, belt, zBF + 0.35f, front - 0.45f, 0.20f, belt + 0.09f, zBF + 0.45f, front - 0.7f), glm::mat4(1.0f), Trim);
  if (car.look.style == BodyStyle::Supercar) {
    // a low wing on stands and side intakes
    body.add(render::roundedBox({W - 0.2f, 0.04f, 0.3f}, 0.015f), at({0, belt + 0.2f, rear + 0.22f}), Trim);
    for (float s : {-1.0f, 1.0f}) {
      body.add(render::box({0.04f, 0.2f, 0.08f}), at({s * (hw - 0.35f), belt + 0.1f, rear + 0.25f}), Trim);
      body.add(render::box({0.03f, 0.16f, 0.55f}), at({s * (hw + 0.005f), (belt + bottom) * 0.5f + 0.02f, zBR + 0.1f}), Trim);
    }
  }
  // bumpers, grille, mirrors, exhaust, arches
  const float bumperY = bottom + 0.13f;
  body.add(render::roundedBox({W + 0.02f, 0.24f, 0.22f}, 0.07f), at({0, bumperY, front - 0.06f}), Trim);
  body.add(render::roundedBox({W + 0.02f, 0.24f, 0.22f}, 0.07f), at({0, bumperY, rear + 0.06f}), Trim);
  const float grilleY = std::min(belt - 0.17f, bumperY + 0.2f);
  body.add(render::box({W * 0.44f, 0.15f, 0.04f}), at({0, grilleY, front + 0.005f}), Trim);
  const float mirrorZ = zBF - 0.12f;
  for (float s : {-1.0f, 1.0f}) {
    body.add(render::roundedBox({0.16f, 0.11f, 0.08f}, 0.03f), at({s * (hw + 0.1f), belt + 0.1f, mirrorZ}), Trim);
    body.beam({s * (hw - 0.04f), belt + 0.03f, mirrorZ}, {s * (hw + 0.05f), belt + 0.08f, mirrorZ}, 0.03f, Trim);
  }
  const Vec3 exhaustTip{hw * 0.55f, bottom + 0.05f, rear - 0.07f};
  body.add(render::cylinder(0.045f, 0.2f, 8, render::Axis::Z), at(exhaustTip + Vec3(0, 0, 0.08f)), Trim);
  if (st.cladding)
    for (float z : {car.wheelbase * 0.5f, -car.wheelbase * 0.5f})
      for (float s : {-1.0f, 1.0f})
        body.add(render::roundedBox({0.05f, 0.09f, r * 2.5f}, 0.02f), at({s * (hw + 0.01f), std::min(2.0f * r + 0.06f, belt - 0.06f), z}), Trim);
  g.body = body.bake();

  // [SECTION] glass: the sides of one cabin hull, seen from outside and (inverted) from inside;
  // no floor or ceiling of glass, which would shine over the interior
  {
    const float gBR = zBR, gRR = st.van ? zBR : zRR;
    const MeshData cabin = taper(baseHalf - 0.02f, belt - 0.02f, gBR + 0.02f, zBF, roofHalf, roofY + 0.01f, gRR + 0.02f, zRF, false);
    g.glassOut = cabin;
    g.glassIn = inward(taper(baseHalf - 0.035f, belt - 0.02f, gBR + 0.035f, zBF - 0.015f, roofHalf - 0.015f, roofY, gRR + 0.035f, zRF - 0.015f, false));
  }

  // [SECTION] lamps
  {
    const bool slim = car.look.style == BodyStyle::Supercar || car.look.style == BodyStyle::Coupe;
    const float lampY = belt - (slim ? 0.08f : 0.11f), lampH = slim ? 0.07f : 0.12f;
    g.headLightL = {-W * 0.32f, lampY, front + 0.01f};
    g.headLightR = {W * 0.32f, lampY, front + 0.01f};
    g.backLightL = {-W * 0.34f, belt - 0.1f, rear - 0.01f};
    g.backLightR = {W * 0.34f, belt - 0.1f, rear - 0.01f};
    if (st.van) g.backLightL.y = g.backLightR.y = belt - 0.05f;
    Parts f, b;
    for (const Vec3& p : {g.headLightL, g.headLightR}) f.add(render::roundedBox({W * 0.22f, lampH, 0.05f}, 0.015f), at(p - Vec3(0, 0, 0.012f)), 0);
    for (const Vec3& p : {g.backLightL, g.backLightR}) b.add(render::roundedBox({W * 0.2f, 0.1f, 0.05f}, 0.015f), at(p + Vec3(0, 0, 0.012f)), 0);
    if (car.look.style == BodyStyle::Supercar || car.look.style == BodyStyle::Muscle)  // a light bar across the tail
      b.add(render::box({W * 0.46f, 0.03f, 0.03f}), at({0, belt - 0.1f, rear - 0.005f}), 0);
    g.frontLenses = f.bake();
    g.backLenses = b.bake();
  }

  // [SECTION] wheels
  {
    const float tw = 0.2f + r * 0.2f;
    Parts w;
    w.add(render::cylinder(r, tw, 16, render::Axis::X), glm::mat4(1.0f), wheel_sub::Tyre);
    w.add(render::cylinder(r * 0.64f, tw + 0.02f, 10, render::Axis::X), glm::mat4(1.0f), wheel_sub::Rim);
    w.add(render::cylinder(r * 0.18f, tw + 0.05f, 6, render::Axis::X), glm::mat4(1.0f), wheel_sub::Rim);
    g.wheel = w.bake();
    const float x = car.track * 0.5f, zF = car.wheelbase * 0.5f, zR = -car.wheelbase * 0.5f;
    // left is -X in the model frame
    g.wheelCentres = {{-x, r, zF}, {x, r, zF}, {-x, r, zR}, {x, r, zR}};
    if (car.extraAxle > 0.0f) {
      g.wheelCentres.push_back({-x, r, zR - car.extraAxle});
      g.wheelCentres.push_back({x, r, zR - car.extraAxle});
    }
  }

  // [SECTION] interiors: the driver sits on the left (-X)
  const float seatY = std::max(bottom + 0.28f, belt - 0.32f);
  const float seatZ = st.van ? zBF - 0.8f : std::max(zBF - 1.05f, zBR + 0.35f);
  const float rearSeatZ = std::max(seatZ - 0.85f, zBR + 0.42f);
  const float driverX = -W * 0.22f;
  const Vec3 wheelCentre{driverX, belt - 0.02f, zBF - 0.65f};  // low enough to read the dial over its rim
  const Vec3 dialPos{driverX, belt + 0.05f, zBF - 0.455f};
  const Vec3 knob{0, seatY + 0.16f, seatZ + 0.42f};
  const Vec3 pedals{driverX, bottom + 0.3f, zBF - 0.35f};
  {
    constexpr int Dashboard = interior_sub::Dashboard, Dial = interior_sub::Dial, Buttons = interior_sub::Buttons,
                  Wire = interior_sub::Wire, Trim = interior_sub::Trim;
    Parts in;
    in.add(render::roundedBox({baseHalf * 2 - 0.1f, 0.18f, 0.4f}, 0.05f), at({0, belt + 0.05f, zBF - 0.25f}), Dashboard);
    in.add(render::plane(0.2f, 0.2f), at(dialPos) * rotX(-90.0f), Dial);
    in.add(render::plane(0.3f, 0.075f), at({0, belt + 0.02f, zBF - 0.455f}) * rotX(-90.0f), Buttons);
    in.add(render::box({baseHalf * 2 - 0.18f, 0.018f, 0.018f}), at({0, belt + 0.145f, zBF - 0.445f}), Wire);
    // steering wheel: an octagon of bars round the hub, tilted towards the driver, on its column
    const glm::mat4 tilt = at(wheelCentre) * rotX(-20.0f);
    for (int i = 0; i < 8; ++i) {
      const float a0 = static_cast<float>(i) * 0.7853982f, a1 = a0 + 0.7853982f;
      const glm::vec3 p0 = glm::vec3(tilt * glm::vec4(0.17f * std::cos(a0), 0.17f * std::sin(a0), 0, 1));
      const glm::vec3 p1 = glm::vec3(tilt * glm::vec4(0.17f * std::cos(a1), 0.17f * std::sin(a1), 0, 1));
      in.beam(p0, p1, 0.03f, Trim);
    }
    in.beam(wheelCentre, wheelCentre + Vec3(0, -0.08f, 0.3f), 0.045f, Trim);
    in.add(render::cylinder(0.05f, 0.04f, 8, render::Axis::Z), tilt, Trim);
    for (float s : {-1.0f, 1.0f}) {
      in.add(render::roundedBox({0.46f, 0.12f, 0.48f}, 0.04f), at({s * driverX, seatY, seatZ}), Dashboard);
      in.add(render::roundedBox({0.46f, 0.56f, 0.12f}, 0.04f), at({s * driverX, seatY + 0.32f, seatZ - 0.27f}) * rotX(-10.0f), Dashboard);
      in.add(render::roundedBox({0.26f, 0.12f, 0.09f}, 0.03f), at({s * driverX, seatY + 0.66f, seatZ - 0.32f}), Dashboard);  // headrest
    }
    if (hasBackSeat) {
      in.add(render::roundedBox({baseHalf * 2 - 0.2f, 0.12f, 0.46f}, 0.04f), at({0, seatY, rearSeatZ}), Dashboard);
      in.add(render::roundedBox({baseHalf * 2 - 0.2f, 0.5f, 0.12f}, 0.04f), at({0, seatY + 0.3f, rearSeatZ - 0.26f}) * rotX(-12.0f), Dashboard);
    }
    in.add(render::box({0.2f, 0.16f, 0.5f}), at({0, seatY + 0.02f, seatZ + 0.15f}), Dashboard);  // centre console
    in.add(render::box({0.04f, 0.1f, 0.04f}), at(knob), Trim);
    for (float dx : {-0.08f, 0.06f}) in.add(render::box({0.06f, 0.1f, 0.02f}), at(pedals + Vec3(dx, 0, 0)) * rotX(-30.0f), Trim);
    // the cabin's floor and door panels, seen from inside (the painted body has outward faces only)
    const float tubBottom = bottom + 0.12f, tubLength = std::max(0.6f, zBF - zBR - 0.1f);
    const MeshData tub = inward(render::box({baseHalf * 2 - 0.04f, belt - tubBottom, tubLength}));
    in.add(tub, at({0, (belt + tubBottom) * 0.5f, (zBF + zBR) * 0.5f}), Dashboard);
    g.interior = in.bake();

    Parts lo;
    lo.add(tub, at({0, (belt + tubBottom) * 0.5f, (zBF + zBR) * 0.5f}), 0);
    lo.add(render::box({baseHalf * 2 - 0.1f, 0.18f, 0.4f}), at({0, belt + 0.05f, zBF - 0.25f}), 0);
    for (float sx : {-1.0f, 1.0f}) {
      lo.add(render::box({0.46f, 0.14f, 0.48f}), at({sx * driverX, seatY, seatZ}), 0);
      lo.add(render::box({0.46f, 0.6f, 0.14f}), at({sx * driverX, seatY + 0.34f, seatZ - 0.27f}) * rotX(-10.0f), 0);
    }
    if (hasBackSeat) {
      lo.add(render::box({baseHalf * 2 - 0.2f, 0.14f, 0.46f}), at({0, seatY, rearSeatZ}), 0);
      lo.add(render::box({baseHalf * 2 - 0.2f, 0.52f, 0.14f}), at({0, seatY + 0.3f, rearSeatZ - 0.26f}) * rotX(-12.0f), 0);
    }
    g.interiorLow = lo.bake();
  }

  // [SECTION] trunk lid and its poses
  Vec3 trunkBand{0.0f};
  if (st.pickup) {
    const float bedFloor = bottom + 0.32f, h = belt - bedFloor;
    g.trunkLid = render::box({W - 0.18f, h, 0.06f});
    for (auto& p : g.trunkLid.positions) p += Vec3(0, h * 0.5f, 0);
    g.trunkClosed = {{0, bedFloor, rear + 0.03f}, {1, 0, 0, 0}};
    g.trunkOpened = {{0, bedFloor, rear + 0.03f}, qX(-88.0f)};  // folds down behind the bed
    trunkBand = {0, bedFloor + 0.2f, rear + 0.5f};
  } else if (st.tailgate) {
    const float top = st.van ? H - 0.1f : belt - 0.03f, h = top - bottom - 0.14f;
    g.trunkLid = render::roundedBox({W - 0.26f, h, 0.04f}, 0.015f);
    for (auto& p : g.trunkLid.positions) p += Vec3(0, -h * 0.5f, 0);
    g.trunkClosed = {{0, top, rear - 0.012f}, {1, 0, 0, 0}};
    g.trunkOpened = {{0, top, rear - 0.012f}, qX(80.0f)};  // swings up and out behind the car
    trunkBand = {0, belt - 0.05f, rear + 0.35f};
  } else {
    const float hinge = zBR - 0.04f, len = hinge - rear - 0.08f;
    g.trunkLid = render::roundedBox({W - 0.22f, 0.03f, len}, 0.012f);
    for (auto& p : g.trunkLid.positions) p += Vec3(0, 0.0f, -len * 0.5f);
    g.trunkClosed = {{0, belt + 0.012f, hinge}, {1, 0, 0, 0}};
    g.trunkOpened = {{0, belt + 0.012f, hinge}, qX(62.0f)};  // the rear edge rises
    trunkBand = {0, belt + 0.12f, rear + 0.4f};
  }
  {
    Parts t;
    t.add(render::roundedBox({0.7f, 0.24f, 0.3f}, 0.03f), at(trunkBand), 0);
    for (float dx : {-0.17f, 0.17f}) t.add(render::cylinder(0.09f, 0.03f, 10, render::Axis::Z), at(trunkBand + Vec3(dx, 0, -0.15f)), 0);
    g.trunkSpace = t.bake();
  }

  // [SECTION] hull centre and mount markers
  const auto& wf = car.figures.wheels.empty() ? vehicle::WheelFigures{} : car.figures.wheels.front();
  g.hullCentre = {0, r - wf.mount.y + wf.suspensionDistance * (1.0f - wf.targetPosition), 0};

  auto& m = g.mounts;
  const Quat none{1, 0, 0, 0}, back = glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0));
  const float roofTop = H + 0.01f, cabinMid = (zRR + zRF) * 0.5f;
  m["HoodPos"] = {{0, belt + 0.01f, (zBF + front) * 0.5f}, none};
  m["RoofPos"] = {{0, roofTop, cabinMid}, none};
  m["PoliceLightPos"] = {{0, roofTop, cabinMid + 0.1f}, none};
  m["FLightPos (L)"] = {g.headLightL, none};
  m["FLightPos (R)"] = {g.headLightR, none};
  m["BLightPos (L)"] = {g.backLightL, back};
  m["BLightPos (R)"] = {g.backLightR, back};
  m["FBumpPos"] = {{0, bumperY, front - 0.06f}, none};
  m["BBumpPos"] = {{0, bumperY, rear + 0.06f}, none};
  m["SidePos (L)"] = {{-hw, bottom + 0.04f, 0}, none};
  m["SidePos (R)"] = {{hw, bottom + 0.04f, 0}, none};
  m["ExhaustPos"] = {exhaustTip, none};
  m["SpoilerPos"] = {st.tailgate ? Vec3(0, roofTop, zRR + 0.05f) : Vec3(0, belt + 0.03f, rear + 0.2f), none};
  m["GrillPos"] = {{0, grilleY, front + 0.01f}, none};
  m["GagesPos"] = {{W * 0.05f, belt + 0.15f, zBF - 0.38f}, none};
  m["SteeringPos"] = {wheelCentre, glm::quat_cast(glm::mat3(rotX(-20.0f)))};
  m["MirrorPos (L)"] = {{-hw - 0.1f, belt + 0.1f, mirrorZ}, none};
  m["MirrorPos (R)"] = {{hw + 0.1f, belt + 0.1f, mirrorZ}, none};
  m["M_MirrorPos"] = {{0, roofY - 0.1f, zRF - 0.22f}, none};
  m["EmojiPos"] = {{0, belt + 0.15f, zBF - 0.33f}, none};
  m["DecorativePos"] = {{W * 0.18f, belt + 0.15f, zBF - 0.3f}, none};
  m["BandPos"] = {{0, belt + 0.02f, zBR + 0.15f}, none};
  m["TrunkBandPos"] = {trunkBand, none};
  m["FrontSeatPos (L)"] = {{driverX, seatY, seatZ}, none};
  m["FrontSeatPos (R)"] = {{-driverX, seatY, seatZ}, none};
  m["BackSeatPos"] = {{0, seatY, rearSeatZ}, none};
  m["AvizPos"] = {{0, roofY - 0.16f, zRF - 0.26f}, none};
  m["AftabgirPos"] = {{0, roofY - 0.05f, zRF - 0.1f}, none};
  m["RahnamaPos (L)"] = {{-hw - 0.005f, belt - 0.12f, car.wheelbase * 0.5f + r * 1.3f}, none};
  m["RahnamaPos (R)"] = {{hw + 0.005f, belt - 0.12f, car.wheelbase * 0.5f + r * 1.3f}, none};
  m["SardandePos"] = {knob, none};
  m["PedalPos"] = {pedals, none};
  m["KillometrPos"] = {dialPos, back};
  m["ZabtPos"] = {{0, belt - 0.04f, zBF - 0.455f}, back};
  m["LWirePos"] = {{0, belt + 0.145f, zBF - 0.445f}, none};
  m["AntenBakPos"] = {{roofHalf - 0.12f, roofTop, zRR + 0.12f}, none};
  m["PlatePos Front"] = {{0, bumperY + 0.02f, front + 0.06f}, none};
  m["PlatePos Rear"] = {{0, st.van ? belt - 0.2f : bumperY + 0.17f, rear - 0.05f}, back};
  m["FlasherPos"] = {{0, grilleY, front + 0.02f}, none};
  m["ZarbgirPos"] = {{0, bumperY, front + 0.1f}, none};
  m["WiperPos"] = {{0, belt + 0.02f, zBF + 0.04f}, none};
  m["StickerPos"] = {{0, (belt + bottom) * 0.5f, 0}, none};
  m["ContentPos"] = {st.pickup ? Vec3(0, bottom + 0.36f, (zBR + rear) * 0.5f) : Vec3(0, roofTop + 0.02f, cabinMid), none};
  return g;
}

}  // namespace kb::cars
