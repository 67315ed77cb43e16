// The car's shapes put together, and the mount markers placed on them. The parts are made in
// CarBody.cpp (outside) and CarCabin.cpp (inside and trunk) from the pieces of CarShapes.h.
#include "models/cars/CarGeometry.h"

#include "content/Catalogue.h"
#include "models/cars/CarShapes.h"

namespace kb::cars {
namespace {

using namespace shapes;

// [SECTION] mount markers

const Quat kNone{1, 0, 0, 0};
// A half turn about the Y axis, which makes a marker's +Z point out of the back of the car, since
// the front lies towards +Z.
const Quat kBack = glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0));

// Outside the car: lamps, bumpers, sides, roof and the pieces the workshop bolts on.
void outsideMounts(CarGeometry& g, const Frame& f, const Vec3& trunkBand) {
  auto& m = g.mounts;
  const float belt = f.belt, front = f.front, rear = f.rear, hw = f.hw, roofTop = f.H + 0.01f;
  const float cabinMid = (f.zRR + f.zRF) * 0.5f;
  m["HoodPos"] = {{0, belt + 0.01f, (f.zBF + front) * 0.5f}, kNone};
  m["RoofPos"] = {{0, roofTop, cabinMid}, kNone};
  m["PoliceLightPos"] = {{0, roofTop, cabinMid + 0.1f}, kNone};
  // The four lamp markers copy positions already stored in g, so the steps that fill them have to
  // run before this function.
  m["FLightPos (L)"] = {g.headLightL, kNone};
  m["FLightPos (R)"] = {g.headLightR, kNone};
  m["BLightPos (L)"] = {g.backLightL, kBack};
  m["BLightPos (R)"] = {g.backLightR, kBack};
  m["FBumpPos"] = {{0, f.bumperY, front - 0.06f}, kNone};
  m["BBumpPos"] = {{0, f.bumperY, rear + 0.06f}, kNone};
  m["SidePos (L)"] = {{-hw, f.bottom + 0.04f, 0}, kNone};
  m["SidePos (R)"] = {{hw, f.bottom + 0.04f, 0}, kNone};
  m["ExhaustPos"] = {f.exhaustTip, kNone};
  // With a tailgate the spoiler goes at the rear edge of the roof; otherwise it stands at belt
  // height, 0.2 ahead of the rear end.
  m["SpoilerPos"] = {f.st.tailgate ? Vec3(0, roofTop, f.zRR + 0.05f) : Vec3(0, belt + 0.03f, rear + 0.2f), kNone};
  m["GrillPos"] = {{0, f.grilleY, front + 0.01f}, kNone};
  m["MirrorPos (L)"] = {{-hw - 0.1f, belt + 0.1f, f.mirrorZ}, kNone};
  m["MirrorPos (R)"] = {{hw + 0.1f, belt + 0.1f, f.mirrorZ}, kNone};
  m["BandPos"] = {{0, belt + 0.02f, f.zBR + 0.15f}, kNone};
  m["TrunkBandPos"] = {trunkBand, kNone};
  m["RahnamaPos (L)"] = {{-hw - 0.005f, belt - 0.12f, f.car.wheelbase * 0.5f + f.r * 1.3f}, kNone};
  m["RahnamaPos (R)"] = {{hw + 0.005f, belt - 0.12f, f.car.wheelbase * 0.5f + f.r * 1.3f}, kNone};
  m["AntenBakPos"] = {{f.roofHalf - 0.12f, roofTop, f.zRR + 0.12f}, kNone};
  m["PlatePos Front"] = {{0, f.bumperY + 0.02f, front + 0.06f}, kNone};
  m["PlatePos Rear"] = {{0, f.st.van ? belt - 0.2f : f.bumperY + 0.17f, rear - 0.05f}, kBack};
  m["FlasherPos"] = {{0, f.grilleY, front + 0.02f}, kNone};
  m["ZarbgirPos"] = {{0, f.bumperY, front + 0.1f}, kNone};
  m["WiperPos"] = {{0, belt + 0.02f, f.zBF + 0.04f}, kNone};
  m["StickerPos"] = {{0, (belt + f.bottom) * 0.5f, 0}, kNone};
  // trunk() puts a pickup's bed floor at bottom + 0.32, so the content rests 0.04 above it. The
  // key must exist for every car: mountMarkers() in CarBuilder.cpp uses the lookup result
  // unchecked.
  m["ContentPos"] = {f.st.pickup ? Vec3(0, f.bottom + 0.36f, (f.zBR + rear) * 0.5f) : Vec3(0, roofTop + 0.02f, cabinMid), kNone};
}

