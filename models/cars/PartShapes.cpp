// The catalogue entries' shapes. Every shape is put together from the solids of CarShapes.h and
// measured from the car's Frame, so a spoiler spans this car's tail and a rim fills this car's
// wheel. Shapes sit on the body's surface at their marker, a little proud of it, never inside.
#include "models/cars/PartShapes.h"

#include <string>

#include "models/cars/CarShapes.h"

namespace kb::cars {
namespace {

using namespace shapes;
namespace ps = part_sub;
using render::Axis;

// Gives the X direction that points away from the car: -1 for a marker named with "(L)", +1 for
// "(R)" and for a name with no side.
float sideOf(std::string_view mount) { return mount.find("(L)") != std::string_view::npos ? -1.0f : 1.0f; }

// [SECTION] outside

void spoiler(Parts& p, const Frame& f, int v) {
  const bool roof = f.st.tailgate;  // on the roof's rear edge; else on the trunk lid
  const float w = f.W * (v >= 3 ? 0.92f : 0.8f);
  // Negative Z is towards the tail, so on a roof the whole spoiler moves 0.12 further back.
  const float back = roof ? -0.12f : 0.0f;
  const int sub = v == 5 ? ps::Trim : v == 4 ? ps::Accent : ps::Paint;
  if (v == 1) {  // a lip along the lid's edge
    // The matrices apply from right to left: the wedge is turned half round about its own centre,
    // then moved into place. The same pattern is used for the other turned wedges.
    p.add(render::wedge({w, 0.05f, 0.16f}), at({0, 0.025f, back - 0.04f}) * glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(0, 1, 0)), sub);
    return;
  }
  // h is the height of the posts. The blade is 0.03 thick and centred at h + 0.015, so before its
  // slight tilt its underside rests on the post tops.
  const float h = roof ? 0.06f : (v >= 3 ? 0.24f : 0.15f);
  for (float x : {-w * 0.36f, w * 0.36f}) p.add(render::box({0.035f, h, 0.07f}), at({x, h * 0.5f, back}), ps::Trim);
  p.add(render::roundedBox({w, 0.03f, 0.24f}, 0.01f), at({0, h + 0.015f, back - 0.03f}) * rotX(-6.0f), sub);
  // Variant 4 gets a second, smaller blade a little over half way up: at 0.132 on a lid, where h
  // is 0.24.
  if (v == 4) p.add(render::roundedBox({w * 0.9f, 0.025f, 0.16f}, 0.01f), at({0, h * 0.55f, back - 0.02f}) * rotX(-4.0f), sub);
  if (v >= 3)
    for (float x : {-w * 0.5f, w * 0.5f}) p.add(render::box({0.015f, 0.11f, 0.28f}), at({x, h + 0.02f, back - 0.03f}), ps::Trim);
}

// The car's own wheel measures, as CarBody.cpp makes the wheel.
float tyreWidth(const Frame& f) { return 0.2f + f.r * 0.2f; }

// Everything is centred on the axle, and the discs differ in radius and width: a part shows where
// it is wider than the one around it. The mount is not passed in, so the same rim has to suit both
// sides of the car.
void rim(Parts& p, const Frame& f, int v) {
  const float r = f.r, tw = tyreWidth(f);
  if (v == 0) {
    p.add(render::cylinder(r * 0.64f, tw + 0.02f, 10, Axis::X), glm::mat4(1.0f), ps::Rim);
    p.add(render::cylinder(r * 0.18f, tw + 0.05f, 6, Axis::X), glm::mat4(1.0f), ps::Rim);
    return;
  }
  const int spokes[] = {0, 5, 6, 5, 8, 12};
  // The cap keeps the read inside the table; a variant above 5 gets twelve spokes too, but at the
  // common thickness of 0.035. Entry 0 only fills the place of the stock rim handled above.
  const int n = spokes[std::min(v, 5)];
  const int spokeSub = v == 3 ? ps::Trim : v == 4 ? ps::Accent : v == 1 ? ps::Rim : ps::Chrome;
  const float rr = r * 0.66f;
  // The dish is 0.005 wider than the lip below, so it stands 0.0025 proud on each face and leaves
  // the lip visible as a ring from 0.92 to 1.0 of rr.
  p.add(render::cylinder(rr * 0.92f, tw + 0.015f, 16, Axis::X), glm::mat4(1.0f), ps::Trim);  // the dark dish behind the spokes
  // With dark spokes the lip turns to chrome, otherwise it would merge with the dark dish.
  p.add(render::cylinder(rr, tw + 0.01f, 18, Axis::X), glm::mat4(1.0f), spokeSub == ps::Trim ? ps::Chrome : spokeSub);  // the lip
  p.add(render::cylinder(r * 0.16f, tw + 0.06f, 8, Axis::X), glm::mat4(1.0f), spokeSub);
  const float t = v == 5 ? 0.018f : v == 3 ? 0.05f : 0.035f;
  // Spokes are built on both faces of the wheel, so it looks the same from either side.
  for (float face : {-1.0f, 1.0f}) {
    const float x = face * (tw * 0.5f + 0.02f);
    for (int i = 0; i < n; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
      const glm::vec3 d{0, std::cos(a), std::sin(a)};
      // A spoke starts at 0.12 r, inside the hub's 0.16 r, and ends at 0.96 rr, over the lip, so
      // neither end leaves a gap.
      p.beam(glm::vec3(x, 0, 0) + d * (r * 0.12f), glm::vec3(x, 0, 0) + d * (rr * 0.96f), t, spokeSub);
    }
  }
}

void tyre(Parts& p, const Frame& f, int v) {
  const float r = f.r, tw = tyreWidth(f);
  switch (v) {
    case 0: p.add(render::cylinder(r, tw, 16, Axis::X), glm::mat4(1.0f), ps::Tyre); break;
    case 1: p.add(render::cylinder(r, tw * 0.86f, 18, Axis::X), glm::mat4(1.0f), ps::Tyre); break;
    case 2:  // a white band on the sidewall
      p.add(render::cylinder(r, tw, 18, Axis::X), glm::mat4(1.0f), ps::Tyre);
      // The band is made from stacked discs, each slightly wider than the last. This one stands
      // 0.004 proud of the tyre per side and the next one 0.006, so the colour shows only between
      // 0.74 and 0.84 of the radius.
      p.add(render::cylinder(r * 0.84f, tw + 0.008f, 18, Axis::X), glm::mat4(1.0f), ps::Accent);
      p.add(render::cylinder(r * 0.74f, tw + 0.012f, 18, Axis::X), glm::mat4(1.0f), ps::Tyre);
      break;
    case 3: {  // chunky tread blocks
      p.add(render::cylinder(r * 0.95f, tw, 18, Axis::X), glm::mat4(1.0f), ps::Tyre);
      for (int i = 0; i < 18; ++i) {
        const float a = 360.0f * static_cast<float>(i) / 18.0f;
        // The block is first moved out to the tread and then swung round the axle, in steps of 20
        // degrees. With the factors the other way round it would only spin in place at the top.
        p.add(render::box({tw * 1.04f, 0.06f, 0.08f}), rotX(a) * at({0, r * 0.95f, 0}), ps::Tyre);
      }
      break;
    }
    default:  // a thin red line on the sidewall
      p.add(render::cylinder(r, tw, 18, Axis::X), glm::mat4(1.0f), ps::Tyre);
      // The same stacking as the white band, but the discs are closer in radius, which leaves a
      // line from 0.81 to 0.86 of the radius.
      p.add(render::cylinder(r * 0.86f, tw + 0.008f, 18, Axis::X), glm::mat4(1.0f), ps::Accent);
      p.add(render::cylinder(r * 0.81f, tw + 0.012f, 18, Axis::X), glm::mat4(1.0f), ps::Tyre);
      break;
  }
}

// A headlight or rear light: a housing over the stock lens, with the new lenses in front of it.
void lamp(Parts& p, const Frame& f, int v, bool front) {
  // These two styles get a lower headlight housing, 0.09 instead of 0.14; rear lights are 0.12
  // high on every style.
  const bool slim = f.style == BodyStyle::Supercar || f.style == BodyStyle::Coupe;
  const float w = f.W * (front ? 0.24f : 0.22f), h = front ? (slim ? 0.09f : 0.14f) : 0.12f;
  p.add(render::roundedBox({w, h, 0.03f}, 0.01f), at({0, 0, 0.012f}), v == 3 ? ps::Trim : ps::Trim);
  // The housing's front face is at 0.012 + 0.015 = 0.027, so lenses centred at 0.03 are partly
  // sunk into it and still stand out. Front and rear lamps both build towards +Z of their marker;
  // there is no direction argument as there is for bumpers.
  const float z = 0.03f;
  switch (v) {
    case 1:
      if (front) {
        // Round lenses are sized from the housing height, so the slim styles get smaller ones.
        for (float x : {-w * 0.25f, w * 0.25f}) p.add(render::cylinder(h * 0.38f, 0.03f, 12, Axis::Z), at({x, 0, z}), ps::Lens);
      } else {
        p.add(render::box({w * 0.92f, h * 0.32f, 0.025f}), at({0, h * 0.15f, z}), ps::Lens);
        p.add(render::box({w * 0.92f, h * 0.12f, 0.025f}), at({0, -h * 0.25f, z}), ps::Lens);
      }
      break;
    case 2:
      if (front) {
        p.add(render::box({w * 0.95f, h * 0.35f, 0.025f}), at({0, h * 0.2f, z}), ps::Lens);
        p.add(render::box({w * 0.7f, 0.012f, 0.02f}), at({0, -h * 0.2f, z}), ps::Accent);
      } else {
        for (float x : {-w * 0.25f, w * 0.25f}) p.add(render::cylinder(h * 0.36f, 0.03f, 12, Axis::Z), at({x, 0, z}), ps::Lens);
      }
      break;
    case 3:  // smoked: the lens behind a dark glass
      p.add(render::box({w * 0.9f, h * 0.75f, 0.02f}), at({0, 0, z - 0.005f}), ps::Lens);
      // The lens ends at 0.035 and this pane starts at 0.036, so the two never touch. It depends
      // on lampAccent giving variant 3 an alpha of 0.55; with an opaque accent the lens would be
      // hidden.
      p.add(render::box({w * 0.95f, h * 0.8f, 0.012f}), at({0, 0, z + 0.012f}), ps::Accent);
      break;
    default:
      // Three lenses at -0.31 w, 0 and +0.31 w, each 0.26 w wide, which leaves gaps of 0.05 w.
      for (int i = 0; i < 3; ++i)
        p.add(render::roundedBox({w * 0.26f, h * 0.5f, 0.025f}, 0.008f), at({(static_cast<float>(i) - 1.0f) * w * 0.31f, 0, z}), ps::Lens);
      p.add(render::box({w * 0.95f, 0.012f, 0.02f}), at({0, -h * 0.38f, z}), ps::Accent);
      break;
  }
}

// Bumpers: the marker is on the bumper's face line; `dir` is +1 at the front, -1 at the back.
void bumper(Parts& p, const Frame& f, int v, float dir) {
  const float w = f.W * 0.98f;
  // d is the distance outwards from the face line. Only the centres are mirrored, which is enough
  // because the boxes are symmetrical front to back.
  auto z = [dir](float d) { return dir * d; };
  switch (v) {
    case 1:  // a lip or a diffuser under the bumper
      p.add(render::box({w * 0.96f, 0.035f, 0.16f}), at({0, -0.12f, z(0.05f)}), ps::Trim);
      // The rear version adds five upright fins, 0.12 w apart about the middle.
      if (dir < 0)
        for (int i = -2; i <= 2; ++i) p.add(render::box({0.02f, 0.08f, 0.14f}), at({static_cast<float>(i) * w * 0.12f, -0.09f, z(0.05f)}), ps::Trim);
      break;
    case 2:  // a fuller painted bumper with two intakes
      p.add(render::roundedBox({w, 0.22f, 0.14f}, 0.03f), at({0, -0.02f, z(0.05f)}), ps::Paint);
      // The bumper's face is at 0.05 + 0.07 = 0.12 and the intakes reach 0.135, so the dark panels
      // lie on the paint instead of being buried in it.
      for (float x : {-w * 0.33f, w * 0.33f}) p.add(render::box({w * 0.18f, 0.07f, 0.02f}), at({x, -0.05f, z(0.125f)}), ps::Trim);
      break;
    case 3:  // a steel bar bumper
      p.add(render::box({w * 1.02f, 0.1f, 0.12f}), at({0, -0.03f, z(0.07f)}), ps::Trim);
      // Placed by the same reckoning: the bar ends at 0.13 and this strip at 0.145.
      p.add(render::box({w * 0.98f, 0.03f, 0.02f}), at({0, 0.0f, z(0.135f)}), ps::Chrome);
      break;
    default:  // racing: painted, a splitter in the entry's colour
      p.add(render::roundedBox({w, 0.2f, 0.13f}, 0.02f), at({0, -0.01f, z(0.05f)}), ps::Paint);
      p.add(render::box({w * 1.04f, 0.02f, 0.22f}), at({0, -0.12f, z(0.06f)}), ps::Accent);
      p.add(render::box({w * 0.5f, 0.06f, 0.02f}), at({0, -0.03f, z(0.12f)}), ps::Trim);
      break;
  }
}

void skirt(Parts& p, const Frame& f, int v, float side) {
  // Leaves 1.15 wheel radii free at each end for the wheels: a wheelbase of 2.6 with a radius of
  // 0.32 gives 1.864. The lower limit keeps the length positive on a short car with big wheels.
  const float len = std::max(0.6f, f.car.wheelbase - f.r * 2.3f);
  const float out = side * 0.02f;
  switch (v) {
    case 1: p.add(render::box({0.06f, 0.09f, len}), at({out, 0.0f, 0}), ps::Paint); break;
    case 2:
      p.add(render::box({0.1f, 0.11f, len}), at({out * 2.0f, 0.0f, 0}), ps::Paint);
      // A little longer and wider than the painted part, and centred on its lower edge, so no two
      // faces fall in the same plane and flicker.
      p.add(render::box({0.11f, 0.02f, len * 1.01f}), at({out * 2.0f, -0.055f, 0}), ps::Trim);
      break;
    case 3:
      p.add(render::box({0.07f, 0.1f, len}), at({out, 0.0f, 0}), ps::Paint);
      // The skirt's outer face is at 0.055 and the strip reaches 0.064, so it stays visible on
      // either side of the car.
      p.add(render::box({0.012f, 0.025f, len * 0.9f}), at({side * 0.058f, 0.01f, 0}), ps::Accent);
      break;
    default: p.add(render::box({0.07f, 0.08f, len}), at({out, -0.01f, 0}), ps::Trim); break;
  }
}

void hood(Parts& p, const Frame& f, int v) {
  // The length from the cabin's front at the belt line to the nose. It is kept to at least 0.3 so
  // that short-nosed bodies still get a usable shape.
  const float len = std::max(0.3f, f.front - f.zBF), w = f.W;
  switch (v) {
    case 1: p.add(render::roundedBox({w * 0.42f, 0.07f, len * 0.72f}, 0.03f), at({0, 0.02f, -len * 0.05f}), ps::Paint); break;
    case 2:
      p.add(render::roundedBox({w * 0.5f, 0.05f, len * 0.7f}, 0.02f), at({0, 0.015f, -len * 0.05f}), ps::Paint);
      for (float x : {-w * 0.14f, w * 0.14f}) p.add(render::box({w * 0.12f, 0.02f, len * 0.3f}), at({x, 0.045f, len * 0.05f}), ps::Trim);
      break;
    case 3: p.add(render::box({w * 0.88f, 0.02f, len * 0.92f}), at({0, 0.005f, 0}), ps::Trim); break;
    default:
      p.add(render::wedge({w * 0.28f, 0.11f, len * 0.5f}), at({0, 0.055f, -len * 0.12f}) * glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(0, 1, 0)), ps::Paint);
      // The wedge is centred at -0.12 len and is half of len long, so its front edge is at 0.13
      // len; this dark panel sits there as the scoop's mouth.
      p.add(render::box({w * 0.18f, 0.075f, 0.02f}), at({0, 0.05f, len * 0.13f}), ps::Trim);
      for (float x : {-w * 0.25f, w * 0.25f}) p.add(render::box({w * 0.06f, 0.006f, len * 0.9f}), at({x, 0.003f, 0}), ps::Accent);
      break;
  }
}

