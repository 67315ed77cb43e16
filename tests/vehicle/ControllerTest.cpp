// The vehicle in its world: triggers on the road, registered values, fuel, holds, kits, righting.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/vehicle/VehicleFields.h"
#include "tests/vehicle/DriveRig.h"

namespace kb::vehicle {
namespace {

using testing::DriveRig;

// The slab spans z from -20.5 to -19.5 and the car starts near z = 0, rolling towards -z. At 50
// km/h, about 13.9 m/s, it gets there in roughly a second and a half, well within the three-second
// run.
TEST(Controller, CrossingATriggerSlabReportsEachPhaseOnceAndKeepsTheWheelsOnTheRoad) {
  DriveRig rig;
  physics::BodyDesc slab;
  slab.trigger = true;
  slab.shape = physics::Shape::box({6.0f, 0.5f, 0.5f});  // 1 m deep, 1 m high, lying across the road
  slab.position = {0.0f, 0.5f, -20.0f};
  slab.tag = "Checkpoint";
  rig.world.add(slab);
  rig.launch(50.0f);
  std::map<physics::Phase, int> phases;
  bool wheelsOnRoad = true;
  // The callback runs before each step, so the events it reads are those left by the step before.
  rig.run(3.0f, [&](float) {
    rig.car->inputs().throttle = 0.3f;
    // The flag can only fall: one step with a wheel off the road, or resting on another body,
    // fails the test even if the wheel recovers.
    for (const auto& w : rig.car->wheels()) wheelsOnRoad = wheelsOnRoad && w.grounded && w.groundBody == rig.road;
    for (const auto& e : rig.world.events()) {
      if (!e.trigger) continue;
      EXPECT_EQ(e.otherTag(rig.car->body()), "Checkpoint");
      phases[e.phase]++;
    }
  });
  EXPECT_EQ(phases[physics::Phase::Enter], 1);
  EXPECT_EQ(phases[physics::Phase::Exit], 1);
  // The car overlaps the slab for several steps, so Stay repeats while Enter and Exit must each
  // come once.
  EXPECT_GT(phases[physics::Phase::Stay], 3);
  EXPECT_TRUE(wheelsOnRoad) << "wheel rays must look through trigger volumes";
  EXPECT_LT(rig.car->position().z, -25.0f) << "drove right through";
}

// Fields are reached by text name, so the names are a contract: renaming one breaks the lookup
// even if the code still compiles.
TEST(Controller, RegisteredNamesReadAndWrite) {
  DriveRig rig;
  std::set<std::string> names;
  for (const auto& f : vehicleFields()) names.insert(f.name);
  for (const char* n : {"maxSpeed", "maxEngineTorque", "brakeTorque", "maxEngineRPM", "engineInertia",
                        "gearShiftingThreshold", "clutchInertia", "drivetrain", "speed", "engineRPM", "direction",
                        "currentGear", "engineRunning", "fuelLevel", "fuelCapacity", "turbo", "nos", "exhaustFlame",
                        "revLimiter", "counterSteering", "abs", "esp", "tcs", "steeringHelper", "turboBoost",
                        "nosAmount", "lowBeam", "highBeam", "canControl", "kinematic"})
    EXPECT_TRUE(names.count(n)) << n;
  // Per-wheel fields are addressed by index; 3 is the last wheel of a four-wheeled car.
  for (const char* n : {"suspensionDistance", "spring", "damper", "targetPosition", "camber", "offset", "sidewaysSlip"}) {
    const std::string full = std::string("wheels[3].") + n;
    EXPECT_TRUE(readField(*rig.car, full).has_value()) << full;
  }

  // A value out of range still counts as written: 999 is accepted and read back as 400.
  EXPECT_TRUE(writeField(*rig.car, "maxSpeed", 999.0));
  EXPECT_EQ(readField(*rig.car, "maxSpeed"), 400.0);  // through the clamping setter
  // All values travel as numbers, so an enum is written by its ordinal, here 2 for all-wheel
  // drive, and a switch such as lowBeam by 1.
  EXPECT_TRUE(writeField(*rig.car, "drivetrain", 2.0));
  EXPECT_EQ(rig.car->figures().drivetrain, Drivetrain::AWD);
  EXPECT_TRUE(writeField(*rig.car, "wheels[1].camber", -3.0));
  EXPECT_FLOAT_EQ(rig.car->figures().wheels[FR].camber, -3.0f);
  EXPECT_TRUE(writeField(*rig.car, "lowBeam", 1.0));
  EXPECT_TRUE(rig.car->lamps().lowBeam);
  EXPECT_FALSE(writeField(*rig.car, "speed", 10.0)) << "read-only";
  // Lookups are strict: an index past the wheels, an index that is not a number, a name in the
  // wrong case and an unknown wheel field each give an empty result or false.
  EXPECT_FALSE(readField(*rig.car, "wheels[9].camber").has_value());
  EXPECT_FALSE(readField(*rig.car, "wheels[x].camber").has_value());
  EXPECT_FALSE(readField(*rig.car, "maxspeed").has_value());
  EXPECT_FALSE(writeField(*rig.car, "wheels[0].nothing", 1.0));
}

// Full throttle burns the small amount of fuel within ten seconds. The level must stop at exactly
// zero, and the engine must then refuse to start.
TEST(Controller, EngineStopsWhenTheTankRunsDry) {
  DriveRig rig;
  rig.car->setFuelLevel(0.05f);
  rig.car->inputs().throttle = 1.0f;
  rig.run(10.0f);
  EXPECT_FLOAT_EQ(rig.car->fuelLevel(), 0.0f);
  EXPECT_FALSE(rig.car->engineRunning());
  rig.car->startEngine();
  EXPECT_FALSE(rig.car->engineRunning()) << "no start on an empty tank";
  const float coasting = rig.car->speed();
  rig.run(3.0f);
  // The throttle input is still fully open from before, so the loss of speed shows that a dead
  // engine gives no drive.
  EXPECT_LT(rig.car->speed(), coasting);
  rig.car->addFuel(10.0f);
  // This call toggles, so finding the engine running afterwards also shows that adding fuel did
  // not start it. The second call switches it off again.
  rig.car->switchEngine();
  EXPECT_TRUE(rig.car->engineRunning());
  rig.car->switchEngine();
  EXPECT_FALSE(rig.car->engineRunning());
}

// Each way of holding a car is tried on a new rig: full throttle and full steer must move it less
// than 5 cm in two seconds, and letting go must give the controls back.
TEST(Controller, HeldCarsIgnoreTheDriver) {
  struct Case {
    const char* what;
    void (*hold)(VehicleModel&, bool);
  };
  // The functions take true for "hold". canControl has the opposite sense, so its entry inverts
  // the value.
  const Case cases[] = {
      {"customization", [](VehicleModel& c, bool on) { c.setCustomizationMode(on); }},
      {"kinematic", [](VehicleModel& c, bool on) { c.setKinematic(on); }},
      {"cannot control", [](VehicleModel& c, bool on) { c.canControl = !on; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriveRig rig;
    const glm::vec3 start = rig.car->position();
    c.hold(*rig.car, true);
    rig.car->inputs().throttle = 1.0f;
    rig.car->inputs().steer = 1.0f;
    rig.run(2.0f);
    EXPECT_LT(glm::length(rig.car->position() - start), 0.05f);
    // The inputs set before are still in place, so the car pulls away as soon as it is released,
    // without new commands.
    c.hold(*rig.car, false);
    rig.run(2.0f);
    EXPECT_GT(rig.car->speed(), 15.0f) << "away, if round in a power slide at full lock";
  }
}

TEST(Controller, KitsAddPower) {
  // Seconds from standing to 100 km/h, with the kits fitted and in use.
  auto timeTo100 = [](bool turbo, bool nos) {
    VehicleFigures figures = midCar();
    figures.turbo = turbo;
    figures.nos = nos;
    DriveRig rig(figures);
    float t = 0.0f, boost = 0.0f;
    // The 20 s limit ends the loop for a car that never reaches 100 km/h. The world is stepped
    // directly because the end depends on the speed and not on a fixed time.
    while (t < 20.0f && rig.car->speed() < 100.0f) {
      rig.car->inputs().throttle = 1.0f;
      rig.car->inputs().boost = nos;
      rig.world.step();
      t += testing::kStep;
      // Keeps the highest boost seen, since the value at the moment the car reaches 100 km/h may
      // be lower.
      boost = std::max(boost, rig.car->turboBoost());
    }
    // Both checks work in two directions: a fitted kit must really have been used, and a car
    // without it must show no sign of it. Otherwise a quicker time would prove nothing about the
    // kit.
    EXPECT_EQ(boost > 10.0f, turbo);
    EXPECT_EQ(rig.car->nosAmount() < 100.0f, nos);
    return t;
  };
  const float plain = timeTo100(false, false);
  // Each kit alone must save more than 5 per cent. If the plain car took 6.0 s, a car with one kit
  // would have to take less than 5.7 s.
  EXPECT_LT(timeTo100(true, false), plain * 0.95f);
  EXPECT_LT(timeTo100(false, true), plain * 0.95f);
}

// The same drive is run without and with the kit, so the test also fails if flames appear on a car
// that has none fitted.
TEST(Controller, ExhaustFlamesOnLiftOffWhenFitted) {
  for (bool fitted : {false, true}) {
    VehicleFigures figures = midCar();
    figures.exhaustFlame = fitted;
    DriveRig rig(figures);
    rig.launch(60.0f);
    bool flamed = false;
    // Two seconds of full throttle are followed by one second with the throttle closed. Flames are
    // looked for only in that last second, and one step with flames is enough.
    rig.run(3.0f, [&](float t) {
      rig.car->inputs().throttle = t < 2.0f ? 1.0f : 0.0f;
      if (t >= 2.0f) flamed = flamed || rig.car->exhaustFlameActive();
    });
    EXPECT_EQ(flamed, fitted);
  }
}

TEST(Controller, RightingAidPutsACarOnItsRoofBackOnItsWheels) {
  DriveRig rig;
  // Half a turn about the lengthwise axis puts the car upside down. It starts 1.5 m up, so it
  // drops onto its roof.
  rig.car->setPose({0.0f, 1.5f, 0.0f}, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
  rig.run(1.5f);
  // The up vector still points down after 1.5 s, so the aid must wait before acting. It has until
  // 5.5 s in total to finish.
  EXPECT_LT((rig.car->rotation() * kUp).y, 0.0f) << "not at once";
  rig.run(4.0f);
  // An up component above 0.95 means a tilt of less than about 18 degrees.
  EXPECT_GT((rig.car->rotation() * kUp).y, 0.95f);
  EXPECT_EQ(rig.car->groundedWheels(), 4);
}

TEST(Controller, WheelPosesForDrawing) {
  VehicleFigures figures = midCar();
  // Only the front left wheel gets the spacer, so the front right one serves as the comparison and
  // must stay at its mount.
  figures.wheels[FL].offset = 0.05f;  // a 5 cm spacer
  DriveRig rig(figures);
  const WheelState& fl = rig.car->wheels()[FL];
  const WheelState& fr = rig.car->wheels()[FR];
  // The car stands at x = 0 facing straight ahead, so world x can be compared directly with the
  // mount. Left is the negative side, so outward means subtracting.
  EXPECT_NEAR(fl.position.x, figures.wheels[FL].mount.x - 0.05f, 1e-3f);  // further out to the left
  EXPECT_NEAR(fr.position.x, figures.wheels[FR].mount.x, 1e-3f);
  // The road lies at y = 0, so a wheel that touches it has its centre one radius above.
  EXPECT_NEAR(fl.position.y, figures.wheels[FL].radius, 0.01f) << "the wheel touches the road";
  rig.launch(20.0f);
  const float before = rig.car->wheels()[RL].spinAngle;
  rig.run(0.1f);
  EXPECT_NE(rig.car->wheels()[RL].spinAngle, before);
  rig.car->inputs().steer = 1.0f;
  rig.run(0.5f);
  EXPECT_GT(rig.car->wheels()[FL].steerAngle, 0.1f);
  // Only the front wheels steer; the rear angle must be zero even with the steering fully over.
  EXPECT_FLOAT_EQ(rig.car->wheels()[RL].steerAngle, 0.0f);
}

}  // namespace
}  // namespace kb::vehicle
