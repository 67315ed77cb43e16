// The outside of the car: the painted body with its trim, the cabin glass, the lamps and wheels.
#include "models/cars/CarShapes.h"

namespace kb::cars::shapes {
namespace {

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

}  // namespace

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

}  // namespace kb::cars::shapes