void roof(Parts& p, const Frame& f, int v) {
  // The rack covers 85 percent of the roof's length and 82 percent of its half width, so it stays
  // clear of the roof's edges.
  const float len = std::max(0.5f, f.zRF - f.zRR) * 0.85f, hw = f.roofHalf * 0.82f;
  // The rack is the base for three of the variants. Rails, feet and cross bars overlap in height,
  // so the frame has no gaps.
  auto rack = [&] {
    for (float x : {-hw, hw}) {
      p.add(render::box({0.035f, 0.035f, len}), at({x, 0.06f, 0}), ps::Trim);
      for (float z : {-len * 0.45f, len * 0.45f}) p.add(render::box({0.03f, 0.06f, 0.04f}), at({x, 0.03f, z}), ps::Trim);
    }
    for (float z : {-len * 0.3f, 0.0f, len * 0.3f}) p.add(render::box({hw * 2.0f, 0.025f, 0.04f}), at({0, 0.07f, z}), ps::Chrome);
  };
  switch (v) {
    case 1: rack(); break;
    case 2:
      rack();
      // The box's underside is at 0.08 and the cross bars reach 0.0825, so it rests on them
      // without a visible gap.
      p.add(render::roundedBox({hw * 1.5f, 0.2f, len * 0.75f}, 0.06f), at({0, 0.18f, 0}), ps::Accent);
      break;
    case 3: p.add(render::wedge({hw * 0.8f, 0.1f, len * 0.35f}), at({0, 0.05f, len * 0.2f}), ps::Paint); break;
    default:
      rack();
      p.add(render::box({hw * 1.8f, 0.07f, 0.06f}), at({0, 0.11f, len * 0.45f}), ps::Trim);
      // Four lamps spaced evenly about the middle, at -1.5, -0.5, 0.5 and 1.5 steps. Their backs
      // sit inside the bar, whose face is at +0.03 from the same line.
      for (int i = 0; i < 4; ++i)
        p.add(render::cylinder(0.035f, 0.02f, 10, Axis::Z), at({(static_cast<float>(i) - 1.5f) * hw * 0.45f, 0.11f, len * 0.45f + 0.035f}), ps::Lens);
      break;
  }
}

