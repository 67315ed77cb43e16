// Handling harness on a flat road: acceleration, top speed, braking, drift, roll, walls, rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/vehicle/DriveRig.h"

namespace kb::vehicle {
namespace {

using testing::DriveRig;
using testing::kStep;

// Drives a simulated car through one manoeuvre per test and checks the outcome against a range
// rather than an exact figure, except for the repeatability test. A test builds a fresh DriveRig,
// sets the driver inputs on rig.car and advances the world; the lambda given to rig.run both
// changes inputs and samples the car, so brief peaks are caught as well as the final state.
// stopDistance and SlipWatch hold measuring code that several tests share. Here upness is the
// height of the car's own up axis: 1 upright, 0 on its side, -1 on its roof.
float upness(const VehicleModel& car) { return (car.rotation() * kUp).y; }

TEST(Handling, MidCarReachesHundredInFourToNineSeconds) {
  DriveRig rig;
  const float t = rig.accelerateTo(100.0f, 20.0f);
  RecordProperty("zero_to_100_s", std::to_string(t));
  EXPECT_GE(t, 4.0f);
  EXPECT_LE(t, 9.0f);
}

// Full throttle settles on the maximum speed, and raising the figure raises the top speed.
TEST(Handling, TopSpeedFollowsMaximumSpeed) {
  float last = 0.0f;
  for (float maxSpeed : {120.0f, 180.0f}) {
    VehicleFigures figures = midCar();
    figures.maxSpeed = maxSpeed;
    DriveRig rig(figures);
    rig.car->inputs().throttle = 1.0f;
    float peak = 0.0f;
    // The peak is kept apart from the final speed so an overshoot that later settles still fails:
    // at 120 both must stay at or below 122.
    rig.run(45.0f, [&](float) { peak = std::max(peak, rig.car->speed()); });
    SCOPED_TRACE(maxSpeed);
    EXPECT_NEAR(rig.car->speed(), maxSpeed, 2.0f);
    EXPECT_LE(peak, maxSpeed + 2.0f);
    EXPECT_GT(rig.car->speed(), last);
    last = rig.car->speed();
  }
}

// A car's own final drive stays as given while top gear reaches the maximum speed; a maximum speed
// past its reach lengthens it just enough, so the raised top speed is still reached.
TEST(Handling, OwnFinalDriveLengthensOnlyForAHigherTopSpeed) {
  VehicleFigures figures = midCar();
  float reaching = 0.0f;  // the final drive that just reaches the car's maximum speed
  {
    DriveRig rig(figures);
    reaching = rig.car->finalDrive();
  }
  figures.finalDrive = reaching * 0.95f;
  {
    DriveRig rig(figures);
    EXPECT_FLOAT_EQ(rig.car->finalDrive(), reaching * 0.95f);
  }
  figures.maxSpeed += 30.0f;
  DriveRig rig(figures);
  EXPECT_LT(rig.car->finalDrive(), reaching * 0.95f);
  rig.car->setVelocity(rig.car->rotation() * kForward * ((figures.maxSpeed - 5.0f) / 3.6f));
  rig.car->inputs().throttle = 1.0f;
  float peak = 0.0f;
  rig.run(20.0f, [&](float) { peak = std::max(peak, rig.car->speed()); });
  EXPECT_NEAR(peak, figures.maxSpeed, 2.0f);
}

// Brakes from 100 km/h; returns the distance to the standstill (m).
float stopDistance(float brakeTorque) {
  VehicleFigures figures = midCar();
  figures.brakeTorque = brakeTorque;
  DriveRig rig(figures);
  rig.accelerateTo(100.0f);
  const glm::vec3 start = rig.car->position();
  rig.car->inputs().brake = 1.0f;
  float t = 0.0f;
  bool abs = false;
  // The loop ends at the standstill or after 15 s, so brakes that never stop the car cannot hang
  // the test; the later check on t tells the two exits apart. It also ends before a held brake can
  // turn into reverse, which the automatic gearbox selects at a standstill.
  while (t < 15.0f && rig.car->speed() > 0.5f) {
    rig.world.step();
    // Latched, because ABS may act in some steps and not in others.
    abs = abs || rig.car->absActing();
    t += kStep;
  }
  // ABS only steps in when the brakes could lock the wheels.
  const float grip = figures.tyreGrip * figures.mass * 9.81f / 4.0f * figures.wheels[FL].radius;
  // grip estimates the torque one wheel can take before locking, with the weight shared by four. A
  // grip of 1, 1200 kg and a 0.3 m radius would give 1200 * 9.81 / 4 * 0.3 = 883 Nm, so ABS must
  // stay out below 441 and act above 927. Between the two nothing is asserted, as braking shifts
  // load between the axles.
  if (brakeTorque < grip * 0.5f) {
    EXPECT_FALSE(abs);
  }
  if (brakeTorque > grip * 1.05f) {
    EXPECT_TRUE(abs);
  }
  // Measured before the brake is released, so settling on the springs does not count as stopping
  // distance.
  const float distance = glm::length(rig.car->position() - start);
  // Released at the standstill, the car stays put: no rocking back on the springs.
  rig.car->inputs().brake = 0.0f;
  float fastest = 0.0f;
  rig.run(2.0f, [&](float) { fastest = std::max(fastest, rig.car->speed()); });
  EXPECT_LT(t, 15.0f);
  EXPECT_LT(fastest, 1.0f);
  return distance;
}

TEST(Handling, BrakingFromHundredStopsWithinSixtyMetres) {
  const float d = stopDistance(midCar().brakeTorque);
  RecordProperty("stop_100_m", std::to_string(d));
  EXPECT_LT(d, 60.0f);
}

TEST(Handling, MoreBrakeTorqueShortensTheStop) {
  // Below the grip limit, where the torque and not ABS decides.
  const float soft = stopDistance(300.0f);
  const float firm = stopDistance(600.0f);
  // With twice the torque an ideal stop would take half the distance; 0.8 leaves room for drag and
  // other losses.
  EXPECT_LT(firm, soft * 0.8f);
}

// Longest run (s) during which |rear-right sideways slip| stayed above 0.25.
struct SlipWatch {
  float run = 0.0f, longest = 0.0f, peak = 0.0f;
  void sample(const VehicleModel& car) {
    const float s = std::abs(car.rearRightSidewaysSlip());
    peak = std::max(peak, s);
    // Each sample counts as one kStep, so call this exactly once per world step. One step without
    // sliding restarts the run: 0.3 s of slide, a step of grip and 0.4 s more give a longest run
    // of 0.4, not 0.7.
    run = car.sliding() ? run + kStep : 0.0f;
    longest = std::max(longest, run);
  }
};

TEST(Handling, HandbrakeTurnSlidesAndStraightDrivingDoesNot) {
  {
    DriveRig rig;
    rig.launch(50.0f);
    SlipWatch watch;
    rig.run(2.5f, [&](float t) {
      // The first 0.1 s is driven straight; the steering then stays on to the end, while the
      // handbrake is let go at 1.5 s.
      rig.car->inputs().steer = t > 0.1f ? 1.0f : 0.0f;
      rig.car->inputs().handbrake = t > 0.1f && t < 1.5f ? 1.0f : 0.0f;
      watch.sample(*rig.car);
    });
    RecordProperty("handbrake_slip_run_s", std::to_string(watch.longest));
    EXPECT_GE(watch.longest, 0.5f);
  }
  {
    DriveRig rig;
    rig.launch(100.0f);
    SlipWatch watch;
    rig.run(5.0f, [&](float) {
      rig.car->inputs().throttle = 0.5f;
      watch.sample(*rig.car);
    });
    RecordProperty("straight_slip_peak", std::to_string(watch.peak));
    EXPECT_LT(watch.peak, 0.1f);
    // Guards the slip check above: a car that had slowed to a crawl would show little slip too.
    EXPECT_GT(rig.car->speed(), 90.0f);
  }
}

TEST(Handling, PowerSlideOnAMuscleCar) {
  DriveRig rig(findPreset("muscle")->figures);
  rig.launch(40.0f);
  SlipWatch watch;
  rig.run(3.0f, [&](float) {
    rig.car->inputs().throttle = 1.0f;
    rig.car->inputs().steer = 1.0f;
    watch.sample(*rig.car);
  });
  EXPECT_GE(watch.longest, 0.5f);
}

// A car thrown into a spin at 80 km/h: it comes back by itself (not ice), and ESP turns it less.
TEST(Handling, ThrownCarRecoversAndEspHelps) {
  float turned[2] = {0.0f, 0.0f};
  for (bool esp : {false, true}) {
    DriveRig rig;
    rig.car->setESP(esp);
    rig.launch(80.0f);
    rig.world.setAngularVelocity(rig.car->body(), {0.0f, 1.5f, 0.0f});
    bool acted = false;
    rig.run(2.0f, [&](float) {
      rig.car->inputs().throttle = 0.3f;
      acted = acted || rig.car->espActing();
    });
    const glm::vec3 f = rig.car->rotation() * kForward;
    // Heading change from -z, between 0 and pi, with the direction dropped. A forward vector of
    // (-0.5, 0, -0.87) gives atan2(0.5, 0.87), about 0.52 rad or 30 degrees.
    turned[esp] = std::abs(std::atan2(-f.x, -f.z));
    // Checks both ways: ESP has to step in when switched on and must stay idle when switched off.
    EXPECT_EQ(acted, esp);
    EXPECT_LT(std::abs(rig.world.angularVelocity(rig.car->body()).y), 0.05f) << "the yaw has settled";
    EXPECT_GT(rig.car->speed(), 60.0f);
  }
  EXPECT_LT(turned[1], turned[0] * 0.8f);
}

TEST(Handling, FullSteerAtHundredDoesNotRollTheCar) {
  for (float steer : {1.0f, -1.0f}) {
    DriveRig rig;
    rig.launch(100.0f);
    float lowest = 1.0f;
    rig.run(5.0f, [&](float) {
      rig.car->inputs().steer = steer;
      rig.car->inputs().throttle = 1.0f;
      lowest = std::min(lowest, upness(*rig.car));
    });
    SCOPED_TRACE(steer);
    // 0.85 is a tilt of about 32 degrees. The lowest value of the run counts, so a car that tips
    // and drops back is caught.
    EXPECT_GT(lowest, 0.85f);
    EXPECT_GE(rig.car->groundedWheels(), 3);
  }
}

TEST(Handling, TwoHundredIntoAWallDoesNotPassThrough) {
  DriveRig rig;
  physics::BodyDesc wall;
  // The box takes half sizes: 20 m wide, 4 m high and, centred at y = 2, standing on the road.
  wall.shape = physics::Shape::box({10.0f, 2.0f, 0.15f});  // 30 cm thick
  wall.position = {0.0f, 2.0f, -40.0f};
  wall.tag = "Wall";
  rig.world.add(wall);
  rig.launch(200.0f);
  float furthest = 0.0f;
  // Forward is -z, so the smallest z is the furthest point. At 55.6 m/s even a 0.01 s step would
  // cover 0.56 m, more than the wall's thickness, so testing overlap only at the end of a step
  // could miss the wall.
  rig.run(3.0f, [&](float) { furthest = std::min(furthest, rig.car->position().z); });
  EXPECT_GT(furthest, -40.0f);
  EXPECT_GT(rig.car->position().z, -40.0f);
  EXPECT_FALSE(rig.car->damage().dents().empty()) << "a hit that hard leaves a dent";
}

TEST(Handling, StandsStillAtRest) {
  DriveRig rig;
  const glm::vec3 start = rig.car->position();
  float fastest = 0.0f;
  rig.run(5.0f, [&](float) { fastest = std::max(fastest, glm::length(rig.car->velocity())); });
  EXPECT_LT(fastest, 0.05f);
  EXPECT_LT(glm::length(rig.car->position() - start), 0.05f);
  EXPECT_EQ(rig.car->groundedWheels(), 4);
  // The springs carry it at the target position.
  const auto& fl = rig.car->figures().wheels[FL];
  // Compression is in metres: a target of 0.5 on 0.2 m of travel would mean 0.1, give or take
  // 0.02.
  EXPECT_NEAR(rig.car->wheels()[FL].compression, fl.targetPosition * fl.suspensionDistance, 0.02f);
}

TEST(Handling, SameInputsGiveTheSameRun) {
  auto drive = [] {
    DriveRig rig;
    rig.run(6.0f, [&](float t) {
      rig.car->inputs().throttle = 1.0f;
      rig.car->inputs().steer = std::sin(t * 2.0f);
      rig.car->inputs().handbrake = t > 3.0f && t < 3.5f ? 1.0f : 0.0f;
    });
    return std::make_pair(rig.car->position(), rig.car->rotation());
  };
  const auto a = drive();
  const auto b = drive();
  // Exact equality on purpose: each run has its own rig, so the smallest difference means that
  // something besides the inputs steers the simulation.
  EXPECT_EQ(a.first, b.first);
  EXPECT_EQ(a.second, b.second);
}

TEST(Handling, EveryPresetDrivesAndStops) {
  for (const Preset& p : presets()) {
    SCOPED_TRACE(p.name);
    DriveRig rig(p.figures);
    EXPECT_EQ(rig.car->groundedWheels(), static_cast<int>(p.figures.wheels.size()));
    const float t = rig.accelerateTo(80.0f, 15.0f);
    EXPECT_LT(t, 15.0f);
    rig.car->inputs().brake = 1.0f;
    float slowest = 1000.0f;
    // The minimum is checked, not the final speed, because a brake held past the standstill can
    // select reverse and set the car moving again.
    rig.run(6.0f, [&](float) { slowest = std::min(slowest, rig.car->speed()); });
    EXPECT_LT(slowest, 0.5f);
    EXPECT_GT(upness(*rig.car), 0.95f);
  }
}

}  // namespace
}  // namespace kb::vehicle
