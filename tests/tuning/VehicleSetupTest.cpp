// The set-up persistence on a car of its own: what loads from a store that never saw the car,
// the limits applied on load, round trips through Prefs, and the missing vehicle.
#include "platform/graphics/Components.h"
#include "platform/log/Log.h"
#include "platform/render/MeshBuilders.h"
#include "platform/simulation/Colliders.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/vehicle/Presets.h"
#include "tests/core/GameFixture.h"
#include "tuning/VehicleSetup.h"

namespace kb::testing {
namespace {

// Tests VehicleSetup without roster or shops: each test spawns a car, changes its live figures or
// the stored values, and compares the two after a load.
class VehicleSetupTest : public GameFixture {
 protected:
  // A flat floor and one car from a template named "Rig"; its instance is "Rig(Clone)".
  VehicleController* spawn() {
    // A test may spawn more than once, so the template is registered only the first time.
    if (!engine().resources().hasTemplate("Rig"))
      engine().resources().registerTemplate("Rig", [](Scene& s, GameObject* parent) -> GameObject& {
        GameObject& o = s.create("Rig", parent);
        auto* v = o.AddComponent<VehicleController>();
        // Falls back to default figures when the preset is absent, so the template still yields a
        // usable car.
        v->initialFigures = vehicle::findPreset("sedan") ? vehicle::findPreset("sedan")->figures : vehicle::VehicleFigures{};
        return o;
      });
    engine().removeSystem(&PhysicsSystem::of(engine()));
    engine().addSystem(&PhysicsSystem::of(engine()));
    // Each spawn loads a new scene, so a controller from an earlier spawn must not be used
    // afterwards.
    loadTestScene([](Scene& s) {
      GameObject& g = s.create("Ground");
      auto* b = g.AddComponent<BoxCollider>();
      b->center = {0, -0.5f, 0};
      b->size = {50, 1, 50};
    });
    GameObject* car = engine().resources().instantiate(*engine().activeScene(), "Rig");
    // Lets the controller run for two frames before it is handed out, since f() dereferences its
    // model without a check.
    frames(2);
    return car->GetComponent<VehicleController>();
  }
  static vehicle::VehicleFigures& f(VehicleController* v) { return v->model()->figures(); }
};

// With no saved keys the car's own figures act as the defaults, but for camber and spring the left
// wheel supplies the value for both sides of its axle. A right wheel that differed is therefore
// overwritten.
TEST_F(VehicleSetupTest, LoadingANeverSavedCarKeepsItsFiguresButPairsTheAxles) {
  VehicleController* v = spawn();
  auto& w = f(v).wheels;
  ASSERT_GE(w.size(), 4u);
  // Wheel constants are translated with modelWheel before indexing, because the array belongs to
  // the model and not to the controller.
  w[VehicleController::modelWheel(vehicle::FR)].camber = -3;
  w[VehicleController::modelWheel(vehicle::RR)].spring = 12345;
  // This is a copy, while w refers to the live figures. It is taken after the right wheels were
  // changed, so its left wheels hold the values the load should spread.
  const auto before = f(v);
  VehicleSetup::LoadStats(v);
  EXPECT_FLOAT_EQ(w[VehicleController::modelWheel(vehicle::FR)].camber, before.wheels[VehicleController::modelWheel(vehicle::FL)].camber);
  EXPECT_FLOAT_EQ(w[VehicleController::modelWheel(vehicle::RR)].spring, before.wheels[VehicleController::modelWheel(vehicle::RL)].spring);
  EXPECT_FLOAT_EQ(f(v).maxSpeed, before.maxSpeed);
  EXPECT_FLOAT_EQ(f(v).maxEngineTorque, before.maxEngineTorque);
  EXPECT_FLOAT_EQ(f(v).brakeTorque, before.brakeTorque);
  EXPECT_EQ(f(v).turbo, before.turbo);
  EXPECT_EQ(f(v).revLimiter, before.revLimiter);
}

// Covers both ends of the ranges: a speed of 500 comes back as 400 and a brake of 90000 as 50000,
// while a torque of 20 is raised to 50.
TEST_F(VehicleSetupTest, StoredFiguresAreLimitedWhenLoaded) {
  VehicleController* v = spawn();
  struct Case { const char* suffix; float stored; float vehicle::VehicleFigures::*field; float loaded; };
  for (Case c : {Case{"_MaximumSpeed", 500, &vehicle::VehicleFigures::maxSpeed, 400},
                 Case{"_MaximumTorque", 20, &vehicle::VehicleFigures::maxEngineTorque, 50},
                 Case{"_MaximumBrake", 90000, &vehicle::VehicleFigures::brakeTorque, 50000}}) {
    // Goes straight to the store, past VehicleSetup's setters, so the limit seen afterwards has to
    // come from the load.
    Prefs::SetFloat(VehicleSetup::key(v, c.suffix), c.stored);
    VehicleSetup::LoadStats(v);
    EXPECT_FLOAT_EQ(f(v).*c.field, c.loaded) << c.suffix;
  }
}

TEST_F(VehicleSetupTest, SavedSetUpReturnsOnAFreshSpawnOfTheSameTemplate) {
  VehicleController* v = spawn();
  VehicleSetup::SetMaximumSpeed(v, 233);
  VehicleSetup::SetFrontCambers(v, -2.5f);
  VehicleSetup::SetRevLimiter(v, false);
  VehicleSetup::SetSmokeColor(v, 0, Color{0.1f, 0.2f, 0.3f, 0.4f});
  VehicleSetup::SaveStats(v);
  // The turbo figure was never switched on for this car, so SaveTurbo records the kit as fitted
  // whatever the figures said; the kit has its own save and load beside the stats.
  VehicleSetup::SaveTurbo(v);
  // The new instance gets the same name, "Rig(Clone)", and so the same keys. Its turbo is still
  // off until LoadTurbo runs.
  v = spawn();
  EXPECT_FALSE(f(v).turbo);
  VehicleSetup::LoadTurbo(v);
  EXPECT_TRUE(f(v).turbo);
  VehicleSetup::LoadStats(v);
  EXPECT_FLOAT_EQ(f(v).maxSpeed, 233);
  EXPECT_FLOAT_EQ(f(v).wheels[VehicleController::modelWheel(vehicle::FR)].camber, -2.5f);
  EXPECT_FALSE(f(v).revLimiter);
  // The colour was set through index 0 and is read back on the rear left wheel, with all four
  // channels intact.
  EXPECT_EQ(f(v).wheels[VehicleController::modelWheel(vehicle::RL)].smokeColour, (vehicle::Colour{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Rig(Clone)_WheelsSmokeColor_b"), 0.3f) << "a colour is four float keys";
}

TEST_F(VehicleSetupTest, SuspensionLoadLeavesKitsLimitsAndFuelAlone) {
  VehicleController* v = spawn();
  // The speed, turbo and fuel entries are decoys: each differs from the car's present state, so a
  // load that touched more than the suspension would change one of the values compared below.
  Prefs::SetFloat(VehicleSetup::key(v, "_MaximumSpeed"), 111);
  Prefs::SetInt(VehicleSetup::key(v, "Turbo"), 1);
  Prefs::SetFloat(VehicleSetup::key(v, "_FuelTank"), 3);
  Prefs::SetFloat(VehicleSetup::key(v, "_FrontSuspensionsDistance"), 0.31f);
  const float speed = f(v).maxSpeed, fuel = v->model()->fuelLevel();
  VehicleSetup::LoadSes(v);
  EXPECT_FLOAT_EQ(f(v).wheels[VehicleController::modelWheel(vehicle::FL)].suspensionDistance, 0.31f);
  EXPECT_FLOAT_EQ(f(v).maxSpeed, speed);
  EXPECT_FALSE(f(v).turbo);
  EXPECT_FLOAT_EQ(v->model()->fuelLevel(), fuel);
}

TEST_F(VehicleSetupTest, OneWheelDistanceKeepsTheGarageLimits) {
  VehicleController* v = spawn();
  auto& w = f(v).wheels;
  // Written directly into the figures, so it can start above the limit. The setter then receives
  // 0.95 + 0.1 = 1.05 and stores 0.8.
  w[VehicleController::modelWheel(vehicle::FL)].suspensionDistance = 0.95f;
  VehicleSetup::SetFrontLeftSuspensionsDistances(v, w[VehicleController::modelWheel(vehicle::FL)].suspensionDistance + 0.1f);
  EXPECT_FLOAT_EQ(w[VehicleController::modelWheel(vehicle::FL)].suspensionDistance, 0.8f);
  // The request is -0.02. The front lower limit turns it into 0.05, while the same request at the
  // rear gives 0.1, so the two axles have separate minimums.
  VehicleSetup::SetFrontLeftSuspensionsDistances(v, 0.08f - 0.1f);
  EXPECT_FLOAT_EQ(w[VehicleController::modelWheel(vehicle::FL)].suspensionDistance, 0.05f);
  VehicleSetup::SetRearLeftSuspensionsDistances(v, 0.08f - 0.1f);
  EXPECT_FLOAT_EQ(w[VehicleController::modelWheel(vehicle::RL)].suspensionDistance, 0.1f);
}

// The last argument of ChangeWheels decides whether the physics follows the look: the first call
// swaps only what is drawn, the second also takes the radius from the new wheel.
TEST_F(VehicleSetupTest, ChangeWheelsFitsTheNewLookOnEveryWheelAndItsRadius) {
  VehicleController* v = spawn();
  Scene& s = *engine().activeScene();
  for (int i = 0; i < 4; ++i) {
    GameObject& w = s.create("Wheel " + std::to_string(i), &v->gameObject());
    // Every wheel gets a mesh of its own, so there is an old look to hide.
    w.AddComponent<MeshRenderer>()->mesh = std::make_shared<render::Mesh>(render::box({0.3f, 0.6f, 0.6f}));
    v->wheelModels.push_back(&w);
  }
  GameObject& rim = s.create("BigRim");
  // The radius of 0.4 given here is what the wheel figures should show after the second call, to
  // within 0.01.
  auto rimMesh = std::make_shared<render::Mesh>(render::cylinder(0.4f, 0.3f, 16, render::Axis::X));
  rim.AddComponent<MeshRenderer>()->mesh = rimMesh;
  VehicleSetup::ChangeWheels(v, &rim, false);
  for (GameObject* w : v->wheelModels) {
    EXPECT_FALSE(w->GetComponent<MeshRenderer>()->enabled()) << "the old model is hidden";
    ASSERT_NE(w->findChild("FittedWheel"), nullptr);
    // Compares pointers, so the fitted wheel must share the rim's mesh and not hold a copy.
    EXPECT_EQ(w->findChild("FittedWheel")->GetComponent<MeshRenderer>()->mesh, rimMesh);
  }
  // Read between the two calls, so the difference found below belongs to the call that applies the
  // radius.
  const float before = f(v).wheels[0].radius;
  VehicleSetup::ChangeWheels(v, &rim, true);
  EXPECT_EQ(v->wheelModels[0]->children().size(), 1u) << "fitting again reuses the fitted wheel";
  EXPECT_NEAR(f(v).wheels[0].radius, 0.4f, 0.01f);
  EXPECT_NE(before, f(v).wheels[0].radius);
  VehicleSetup::ChangeWheels(v, nullptr, true);  // no wheel: nothing changes
  EXPECT_NEAR(f(v).wheels[3].radius, 0.4f, 0.01f);
}

// Save and load both accept a null vehicle and return. The log check is met by a message from
// either of them, and CheckVehicle reports the same condition as false.
TEST_F(VehicleSetupTest, AMissingVehicleIsLoggedAndNothingHappens) {
  loadTestScene([](Scene&) {});
  VehicleSetup::SaveStats(nullptr);
  VehicleSetup::LoadStats(nullptr);
  EXPECT_TRUE(log::contains("Vehicle is missing!"));
  EXPECT_FALSE(VehicleSetup::CheckVehicle(nullptr));
}

}  // namespace
}  // namespace kb::testing