void exhaust(Parts& p, const Frame& /*f*/, int v) {
  auto pipe = [&](float x, float y, float radius) {
    // The pipe is 0.28 long about z = 0.12, so its tip is 0.02 behind the marker. The table's
    // anchor for "exhaust" names that same point; move both together.
    p.add(render::cylinder(radius, 0.28f, 12, Axis::Z), at({x, y, 0.12f}), ps::Chrome);
    // Thinner but 0.005 longer than the chrome pipe, so its dark end shows at the tip and reads as
    // the opening.
    p.add(render::cylinder(radius * 0.75f, 0.285f, 12, Axis::Z), at({x, y, 0.12f}), ps::Trim);
  };
  switch (v) {
    case 1: pipe(0, 0, 0.045f); break;
    case 2: pipe(-0.055f, 0, 0.04f); pipe(0.055f, 0, 0.04f); break;
    case 3:
      p.add(render::roundedBox({0.16f, 0.075f, 0.28f}, 0.03f), at({0, 0, 0.12f}), ps::Chrome);
      p.add(render::roundedBox({0.13f, 0.05f, 0.285f}, 0.02f), at({0, 0, 0.12f}), ps::Trim);
      break;
    default:
      for (float x : {-0.05f, 0.05f})
        for (float y : {-0.035f, 0.035f}) pipe(x, y, 0.03f);
      break;
  }
}

