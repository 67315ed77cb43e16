// The scene's manager holds the active player vehicle: the last player car that woke, until it is
// removed; traffic cars never take the place; a new scene starts without one, on a fresh world.
#include "tests/simulation/SimFixture.h"

namespace kb::test {
namespace {

// Cars are spawned and removed, and after each step the active player vehicle is compared with the
// one expected. Several checks follow directly on a call without a frame between, since taking the
// place is immediate while giving it up by destruction waits for the frame to end.
class PlayerVehicleTest : public SimFixture {};

TEST_F(PlayerVehicleTest, FollowsSpawningAndRemoval) {
  EXPECT_EQ(activePlayerVehicle(engine), nullptr);
  EXPECT_EQ(VehicleSceneManager::find(scene()), nullptr) << "looking does not make a manager";

  VehicleController& a = spawnCar({0, 1, 0});
  EXPECT_EQ(activePlayerVehicle(engine), &a);
  VehicleController& b = spawnCar({5, 1, 0});
  EXPECT_EQ(activePlayerVehicle(engine), &b) << "the garage's next car takes over";
  spawnCar({10, 1, 0}, 0, "Car", false);
  EXPECT_EQ(activePlayerVehicle(engine), &b) << "traffic does not";
  run(0.1);

  scene().destroy(a.gameObject());
  run(0.1);
  EXPECT_EQ(activePlayerVehicle(engine), &b) << "removing another car leaves the active one";
  scene().destroy(b.gameObject());
  EXPECT_EQ(activePlayerVehicle(engine), &b) << "removal happens at the end of the frame";
  run(0.1);
  EXPECT_EQ(activePlayerVehicle(engine), nullptr);

  VehicleController& c = spawnCar({0, 1, 5});
  EXPECT_EQ(activePlayerVehicle(engine), &c);
  // The place is given up directly here: car c is still in the scene, and no frame has to run.
  VehicleSceneManager::find(scene())->DeRegisterPlayerVehicle();
  EXPECT_EQ(activePlayerVehicle(engine), nullptr);
}

TEST_F(PlayerVehicleTest, ANewSceneStartsWithoutOneOnAFreshWorld) {
  spawnCar();
  run(0.5);
  EXPECT_EQ(PhysicsSystem::of(engine).world(scene()).bodyCount(), 2u);  // the ground and the car

  engine.loadSceneNow(0);
  EXPECT_EQ(activePlayerVehicle(engine), nullptr);
  // Only the ground is left, so the first car's body did not carry over. References to that car
  // are dead after the reload.
  EXPECT_EQ(PhysicsSystem::of(engine).world(scene()).bodyCount(), 1u);
  VehicleController& again = spawnCar();
  EXPECT_EQ(activePlayerVehicle(engine), &again);
  again.setScriptInputs(1, 0, 0, 0);
  run(2.0);
  EXPECT_GT(again.speed(), 10.0f) << "the new scene's world steps";
}

TEST_F(PlayerVehicleTest, ARemovedControllerLeavesItsWheelsInert) {
  VehicleController& car = spawnCar();
  ASSERT_EQ(car.wheels().size(), 4u);
  VehicleWheel* wheel = car.wheels()[2];
  // Only the controller component is destroyed. The car's object and its wheels live on, which is
  // why the wheel pointer taken above can still be read.
  scene().destroy(car);
  run(0.1);
  EXPECT_EQ(wheel->controller, nullptr);
  EXPECT_EQ(activePlayerVehicle(engine), nullptr);
  const TypeInfo* t = engine.registry().of(*wheel);
  ASSERT_NE(t, nullptr);
  // The wheel's type still has the field, but with no controller behind it the getter yields none
  // instead of reaching for a removed model.
  EXPECT_TRUE(t->field("camber")->get(*wheel).isNone());
}

}  // namespace
}  // namespace kb::test
