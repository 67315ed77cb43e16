// The automatic-gear setting reaches every car the engine runs: the cars on the road at once, and
// the ones spawned after it changed.
#include "tests/simulation/SimFixture.h"
#include "tuning/VehicleSetup.h"

namespace kb::test {
namespace {

class TransmissionTest : public SimFixture {
 protected:
  // Full throttle on the flat: the gear the car is in after the given seconds.
  int gearAfterFullThrottle(VehicleController& car, double seconds) {
    car.setScriptInputs(1.0f, 0.0f, 0.0f, 0.0f);
    run(seconds);
    return car.model()->currentGear();
  }
};

TEST_F(TransmissionTest, ManualHoldsTheGearOfDrivenAndSpawnedCarsAndAutomaticShiftsAgain) {
  VehicleController& driven = spawnCar({0, 1, 0});
  run(0.5);
  ASSERT_TRUE(VehicleSetup::automaticTransmission());

  VehicleSetup::SetTransmission(false);
  EXPECT_FALSE(VehicleSetup::automaticTransmission());
  EXPECT_EQ(gearAfterFullThrottle(driven, 6.0), 1) << "a manual box never shifts by itself";
  EXPECT_GT(driven.speed(), 20.0f) << "the car was driven";

  VehicleController& spawned = spawnCar({8, 1, 0}, 0, "Car", false);
  run(0.5);
  EXPECT_EQ(gearAfterFullThrottle(spawned, 6.0), 1) << "a car spawned after the change is manual too";

  VehicleSetup::SetTransmission(true);
  EXPECT_GT(gearAfterFullThrottle(driven, 3.0), 1);
  EXPECT_GT(gearAfterFullThrottle(spawned, 3.0), 1);
}

}  // namespace
}  // namespace kb::test