void policeBar(Parts& p, const Frame& f, int v) {
  const float w = f.roofHalf * (v == 4 ? 1.8f : 1.3f), h = v == 2 ? 0.12f : 0.07f;
  p.add(render::box({w, 0.03f, 0.22f}), at({0, 0.015f, 0}), ps::Trim);
  // The domes replace the segmented lenses, so this variant returns before the loop.
  if (v == 3) {  // two rotating domes
    for (float x : {-w * 0.3f, w * 0.3f}) p.add(render::sphere(0.08f, 4, 10), at({x, 0.07f, 0}), x < 0 ? ps::Accent : ps::Lens);
    return;
  }
  // The count must stay even: colours are chosen by the sign of x, and with an odd count one lens
  // would sit on the middle line.
  const int n = v == 4 ? 6 : 2;
  for (int i = 0; i < n; ++i) {
    const float seg = w / static_cast<float>(n);
    // The centre of segment i. With w = 1.2 and six segments, seg is 0.2 and the centres run from
    // -0.5 to 0.5, three on each side.
    const float x = -w * 0.5f + seg * (static_cast<float>(i) + 0.5f);
    p.add(render::roundedBox({seg * 0.96f, h, 0.18f}, 0.02f), at({x, 0.03f + h * 0.5f, 0}), x < 0 ? ps::Accent : ps::Lens);
  }
}

void mirror(Parts& p, int v, float side) {
  const int sub = v == 3 ? ps::Chrome : v == 1 ? ps::Trim : ps::Paint;
  // The arm starts 0.1 towards the car, which is the direction opposite to side.
  p.beam({-side * 0.1f, -0.04f, 0.02f}, {0, -0.01f, 0.0f}, 0.03f, ps::Trim);  // the arm to the door
  const glm::vec3 size = v == 4 ? glm::vec3(0.13f, 0.07f, 0.07f) : v == 2 ? glm::vec3(0.17f, 0.09f, 0.06f) : glm::vec3(0.16f, 0.1f, 0.07f);
  p.add(render::roundedBox(size, 0.02f), at({side * 0.02f, 0.02f, 0}), sub);
  // The reflecting face is on the rear, -Z, side, centred on the housing's surface so that half
  // its thickness stands out.
  p.add(render::box({size.x * 0.85f, size.y * 0.8f, 0.01f}), at({side * 0.02f, 0.02f, -size.z * 0.5f}), ps::Chrome);
  // Two percent larger than the housing in width and depth, so it shows as a thin stripe all
  // round.
  if (v == 4) p.add(render::box({size.x * 1.02f, 0.012f, size.z * 1.02f}), at({side * 0.02f, 0.045f, 0}), ps::Accent);
}

void grille(Parts& p, const Frame& f, int v) {
  // The height follows the room between bumper and belt line, held between 0.08 and 0.16: a gap of
  // 0.4 gives 0.28 and is cut to 0.16, a gap of 0.22 gives 0.10.
  const float w = f.W * 0.44f, h = std::min(0.16f, std::max(0.08f, f.belt - f.bumperY - 0.12f));
  p.add(render::box({w, h, 0.015f}), at({0, 0, -0.004f}), ps::Trim);
  const int frameSub = v == 3 ? ps::Chrome : v == 4 ? ps::Paint : ps::Trim;
  // The frame bars are longer than the opening by 0.03, so they cover each other's ends at the
  // corners.
  for (float y : {-h * 0.5f, h * 0.5f}) p.add(render::box({w + 0.03f, 0.02f, 0.03f}), at({0, y, 0.006f}), frameSub);
  for (float x : {-w * 0.5f, w * 0.5f}) p.add(render::box({0.02f, h + 0.03f, 0.03f}), at({x, 0, 0.006f}), frameSub);
  if (v == 1 || v == 4) {  // a mesh
    // Starts at 1 and stops before 8 because the frame already covers both edges: seven uprights,
    // then two cross wires by the same rule.
    for (int i = 1; i < 8; ++i) p.add(render::box({0.008f, h, 0.012f}), at({-w * 0.5f + w * static_cast<float>(i) / 8.0f, 0, 0.004f}), v == 4 ? ps::Accent : ps::Chrome);
    for (int i = 1; i < 3; ++i) p.add(render::box({w, 0.008f, 0.012f}), at({0, -h * 0.5f + h * static_cast<float>(i) / 3.0f, 0.004f}), ps::Chrome);
  } else {  // bars across
    for (int i = 1; i < 4; ++i) p.add(render::box({w, 0.014f, 0.016f}), at({0, -h * 0.5f + h * static_cast<float>(i) / 4.0f, 0.006f}), ps::Chrome);
  }
}

