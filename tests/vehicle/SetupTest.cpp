// The set-up operations the garage and the set-up persistence call: limits, clamps and axle pairs.

#include <gtest/gtest.h>

#include "tests/vehicle/DriveRig.h"

namespace kb::vehicle {
namespace {

using testing::DriveRig;

// Calls the set-up setters of a VehicleModel and reads the stored result back through figures(),
// with tables of inputs and expected values for the limits. The setters act at once, so only the
// ride height test steps the world. Wheels 0 to 3 are the two axles in pairs; the van adds 4 and
// 5, which follow the rear. Its preset figures also serve as the reference for values that must
// not change.
const VehicleFigures& van() { return findPreset("van")->figures; }

TEST(Setup, FiguresAreClampedToTheirRanges) {
  // Pairs a setter with the field it should write, so one loop covers them all and a setter that
  // writes to the wrong field fails.
  struct Case {
    const char* what;
    void (VehicleModel::*set)(float);
    float VehicleFigures::*field;
    float in, out;
  };
  // Speed is held to 10..400, torque to 50..50000 and brake to 0..50000. The last three rows send
  // ordinary values that must arrive unchanged; note that the clutch threshold is stored in
  // clutchInertia.
  const Case cases[] = {
      {"speed above", &VehicleModel::setMaximumSpeed, &VehicleFigures::maxSpeed, 500.0f, 400.0f},
      {"speed below", &VehicleModel::setMaximumSpeed, &VehicleFigures::maxSpeed, 5.0f, 10.0f},
      {"speed inside", &VehicleModel::setMaximumSpeed, &VehicleFigures::maxSpeed, 255.0f, 255.0f},
      {"torque below", &VehicleModel::setMaximumTorque, &VehicleFigures::maxEngineTorque, 20.0f, 50.0f},
      {"torque above", &VehicleModel::setMaximumTorque, &VehicleFigures::maxEngineTorque, 60000.0f, 50000.0f},
      {"brake below", &VehicleModel::setMaximumBrake, &VehicleFigures::brakeTorque, -5.0f, 0.0f},
      {"brake above", &VehicleModel::setMaximumBrake, &VehicleFigures::brakeTorque, 60000.0f, 50000.0f},
      {"shift point", &VehicleModel::setGearShiftingThreshold, &VehicleFigures::gearShiftingThreshold, 0.7f, 0.7f},
      {"clutch", &VehicleModel::setClutchThreshold, &VehicleFigures::clutchInertia, 0.4f, 0.4f},
      {"engine inertia", &VehicleModel::setEngineInertia, &VehicleFigures::engineInertia, 0.3f, 0.3f},
  };
  DriveRig rig;
  for (const Case& c : cases) {
    (rig.car.get()->*c.set)(c.in);
    EXPECT_FLOAT_EQ(rig.car->figures().*c.field, c.out) << c.what;
  }
}

// One wheel's suspension distance: the garage's +/- 0.1 steps at the ends of the range.
TEST(Setup, PerWheelDistanceLimits) {
  struct Case {
    int wheel;
    float from, step, expected;
  };
  // Not a plain clamp: a value that reaches 1 falls back to 0.8, and the lower fallback differs
  // between the axles.
  const Case cases[] = {
      {FL, 0.95f, +0.1f, 0.8f},   // 1.05 ≥ 1 → 0.8
      {FL, 0.08f, -0.1f, 0.05f},  // ≤ 0 → 0.05 at the front
      {RL, 0.08f, -0.1f, 0.1f},   // ≤ 0 → 0.1 at the rear
      {RR, 0.07f, -0.04f, 0.05f}, // 0.03 ≤ 0.04 → 0.05
      {FR, 0.3f, +0.1f, 0.4f},
  };
  DriveRig rig;
  for (const Case& c : cases) {
    rig.car->setWheelSuspensionDistance(c.wheel, c.from);
    // The step is added to the stored distance, not to c.from, so the limits see the sum: 0.07 -
    // 0.04 = 0.03 becomes 0.05.
    rig.car->setWheelSuspensionDistance(c.wheel, rig.car->figures().wheels[c.wheel].suspensionDistance + c.step);
    EXPECT_NEAR(rig.car->figures().wheels[c.wheel].suspensionDistance, c.expected, 1e-5f)
        << "wheel " << c.wheel << " from " << c.from << " by " << c.step;
  }
  // Has no check of its own; the index must be refused before it reaches the wheel list.
  rig.car->setWheelSuspensionDistance(99, 0.3f);  // no such wheel: nothing happens
}

TEST(Setup, ExtraRearWheelsFollowTheRearAxle) {
  DriveRig rig(van());
  // An assert, because the lines below index wheels 4 and 5.
  ASSERT_EQ(rig.car->wheelCount(), 6u);
  rig.car->setRearSuspensionsDistances(-1.0f);
  // The axle setter takes -1 to 0.05 at the rear as well, where the per-wheel setter would give
  // 0.1.
  for (size_t i : {2u, 3u, 4u, 5u}) EXPECT_FLOAT_EQ(rig.car->figures().wheels[i].suspensionDistance, 0.05f);
  // The per-wheel setter hands the extra wheels its first-step value, before the 0.8 / 0.05 limits.
  rig.car->setWheelSuspensionDistance(RL, 1.2f);
  EXPECT_FLOAT_EQ(rig.car->figures().wheels[RL].suspensionDistance, 0.8f);
  EXPECT_FLOAT_EQ(rig.car->figures().wheels[4].suspensionDistance, 1.2f);
  EXPECT_FLOAT_EQ(rig.car->figures().wheels[5].suspensionDistance, 1.2f);
  EXPECT_FLOAT_EQ(rig.car->figures().wheels[FL].suspensionDistance, van().wheels[FL].suspensionDistance);
}

TEST(Setup, AxleSettersChangeBothWheelsOfTheAxleOnly) {
  DriveRig rig;
  VehicleModel& car = *rig.car;
  // A copy, not a reference: a reference would change along with the car and hide a setter that
  // touched the rear.
  const WheelFigures rear = car.figures().wheels[RL];
  car.setFrontCambers(-2.5f);
  car.setFrontSuspensionsDistances(0.0f);
  car.setFrontSuspensionsSpringForce(42000.0f);
  car.setFrontSuspensionsSpringDamper(-10.0f);
  car.setFrontSuspensionsTargetPos(0.3f);
  for (int w : {FL, FR}) {
    const WheelFigures& s = car.figures().wheels[w];
    EXPECT_FLOAT_EQ(s.camber, -2.5f);
    EXPECT_FLOAT_EQ(s.suspensionDistance, 0.05f);
    EXPECT_FLOAT_EQ(s.spring, 42000.0f);
    EXPECT_FLOAT_EQ(s.damper, 0.0f);
    EXPECT_FLOAT_EQ(s.targetPosition, 0.7f);  // 1 - value
  }
  EXPECT_FLOAT_EQ(car.figures().wheels[RL].camber, rear.camber);
  // Compares the right wheel with the left one's copy, which relies on both rear springs starting
  // out equal.
  EXPECT_FLOAT_EQ(car.figures().wheels[RR].spring, rear.spring);
  car.setAllSuspensionsTargetPos(1.7f);
  // 1 - 1.7 is below the range, so the stored target stops at 0 on every wheel.
  for (const auto& w : car.figures().wheels) EXPECT_FLOAT_EQ(w.targetPosition, 0.0f);
}

TEST(Setup, LampColoursGoToTheirKinds) {
  DriveRig rig;
  const Colour red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  rig.car->setHeadlightsColor(red);
  rig.car->setDaylightsColor(blue);
  for (const Lamp& l : rig.car->figures().lamps) {
    // Both daylight kinds take the daylight colour; every other lamp is expected to follow the
    // headlights.
    const bool day = l.kind == LampKind::Daylight || l.kind == LampKind::HighBeamDaylight;
    EXPECT_EQ(l.colour, day ? blue : red);
  }
  EXPECT_NE(rig.car->firstLamp(LampKind::Headlight), nullptr);
  // A kind the car does not carry gives a null pointer, so callers have to test the result.
  EXPECT_EQ(rig.car->firstLamp(LampKind::HighBeamDaylight), nullptr);
}

TEST(Setup, StrengthTurnsTheSteeringHelperOn) {
  DriveRig rig;
  // Switched off first, so the flag found set below can only come from setting the strength; that
  // one value also fills both the linear and the angular figure.
  rig.car->setSH(false);
  rig.car->setSHStrength(0.4f);
  EXPECT_TRUE(rig.car->figures().steeringHelper);
  EXPECT_FLOAT_EQ(rig.car->figures().steerHelperLinearStrength, 0.4f);
  EXPECT_FLOAT_EQ(rig.car->figures().steerHelperAngularStrength, 0.4f);
}

TEST(Setup, RaisingTheRideLiftsTheBody) {
  // Target position 1 - value: a higher value lifts the car on its springs.
  DriveRig low, high;
  // 0.1 stores a target of 0.9, and 0.9 stores 0.1. At rest the compression is target times
  // travel, so 0.2 m of travel would give 0.18 against 0.02, a lift of 0.16 m.
  low.car->setAllSuspensionsTargetPos(0.1f);
  high.car->setAllSuspensionsTargetPos(0.9f);
  // The setters change only the figures; the bodies need these two seconds to settle at their new
  // heights.
  low.run(2.0f);
  high.run(2.0f);
  EXPECT_GT(high.car->position().y, low.car->position().y + 0.1f);
}

}  // namespace
}  // namespace kb::vehicle
