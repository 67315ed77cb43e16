// The solids and the car's measures declared in CarShapes.h.
#include "models/cars/CarShapes.h"

namespace kb::cars::shapes {

// A six-sided solid from four bottom and four top corners (each in the order rear-left,
// rear-right, front-right, front-left), flat shaded. Faces are turned outwards whatever the order.
MeshData hull(const std::array<glm::vec3, 8>& c, bool caps) {
  glm::vec3 centre(0.0f);
  for (const auto& p : c) centre += p / 8.0f;
  // The first two rows are the bottom and top caps, the other four the sides. Each row walks round
  // its face, so corners 0, 1, 2 and 0, 2, 3 always split it into two triangles.
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  MeshData m;
  for (const auto& f : faces) {
    // f refers into the table, so comparing addresses tells which row this is.
    if (!caps && (&f == &faces[0] || &f == &faces[1])) continue;
    std::array<glm::vec3, 4> q{c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
    glm::vec3 n = glm::cross(q[1] - q[0], q[2] - q[0]);
    // When two of the first three corners coincide, as on a face pinched to a triangle, the other
    // triangle still gives a normal.
    if (glm::length(n) < 1e-8f) n = glm::cross(q[2] - q[0], q[3] - q[0]);
    if (glm::length(n) < 1e-8f) continue;  // a face squashed to a line
    const glm::vec3 fc = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    // A normal pointing towards the solid's centre means the corners run the wrong way round. For
    // a bottom face from taper the cross product points up while the face lies below the centre,
    // so corners 1 and 3 are swapped.
    if (glm::dot(n, fc - centre) < 0) {
      std::swap(q[1], q[3]);
      n = -n;
    }
    n = glm::normalize(n);
    const auto base = static_cast<uint32_t>(m.positions.size());
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      // Each face gets four vertices of its own; sharing them between faces would smooth the
      // edges.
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
MeshData taper(float hwB, float yB, float z0B, float z1B, float hwT, float yT, float z0T, float z1T, bool caps) {
  // The walk starts at +X rather than at the left, which is harmless because hull turns each face
  // outwards itself.
  return hull({glm::vec3(hwB, yB, z0B), glm::vec3(-hwB, yB, z0B), glm::vec3(-hwB, yB, z1B), glm::vec3(hwB, yB, z1B),
               glm::vec3(hwT, yT, z0T), glm::vec3(-hwT, yT, z0T), glm::vec3(-hwT, yT, z1T), glm::vec3(hwT, yT, z1T)},
              caps);
}

MeshData inward(MeshData m) {
  for (auto& n : m.normals) n = -n;
  // Lighting follows the normals and face culling follows the winding, so both must be reversed
  // together.
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) std::swap(m.indices[t + 1], m.indices[t + 2]);
  return m;
}

namespace {

Style styleOf(BodyStyle s) {
  switch (s) {
    // The values fill Style by position: belt, cabin base, roof, clearance, inset, then the flags
    // from tailgate on. Reordering Style's fields would silently change every row.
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

Frame frameOf(const content::CarInfo& car) {
  const Style st = styleOf(car.look.style);
  const float L = car.length(), W = car.width(), H = car.height(), r = car.wheelRadius;
  const float hw = W * 0.5f, front = L * 0.5f, rear = -L * 0.5f;
  // Turns a fraction of the length into Z: with L = 4 and 0.22, -2 + 0.88 = -1.12.
  auto zf = [&](float f) { return rear + f * L; };
  const float bottom = r * st.clearance;
  // Keeps the painted body at least 0.35 high, even on a low car with large wheels.
  const float belt = std::max(H * st.belt, bottom + 0.35f);
  const float zBR = zf(st.baseRear), zBF = zf(st.baseFront);
  const float bumperY = bottom + 0.13f;
  // Frame holds a reference to car, so the CarInfo must outlive it.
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


Cabin cabinOf(const Frame& f) {
  Cabin c;
  // The seat keeps at least 0.28 above the body's underside, even where the belt line is low.
  c.seatY = std::max(f.bottom + 0.28f, f.belt - 0.32f);
  c.seatZ = f.st.van ? f.zBF - 0.8f : std::max(f.zBF - 1.05f, f.zBR + 0.35f);
  // The rear seat goes 0.85 behind the front one, but not closer than 0.42 to the cabin's rear
  // end.
  c.rearSeatZ = std::max(c.seatZ - 0.85f, f.zBR + 0.42f);
  c.driverX = -f.W * 0.22f;
  c.wheelCentre = {c.driverX, f.belt - 0.02f, f.zBF - 0.65f};  // low enough to read the dial over its rim
  c.dialPos = {c.driverX, f.belt + 0.05f, f.zBF - 0.455f};
  c.knob = {0, c.seatY + 0.16f, c.seatZ + 0.42f};
  c.pedals = {c.driverX, f.bottom + 0.3f, f.zBF - 0.35f};
  return c;
}

}  // namespace kb::cars::shapes