void antenna(Parts& p, int v) {
  // Every whip leans back, towards -Z. Any variant other than 1 to 3 gets the twin whips.
  switch (v) {
    case 1: p.beam({0, 0, 0}, {0, 0.5f, -0.12f}, 0.008f, ps::Trim); break;
    case 2: p.add(render::wedge({0.06f, 0.07f, 0.18f}), at({0, 0.035f, 0}) * glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(0, 1, 0)), ps::Paint); break;
    case 3:
      p.add(render::cylinder(0.02f, 0.04f, 8), at({0, 0.02f, 0}), ps::Trim);
      p.beam({0, 0.03f, 0}, {0, 0.65f, -0.2f}, 0.007f, ps::Chrome);
      break;
    default:
      for (float x : {-0.08f, 0.08f}) p.beam({x, 0, 0}, {x, 0.45f, -0.1f}, 0.008f, ps::Trim);
      break;
  }
}

void turnSignal(Parts& p, int v, float side) {
  // Each shape is 0.02 thick and moved outwards by half of that, so its inner face lies on the
  // marker's plane.
  switch (v) {
    case 1: p.add(render::cylinder(0.03f, 0.02f, 10, Axis::X), at({side * 0.01f, 0, 0}), ps::Accent); break;
    case 2: p.add(render::box({0.02f, 0.018f, 0.14f}), at({side * 0.01f, 0, 0}), ps::Accent); break;
    default: p.add(render::roundedBox({0.02f, 0.035f, 0.09f}, 0.006f), at({side * 0.01f, 0, 0}), ps::Trim); break;
  }
}

// A plate stands a little off its marker, clear of the fullest bumper of the catalogue.
constexpr float kPlateOut = 0.03f;

void plate(Parts& p, int v) {
  p.add(render::box({0.52f, 0.12f, 0.008f}), at({0, 0, kPlateOut}), v == 2 ? ps::Trim : ps::Accent);
  // Flush with the plate's left end at -0.26, and 0.003 proud of its face so that it covers the
  // plate there.
  p.add(render::box({0.07f, 0.12f, 0.01f}), at({-0.225f, 0, kPlateOut + 0.002f}), ps::Lens);  // the blue band
  // Fills the space from the marker to the plate, so the plate does not float when seen from the
  // side.
  p.add(render::box({0.3f, 0.06f, kPlateOut}), at({0, 0, kPlateOut * 0.5f}), ps::Trim);       // the bracket
  if (v == 1)
    for (float y : {-0.068f, 0.068f}) p.add(render::box({0.56f, 0.016f, 0.014f}), at({0, y, kPlateOut + 0.002f}), ps::Chrome);
}

void bullBar(Parts& p, const Frame& f, int v) {
  const float w = f.W * (v == 4 ? 0.5f : 0.7f), h = v == 2 ? 0.36f : 0.26f;
  const int sub = v == 3 ? ps::Chrome : ps::Trim;
  const float t = v == 2 ? 0.06f : 0.04f;
  // The posts start 0.1 below the marker, so a bar of height 0.26 tops out at 0.16. The cross bar
  // after them uses the same h - 0.1 and must follow any change.
  for (float x : {-w * 0.5f, w * 0.5f}) p.beam({x, -0.1f, 0.0f}, {x, h - 0.1f, 0.0f}, t, sub);
  p.beam({-w * 0.5f, h - 0.1f, 0}, {w * 0.5f, h - 0.1f, 0}, t, sub);
  p.beam({-w * 0.6f, 0.0f, -0.02f}, {w * 0.6f, 0.0f, -0.02f}, t, sub);
  if (v == 4)
    for (float x : {-w * 0.17f, w * 0.17f}) p.beam({x, -0.1f, 0.01f}, {x, h - 0.1f, 0.01f}, t * 0.8f, sub);
  // Short stays running back from the lower cross bar, so the bar looks fixed to the car.
  for (float x : {-w * 0.35f, w * 0.35f}) p.beam({x, 0.0f, -0.02f}, {x, 0.0f, -0.14f}, 0.03f, ps::Trim);  // the mounts
}

void wipers(Parts& p, const Frame& f, int v) {
  const int sub = v == 2 ? ps::Accent : ps::Trim;
  // Both arms sweep the same way, each 0.3 of the width: from -0.28 to 0.02 and from 0.05 to 0.35.
  // They rise by 0.03 and lean back by 0.06 to follow the windscreen.
  for (float x : {-f.W * 0.28f, f.W * 0.05f}) p.beam({x, 0.0f, 0.0f}, {x + f.W * 0.3f, 0.03f, -0.06f}, 0.018f, sub);
}

void flasher(Parts& p, int v) {
  const int n = v == 2 ? 4 : 2;
  for (int i = 0; i < n; ++i) {
    // Centres the row on the marker: four lamps lie at -0.135, -0.045, 0.045 and 0.135. An even
    // count splits the two colours equally.
    const float x = (static_cast<float>(i) - (static_cast<float>(n) - 1) * 0.5f) * 0.09f;
    p.add(render::roundedBox({0.07f, 0.035f, 0.02f}, 0.006f), at({x, 0, 0.01f}), x < 0 ? ps::Accent : ps::Lens);
  }
}

// [SECTION] inside

void seat(Parts& p, int v, float width) {
  const int sub = v == 2 ? ps::Accent : ps::Trim;
  p.add(render::roundedBox({width, 0.12f, 0.5f}, 0.03f), at({0, 0.06f, 0}), sub);
  // A negative turn about X tips the top towards -Z, so the backrest reclines; the bolsters use
  // the same angle to stay in line with it.
  p.add(render::roundedBox({width, 0.62f, 0.12f}, 0.03f), at({0, 0.4f, -0.24f}) * rotX(-12.0f), sub);
  if (v == 2)  // bolsters of a bucket seat
    for (float x : {-width * 0.5f, width * 0.5f}) p.add(render::box({0.05f, 0.5f, 0.1f}), at({x, 0.42f, -0.2f}) * rotX(-12.0f), ps::Trim);
  // Its top is at 0.135 against the cushion's 0.12, so the panel shows above the cushion.
  p.add(render::box({width * 0.8f, 0.02f, 0.45f}), at({0, 0.125f, 0.01f}), v == 1 ? ps::Accent : ps::Trim);
}