// Inside the cabin: the dashboard's pieces, the seats, the mirror and sun visor, the controls.
void cabinMounts(CarGeometry& g, const Frame& f, const Cabin& c) {
  auto& m = g.mounts;
  const float belt = f.belt, zBF = f.zBF, roofY = f.roofY, zRF = f.zRF;
  m["GagesPos"] = {{f.W * 0.05f, belt + 0.15f, zBF - 0.38f}, kNone};
  // The same -20 degree tilt that dashboard() gives the steering wheel; change both together, or a
  // fitted wheel leans differently from the column it sits on.
  m["SteeringPos"] = {c.wheelCentre, glm::quat_cast(glm::mat3(rotX(-20.0f)))};
  m["M_MirrorPos"] = {{0, roofY - 0.1f, zRF - 0.22f}, kNone};
  m["EmojiPos"] = {{0, belt + 0.15f, zBF - 0.33f}, kNone};
  m["DecorativePos"] = {{f.W * 0.18f, belt + 0.15f, zBF - 0.3f}, kNone};
  // gauges() reads this marker and KillometrPos with at(), which throws if the name is missing,
  // and measures the driver's eyes from this one.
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

CarGeometry makeCarGeometry(const content::CarInfo& car) {
  const Frame f = frameOf(car);
  const Cabin cabin = cabinOf(f);
  CarGeometry g;
  g.body = bodyMesh(f);
  glass(g, f);
  lamps(g, f);
  wheels(g, f);
  interiors(g, f, cabin);
  // The speaker box and the TrunkBandPos marker share this one point, so they stay together
  // whichever lid style trunk() chooses.
  const Vec3 trunkBand = trunk(g, f);
  g.trunkSpace = trunkSpace(trunkBand);
  const auto& wf = car.figures.wheels.empty() ? vehicle::WheelFigures{} : car.figures.wheels.front();
  // Solves for the hull height that puts the first wheel's centre one radius above y = 0. With
  // radius 0.3, mount.y -0.2, suspension 0.2 and target 0.5 it gives 0.3 + 0.2 + 0.1 = 0.6.
  g.hullCentre = {0, f.r - wf.mount.y + wf.suspensionDistance * (1.0f - wf.targetPosition), 0};
  outsideMounts(g, f, trunkBand);
  cabinMounts(g, f, cabin);
  // Comes last because catalogue places are measured from the markers set above.
  placeCatalogueMounts(g, content::builtinCatalogue());
  return g;
}

void placeCatalogueMounts(CarGeometry& g, const content::Catalogue& catalogue) {
  for (const content::CatalogueSlot& slot : catalogue.slots)
    for (const auto& [name, place] : slot.places) {
      const auto near = g.mounts.find(place.near);
      // A marker that already exists keeps its pose, and a place whose neighbour is unknown is
      // skipped silently. There is a single pass, so a place may lean on one added earlier in the
      // catalogue but not on a later one.
      if (g.mounts.contains(name) || near == g.mounts.end()) continue;
      const Pose from = near->second;
      // The offset is in the neighbour's own frame: beside a marker turned by kBack, {0.1, 0, 0.2}
      // moves the new one by {-0.1, 0, -0.2} in the car.
      g.mounts[name] = {from.position + from.rotation * Vec3(place.offset[0], place.offset[1], place.offset[2]), from.rotation};
    }
}

}  // namespace kb::cars
