// The inside of the car: dashboard, steering wheel, seats and the cabin's tub in two levels of
// detail, and the trunk with its lid.
#include "models/cars/CarShapes.h"

namespace kb::cars::shapes {
namespace {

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

}  // namespace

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

}  // namespace kb::cars::shapes