void steering(Parts& p, int v) {
  const float r = v == 2 ? 0.15f : 0.17f;
  const int n = 10;
  for (int i = 0; i < n; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / n, a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / n;
    // Each step is 36 degrees, so steps 6 to 8 are the arc from 216 to 324 degrees at the bottom.
    // The straight bar after the loop joins exactly these two angles; change them together.
    if (v == 2 && i >= 6 && i < 9) continue;  // the flat bottom of a racing wheel
    p.beam({r * std::cos(a0), r * std::sin(a0), 0}, {r * std::cos(a1), r * std::sin(a1), 0}, 0.03f, ps::Trim);
  }
  if (v == 2) p.beam({r * std::cos(glm::radians(216.0f)), r * std::sin(glm::radians(216.0f)), 0}, {r * std::cos(glm::radians(324.0f)), r * std::sin(glm::radians(324.0f)), 0}, 0.03f, ps::Trim);
  for (float a : {0.0f, 180.0f, 270.0f}) p.beam({0, 0, 0}, {r * std::cos(glm::radians(a)), r * std::sin(glm::radians(a)), 0}, 0.025f, ps::Chrome);
  p.add(render::cylinder(0.045f, 0.04f, 10, Axis::Z), glm::mat4(1.0f), ps::Accent);
}

void gauges(Parts& p, int v) {
  const int n = v == 2 ? 3 : 1;
  for (int i = 0; i < n; ++i) {
    // Centres the pods on the marker: one at 0, or three at -0.08, 0 and 0.08.
    const float x = (static_cast<float>(i) - (static_cast<float>(n) - 1) * 0.5f) * 0.08f;
    p.add(render::cylinder(0.035f, 0.05f, 12, Axis::Z), at({x, 0.03f, 0}) * rotX(-15.0f), ps::Trim);
    // Narrower but slightly longer than the pod and nudged forward, so the coloured face shows
    // inside a dark rim.
    p.add(render::cylinder(0.028f, 0.052f, 12, Axis::Z), at({x, 0.03f, 0.001f}) * rotX(-15.0f), ps::Accent);
  }
}

void doll(Parts& p, int v) {
  p.add(render::sphere(0.045f, 5, 10), at({0, 0.05f, 0}), ps::Accent);
  // The centres are 0.04 apart with a radius of 0.045, so the two balls merge into one wider
  // shape.
  if (v == 2) p.add(render::sphere(0.045f, 5, 10), at({0.04f, 0.05f, 0}), ps::Accent);
  p.add(render::cylinder(0.02f, 0.01f, 8), at({0, 0.005f, 0}), ps::Trim);
}

void speakers(Parts& p, const Frame& f, int v) {
  if (v == 1) {
    for (float x : {-0.3f, 0.3f}) {
      p.add(render::box({0.2f, 0.1f, 0.16f}), at({x, 0.05f, 0}), ps::Trim);
      p.add(render::cylinder(0.065f, 0.02f, 12), at({x, 0.105f, 0}), ps::Chrome);
    }
  } else {
    p.add(render::box({f.W * 0.55f, 0.14f, 0.22f}), at({0, 0.07f, 0}), ps::Trim);
    // The cones straddle the box's top at 0.14, half sunk and half showing.
    for (float x : {-0.2f, 0.0f, 0.2f}) p.add(render::cylinder(0.08f, 0.02f, 12), at({x, 0.145f, 0}), ps::Accent);
  }
}

void gearKnob(Parts& p, int v) {
  p.add(render::cylinder(0.008f, 0.08f, 6), at({0, 0.04f, 0}), ps::Chrome);
  // The knob's lower part overlaps the stick, which ends at 0.08, so both knob shapes sit on it
  // without a gap.
  p.add(v == 2 ? render::roundedBox({0.05f, 0.06f, 0.05f}, 0.012f) : render::sphere(0.03f, 4, 8), at({0, 0.09f, 0}), v == 2 ? ps::Accent : ps::Chrome);
}

void hanging(Parts& p) {
  // Only the cord is drawn, whatever the variant. It ends at -0.12, and the table's anchor at
  // -0.14 gives the point just below it for whatever hangs there.
  p.beam({0, 0, 0}, {0, -0.12f, 0}, 0.004f, ps::Trim);
}

void stereo(Parts& p, int v) {
  p.add(render::box({0.19f, 0.06f, 0.02f}), at({0, 0, 0.01f}), ps::Trim);
  // The screen's face is at 0.0245, in front of the case at 0.02; variant 2 only widens it.
  p.add(render::box({v == 2 ? 0.16f : 0.09f, 0.04f, 0.005f}), at({0, 0, 0.022f}), ps::Accent);
}

void sunVisor(Parts& p, int v) {
  p.add(render::roundedBox({0.45f, 0.012f, 0.17f}, 0.004f), at({0, -0.01f, 0}), v == 2 ? ps::Accent : ps::Trim);
}

void lightWire(Parts& p, const Frame& f, int v) {
  // The only shape here that uses the Wire submesh, which keeps the strip apart from trim and
  // accent parts.
  p.add(render::box({f.W * (v == 2 ? 0.7f : 0.55f), v == 2 ? 0.014f : 0.008f, 0.01f}), glm::mat4(1.0f), ps::Wire);
}

void ornament(Parts& p, int v) {
  if (v == 1) {
    p.add(render::cylinder(0.025f, 0.05f, 8), at({0, 0.025f, 0}), ps::Chrome);
    p.add(render::sphere(0.035f, 4, 8), at({0, 0.07f, 0}), ps::Accent);
  } else if (v == 2) {
    p.add(render::box({0.05f, 0.05f, 0.05f}), at({0, 0.025f, 0}), ps::Accent);
  } else {
    p.add(render::box({0.12f, 0.05f, 0.07f}), at({0, 0.025f, 0}), ps::Accent);
  }
}

