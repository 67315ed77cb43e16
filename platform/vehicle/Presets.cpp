/*
 * Builds the table of ready-made vehicles. Each row gives a few body and engine figures; make()
 * derives the springs, dampers, brakes, wheel mounts and lamps from them, and buildAll() then
 * adjusts some rows by index. The table is built on the first call of presets() and shared from
 * then on.
 */
#include "platform/vehicle/Presets.h"

#include <cmath>

namespace kb::vehicle {
namespace {

struct Build {
  const char* name;
  float mass, length, width, height, wheelbase, track, radius;
  float torque, maxSpeed, maxRpm;
  Drivetrain drivetrain;
  float travel = 0.2f;
  float rearGrip = 1.0f;
  float extraAxle = 0.0f;  // m behind the rear axle; 0: none
};

Preset make(const Build& b) {
  VehicleFigures s;
  s.mass = b.mass;
  s.dimensions = {b.width, b.height, b.length};
  s.centerOfMass = {0.0f, -0.18f * b.height, 0.0f};
  s.maxEngineTorque = b.torque;
  s.maxSpeed = b.maxSpeed;
  s.maxEngineRPM = b.maxRpm;
  s.drivetrain = b.drivetrain;
  s.rearGrip = b.rearGrip;
  // The limits are exclusive: 2000 kg gives 75 litres, 3200 kg gives 90.
  s.fuelCapacity = b.mass > 2500 ? 90.0f : b.mass > 1800 ? 75.0f : 55.0f;
  s.brakeTorque = 3.0f * b.mass * b.radius;  // about 1.2 g at the discs: more than the grip, ABS keeps it at the limit
  const int wheels = b.extraAxle > 0.0f ? 6 : 4;
  // About 1.9 Hz of ride and a third of critical damping: firm enough to corner flat, soft enough not to skip.
  const float corner = b.mass / static_cast<float>(wheels);
  // Stiffness is mass times angular frequency squared: the sedan's 350 kg per wheel gives about
  // 49.9 kN/m.
  const float spring = corner * std::pow(2.0f * 3.14159f * 1.9f, 2.0f);
  // Twice the root of stiffness times mass is critical damping; 0.35 of it gives the sedan about
  // 2925 N·s/m.
  const float damper = 0.35f * 2.0f * std::sqrt(spring * corner);
  const float mountY = -0.275f * b.height + 0.5f * b.radius;
  auto wheel = [&](float x, float z, bool front) {
    WheelFigures w;
    w.mount = {x, mountY, z};
    w.front = front;
    w.radius = b.radius;
    w.suspensionDistance = b.travel;
    w.spring = spring;
    w.damper = damper;
    w.targetPosition = 0.5f;
    // Grows with the square of the radius from 1.2 at 0.33 m; the van's 0.36 m gives about 1.43.
    w.inertia = 1.2f * (b.radius / 0.33f) * (b.radius / 0.33f);
    return w;
  };
  const float half = b.track * 0.5f;
  // Forward is -z, so the front axle has the negative z: the sedan's axles are at -1.35 and 1.35
  // m.
  const float frontZ = -b.wheelbase * 0.5f, rearZ = b.wheelbase * 0.5f;
  s.wheels = {wheel(-half, frontZ, true), wheel(half, frontZ, true), wheel(-half, rearZ, false), wheel(half, rearZ, false)};
  if (wheels == 6) {
    // The van's third axle lies at 1.95 + 1.2 = 3.15 m, just inside its tail at 3.25 m.
    s.wheels.push_back(wheel(-half, rearZ + b.extraAxle, false));
    s.wheels.push_back(wheel(half, rearZ + b.extraAxle, false));
  }
  const float nose = -b.length * 0.5f, lampY = 0.05f * b.height;
  s.lamps = {
      {LampKind::Headlight, {1, 1, 1, 1}, {-half * 0.8f, lampY, nose}},
      {LampKind::Headlight, {1, 1, 1, 1}, {half * 0.8f, lampY, nose}},
      {LampKind::ParkLight, {1, 0.95f, 0.85f, 1}, {-half * 0.9f, lampY, nose}},
      {LampKind::ParkLight, {1, 0.95f, 0.85f, 1}, {half * 0.9f, lampY, nose}},
      {LampKind::HighBeamHeadlight, {1, 1, 1, 1}, {-half * 0.6f, lampY, nose}},
      {LampKind::HighBeamHeadlight, {1, 1, 1, 1}, {half * 0.6f, lampY, nose}},
      {LampKind::Daylight, {0.9f, 0.95f, 1, 1}, {-half * 0.7f, lampY - 0.1f, nose}},
      {LampKind::Daylight, {0.9f, 0.95f, 1, 1}, {half * 0.7f, lampY - 0.1f, nose}},
  };
  Preset p;
  p.name = b.name;
  p.figures = std::move(s);
  p.mass = b.mass;
  p.length = b.length;
  p.width = b.width;
  p.height = b.height;
  p.wheelbase = b.wheelbase;
  p.track = b.track;
  return p;
}

std::vector<Preset> buildAll() {
  std::vector<Preset> all;
  //            name        mass  len   wid   hgt   wb    track rad   torque vmax  rpm   drive
  all.push_back(make({"hatchback", 1100, 3.9f, 1.70f, 1.45f, 2.45f, 1.48f, 0.30f, 190, 180, 6500, Drivetrain::FWD}));
  all.push_back(make({"sedan", 1400, 4.6f, 1.80f, 1.45f, 2.70f, 1.55f, 0.32f, 300, 210, 6800, Drivetrain::RWD}));
  // Rows are filled by position, so the default travel of 0.2 is repeated here only to reach the
  // rear grip.
  all.push_back(make({"muscle", 1650, 4.8f, 1.90f, 1.35f, 2.80f, 1.60f, 0.34f, 560, 250, 6000, Drivetrain::RWD, 0.2f, 0.95f}));
  all.push_back(make({"coupe", 1350, 4.4f, 1.85f, 1.30f, 2.55f, 1.58f, 0.33f, 420, 270, 7500, Drivetrain::RWD}));
  all.push_back(make({"supercar", 1500, 4.5f, 2.00f, 1.15f, 2.70f, 1.68f, 0.35f, 700, 330, 8500, Drivetrain::AWD, 0.15f}));
  all.push_back(make({"pickup", 2000, 5.3f, 1.95f, 1.80f, 3.20f, 1.65f, 0.38f, 450, 180, 5500, Drivetrain::RWD, 0.3f}));
  all.push_back(make({"suv", 2100, 4.8f, 1.95f, 1.75f, 2.85f, 1.65f, 0.37f, 420, 200, 6000, Drivetrain::AWD, 0.28f}));
  all.push_back(make({"van", 3200, 6.5f, 2.05f, 2.40f, 3.90f, 1.70f, 0.36f, 400, 140, 5000, Drivetrain::RWD, 0.25f, 1.0f, 1.2f}));
  all[4].figures.drivetrain = Drivetrain::AWD;
  // Index 6 is the suv row, so reordering the rows above would move this change to another
  // vehicle.
  all[6].figures.drivetrain = Drivetrain::BIASED;  // the SUV sends most of its torque rearwards
  all[6].figures.biasedFrontShare = 0.35f;
  return all;
}

}  // namespace

const std::vector<Preset>& presets() {
  // Never resized after it is built, so pointers from findPreset() stay valid until the program
  // exits.
  static const std::vector<Preset> all = buildAll();
  return all;
}

const Preset* findPreset(const std::string& name) {
  for (const auto& p : presets())
    if (p.name == name) return &p;
  return nullptr;
}

// Relies on a row named sedan: the pointer is used without a null test.
const VehicleFigures& midCar() { return findPreset("sedan")->figures; }

}  // namespace kb::vehicle