void pedals(Parts& p, int v) {
  // All three pads tilt by 20 degrees about their own centres, since the turn is applied before
  // the move.
  for (float x : {-0.09f, 0.0f, 0.1f}) p.add(render::box({v == 2 ? 0.05f : 0.07f, 0.09f, 0.012f}), at({x, 0, 0}) * rotX(-20.0f), v == 2 ? ps::Accent : ps::Chrome);
}

void speedDial(Parts& p, int v) {
  const float r = 0.075f;
  for (int i = 0; i < 12; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / 12.0f, a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / 12.0f;
    // Draws only a ring of twelve straight pieces, 30 degrees each, and leaves the middle open for
    // the dial behind it.
    p.beam({r * std::cos(a0), r * std::sin(a0), 0}, {r * std::cos(a1), r * std::sin(a1), 0}, 0.012f, v == 2 ? ps::Accent : ps::Chrome);
  }
}

void rearViewMirror(Parts& p, int v) {
  const float w = v == 1 ? 0.3f : 0.22f;
  p.add(render::roundedBox({w, 0.065f, 0.025f}, 0.01f), glm::mat4(1.0f), ps::Trim);
  // The glass is on the -Z face, towards the people in the car; the extra box of variant 2 is on
  // the far side.
  p.add(render::box({w * 0.92f, 0.052f, 0.004f}), at({0, 0, -0.014f}), ps::Chrome);
  if (v == 2) p.add(render::box({0.05f, 0.04f, 0.04f}), at({w * 0.3f, 0, 0.03f}), ps::Trim);
}

void trunkSpeakers(Parts& p, int v) {
  const int n = v == 2 ? 2 : 1;
  for (int i = 0; i < n; ++i) {
    // Two boxes stand at -0.18 and 0.18; each is 0.34 wide, so 0.02 stays free between them.
    const float x = (static_cast<float>(i) - (static_cast<float>(n) - 1) * 0.5f) * 0.36f;
    p.add(render::box({0.34f, 0.3f, 0.28f}), at({x, 0.15f, 0}), ps::Trim);
    // The cones are on the -Z side, facing the tail. The smaller one after it reaches 0.0075
    // further out, so it is not hidden.
    p.add(render::cylinder(0.12f, 0.02f, 14, Axis::Z), at({x, 0.15f, -0.145f}), ps::Chrome);
    p.add(render::cylinder(0.05f, 0.025f, 10, Axis::Z), at({x, 0.15f, -0.15f}), ps::Accent);
  }
}

}  // namespace

namespace {

// One part shape of the table below: what it makes of a variant at a marker, where its working
// point is, and its own colour. The catalogue names a slot's shape (its "shape").
struct Shape {
  // The key that shapeNamed compares, exactly and with case; a renamed entry is simply no longer
  // found.
  std::string_view name;
  // A plain function pointer, so the lambdas in the table must not capture anything. Each one
  // passes on just the arguments its shape needs.
  void (*make)(Parts& p, const Frame& f, int v, std::string_view mount);
  bool drawsStock = false;                     // variant 0 is drawn too (the car model has none of its own)
  glm::vec3 anchor{0, 0, 0};                   // the working point, in the marker's frame
  glm::vec4 (*accent)(int v) = nullptr;        // nullptr: the shared palette
};

glm::vec4 paletteAccent(int v) {
  static const glm::vec4 palette[] = {{0.9f, 0.15f, 0.1f, 1}, {1.0f, 0.7f, 0.1f, 1}, {0.15f, 0.5f, 1.0f, 1}, {0.1f, 0.8f, 0.4f, 1}, {0.8f, 0.2f, 0.9f, 1}};
  // Negative variants use the first colour and larger ones wrap round: variant 7 gets entry 2, the
  // blue.
  return palette[static_cast<std::size_t>(std::max(0, v)) % 5];
}
glm::vec4 lampAccent(int v) { return v == 3 ? glm::vec4(0.05f, 0.05f, 0.06f, 0.55f) : glm::vec4(0.2f, 0.6f, 1.0f, 1); }
glm::vec4 blueAccent(int) { return {0.1f, 0.25f, 1.0f, 1}; }  // the blue half; the lens half is red

// Fields left out of a row take their defaults: no stock shape, anchor at the marker, shared
// palette. Some rows cap the variant, so spoiler 9 is drawn as 5; others rely on the shape's own
// fallback case.
const Shape kShapes[] = {
    {"rim", [](Parts& p, const Frame& f, int v, std::string_view) { rim(p, f, v); }, true, {0, 0, 0},
     [](int v) { return v == 4 ? glm::vec4(0.85f, 0.62f, 0.18f, 1) : glm::vec4(0.8f, 0.8f, 0.82f, 1); }},
    {"tyre", [](Parts& p, const Frame& f, int v, std::string_view) { tyre(p, f, v); }, true, {0, 0, 0},
     [](int v) { return v == 2 ? glm::vec4(0.92f, 0.92f, 0.9f, 1) : glm::vec4(0.85f, 0.1f, 0.08f, 1); }},
    // the stock plate too: the car model has none of its own; the anchor is the plate's face, where its text goes
    {"plate", [](Parts& p, const Frame&, int v, std::string_view) { plate(p, v); }, true, {0, 0, kPlateOut + 0.006f},
     [](int) { return glm::vec4(0.95f, 0.95f, 0.93f, 1); }},
    {"spoiler", [](Parts& p, const Frame& f, int v, std::string_view) { spoiler(p, f, std::min(v, 5)); }},
    {"headlamp", [](Parts& p, const Frame& f, int v, std::string_view) { lamp(p, f, v, true); }, false, {0, 0, 0.03f}, lampAccent},
    {"rearLamp", [](Parts& p, const Frame& f, int v, std::string_view) { lamp(p, f, v, false); }, false, {0, 0, 0.03f}, lampAccent},
    {"frontBumper", [](Parts& p, const Frame& f, int v, std::string_view) { bumper(p, f, v, 1.0f); }},
    {"rearBumper", [](Parts& p, const Frame& f, int v, std::string_view) { bumper(p, f, v, -1.0f); }},
    {"skirt", [](Parts& p, const Frame& f, int v, std::string_view m) { skirt(p, f, v, sideOf(m)); }},
    {"hoodScoop", [](Parts& p, const Frame& f, int v, std::string_view) { hood(p, f, v); }},
    {"roofRack", [](Parts& p, const Frame& f, int v, std::string_view) { roof(p, f, v); }, false, {0, 0, 0},
     [](int) { return glm::vec4(0.1f, 0.1f, 0.12f, 1); }},
    {"exhaust", [](Parts& p, const Frame& f, int v, std::string_view) { exhaust(p, f, v); }, false, {0, 0, -0.02f}},
    {"policeBar", [](Parts& p, const Frame& f, int v, std::string_view) { policeBar(p, f, std::min(v, 4)); }, false, {0, 0, 0}, blueAccent},
    {"mirror", [](Parts& p, const Frame&, int v, std::string_view m) { mirror(p, std::min(v, 4), sideOf(m)); }},
    {"grille", [](Parts& p, const Frame& f, int v, std::string_view) { grille(p, f, std::min(v, 4)); }},
    {"antenna", [](Parts& p, const Frame&, int v, std::string_view) { antenna(p, v); }},
    {"turnSignal", [](Parts& p, const Frame&, int v, std::string_view m) { turnSignal(p, v, sideOf(m)); }, false, {0, 0, 0},
     [](int) { return glm::vec4(1.0f, 0.55f, 0.05f, 1); }},
    {"bullBar", [](Parts& p, const Frame& f, int v, std::string_view) { bullBar(p, f, std::min(v, 4)); }},
    {"wipers", [](Parts& p, const Frame& f, int v, std::string_view) { wipers(p, f, v); }},
    {"flasher", [](Parts& p, const Frame&, int v, std::string_view) { flasher(p, v); }, false, {0, 0, 0.03f}, blueAccent},
    {"steeringWheel", [](Parts& p, const Frame&, int v, std::string_view) { steering(p, v); }},
    {"frontSeat", [](Parts& p, const Frame&, int v, std::string_view) { seat(p, v, 0.5f); }},
    {"rearSeat", [](Parts& p, const Frame& f, int v, std::string_view) { seat(p, v, f.W * 0.72f); }},
    {"gauges", [](Parts& p, const Frame&, int v, std::string_view) { gauges(p, v); }},
    {"doll", [](Parts& p, const Frame&, int v, std::string_view) { doll(p, v); }, false, {0, 0, 0},
     [](int v) { return v == 2 ? glm::vec4(0.9f, 0.1f, 0.2f, 1) : glm::vec4(1.0f, 0.82f, 0.1f, 1); }},
    {"speakers", [](Parts& p, const Frame& f, int v, std::string_view) { speakers(p, f, v); }},
    {"gearKnob", [](Parts& p, const Frame&, int v, std::string_view) { gearKnob(p, v); }},
    {"hanging", [](Parts& p, const Frame&, int, std::string_view) { hanging(p); }, false, {0, -0.14f, 0}},
    {"stereo", [](Parts& p, const Frame&, int v, std::string_view) { stereo(p, v); }},
    {"sunVisor", [](Parts& p, const Frame&, int v, std::string_view) { sunVisor(p, v); }},
    {"lightWire", [](Parts& p, const Frame& f, int v, std::string_view) { lightWire(p, f, v); }},
    {"ornament", [](Parts& p, const Frame&, int v, std::string_view) { ornament(p, v); }, false, {0, 0, 0},
     [](int v) { return v == 1 ? glm::vec4(0.2f, 0.7f, 0.3f, 1) : v == 2 ? glm::vec4(0.9f, 0.3f, 0.1f, 1) : glm::vec4(0.9f, 0.9f, 0.95f, 1); }},
    {"pedals", [](Parts& p, const Frame&, int v, std::string_view) { pedals(p, v); }},
    {"speedDial", [](Parts& p, const Frame&, int v, std::string_view) { speedDial(p, v); }},
    {"rearViewMirror", [](Parts& p, const Frame&, int v, std::string_view) { rearViewMirror(p, v); }},
    {"trunkSpeakers", [](Parts& p, const Frame&, int v, std::string_view) { trunkSpeakers(p, v); }},
};

const Shape* shapeNamed(std::string_view name) {
  for (const Shape& s : kShapes)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace

bool hasPartShape(std::string_view shape) { return shapeNamed(shape) != nullptr; }

// Builds one catalogue part for this car: looks up the shape, measures the car, lets the shape
// fill a collector and merges the result. An unknown shape gives an empty mesh, and mount matters
// only to the shapes that differ from left to right.
render::MeshData partMesh(std::string_view shape, int variant, const content::CarInfo& car, std::string_view mount) {
  const Shape* s = shapeNamed(shape);
  const int v = std::max(0, variant);
  // Variant 0 means the stock part. "rim" 0 is drawn because its row says so, "spoiler" 0 comes
  // back empty, and a negative variant counts as 0.
  if (!s || (v == 0 && !s->drawsStock)) return {};  // the car's own model shows the stock part
  Parts p;
  // The Frame is a temporary that refers to car; it lives until make returns, so a shape must not
  // keep it.
  s->make(p, frameOf(car), v, mount);
  if (p.list.empty()) return {};
  // Merging has to happen while p is alive, since its list points at meshes that p owns.
  return p.bake();
}

glm::vec3 partAnchor(std::string_view shape) {
  const Shape* s = shapeNamed(shape);
  // An unknown shape gives the marker's own origin, the same as a row with no anchor.
  return s ? s->anchor : glm::vec3(0.0f);
}

glm::vec4 partAccent(std::string_view shape, int variant) {
  const Shape* s = shapeNamed(shape);
  // The variant goes in as given, without partMesh's lower limit; paletteAccent applies its own.
  // An unknown shape gets a palette colour too.
  return s && s->accent ? s->accent(variant) : paletteAccent(variant);
}

}  // namespace kb::cars
