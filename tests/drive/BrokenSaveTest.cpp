// Stores holding values no build ever wrote (NaN, infinities, 3e38, counts of INT32_MAX, negative
// levels, indices past their lists): the city still loads with a sane traffic count, the car
// drives under throttle on its wheels with fuel inside its tank, and the garage shows its car.
// Every value a reader refuses is named in the log.
#include <cmath>
#include <cstdint>
#include <limits>

#include "customization/CarCustom.h"
#include "garage/Setting.h"
#include "platform/ai/Traffic.h"
#include "platform/log/Log.h"
#include "platform/simulation/ChaseCamera.h"
#include "tests/drive/CityRig.h"
#include "tests/garage/GarageRig.h"

namespace kb::testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

const char* const kSetUpFloats[] = {
    "_FrontCamber", "_RearCamber", "_FrontSuspensionsDistance", "_RearSuspensionsDistance", "_FrontSuspensionsSpring",
    "_RearSuspensionsSpring", "_FrontSuspensionsDamper", "_RearSuspensionsDamper", "_MaximumSpeed", "_MaximumBrake",
    "_MaximumTorque", "_MaxEngineRpm", "_GearShiftingThreshold", "_ClutchingThreshold", "_EngineInteria",
    "_FuelTank", "_FrontSpacer", "_RearSpacer", "_HeadlightsColor_r", "_HeadlightsColor_g", "_HeadlightsColor_b", "_HeadlightsColor_a"};
// The figures whose setters hold them inside their limits: a finite value of any size is theirs to limit.
bool limitedBySetter(const std::string& suffix) {
  return suffix == "_MaximumSpeed" || suffix == "_MaximumBrake" || suffix == "_MaximumTorque" ||
         suffix == "_GearShiftingThreshold" || suffix == "_ClutchingThreshold";
}

class BrokenSaveCity : public CityFixture {};

TEST_F(BrokenSaveCity, ATrafficCountIsHeldToTheSlidersRange) {
  const struct {
    int32_t stored, cars;
  } cases[] = {{INT32_MAX, 5}, {INT32_MIN, 5}, {-7, 5}, {21, 5}, {20, 20}, {0, 0}, {3, 3}};
  for (const auto& c : cases) {
    freshStore();
    SecurePrefs::SetInt("TrafficCarsNum", c.stored);
    openCity(1, 4.0f);  // the traffic is placed once its holder is shown, 3.5 s in
    auto* traffic = scene().findObjectOfType<ai::TrafficManager>(true);
    ASSERT_NE(traffic, nullptr);
    EXPECT_EQ(traffic->carCount, c.cars) << c.stored;
    EXPECT_LE(traffic->drivers().size(), static_cast<std::size_t>(c.cars)) << c.stored;
  }
}

// Every float of the car's set-up, its spacers, fuel, dirt, lamp colour and the chase camera set
// to one broken value at once; the car must still be a car.
TEST_F(BrokenSaveCity, ABrokenSetUpStillDrivesOnItsWheels) {
  const content::CarInfo& nasim = *content::builtinCars().atRoster(1);
  const vehicle::VehicleFigures& stock = nasim.figures;
  const struct {
    float stored;
    float torque, brake, speed;  // what the limited figures load as
  } cases[] = {
      {kNaN, stock.maxEngineTorque, stock.brakeTorque, stock.maxSpeed},
      {kInf, stock.maxEngineTorque, stock.brakeTorque, stock.maxSpeed},
      {-kInf, stock.maxEngineTorque, stock.brakeTorque, stock.maxSpeed},
      {3e38f, 50000, 50000, 400},
      {1e6f, 50000, 50000, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    freshStore();
    log::clear();
    for (const char* suffix : kSetUpFloats) Prefs::SetFloat(std::string("Car1(Clone)") + suffix, c.stored);
    SecurePrefs::SetFloat("DirtLvlCar1(Clone)", c.stored);
    SecurePrefs::SetInt("CO", 1);  // the camera defaults were stored long ago
    Prefs::SetFloat("CameraHeight", c.stored);
    Prefs::SetFloat("CameraDistance", c.stored);
    openCity(1, 1.5f);
    ASSERT_NE(vehicle(), nullptr);
    const vehicle::VehicleFigures& f = model().figures();
    EXPECT_FLOAT_EQ(f.maxEngineTorque, c.torque);
    EXPECT_FLOAT_EQ(f.brakeTorque, c.brake);
    EXPECT_FLOAT_EQ(f.maxSpeed, c.speed);
    for (const auto& w : f.wheels) {
      EXPECT_EQ(w.offset, 0.0f) << "spacers";
      EXPECT_FLOAT_EQ(w.suspensionDistance, stock.wheels[0].suspensionDistance);
      EXPECT_FLOAT_EQ(w.spring, stock.wheels[0].spring);
      EXPECT_FLOAT_EQ(w.camber, stock.wheels[0].camber);
    }
    EXPECT_FLOAT_EQ(f.maxEngineRPM, stock.maxEngineRPM);
    EXPECT_FLOAT_EQ(f.engineInertia, stock.engineInertia);
    EXPECT_TRUE(std::isfinite(f.gearShiftingThreshold) && std::isfinite(f.clutchInertia));
    const float full = model().fuelLevel();
    EXPECT_TRUE(full > 0.0f && full <= model().fuelCapacity()) << full;
    const CarCustom& look = *loader().CarLoaded->GetComponent<CarCustom>();
    EXPECT_TRUE(look.DirtLvl >= 0.0f && look.DirtLvl < 1.0f) << look.DirtLvl;
    const ChaseCamera& cam = *scene().findObjectOfType<Setting>(true)->MainCam;
    EXPECT_EQ(cam.height, 2.0f);
    EXPECT_EQ(cam.distance, 6.0f);
    for (const char* suffix : kSetUpFloats) {
      const std::string key = std::string("Car1(Clone)") + suffix;
      if (!std::isfinite(c.stored) || !limitedBySetter(suffix)) {
        EXPECT_TRUE(log::contains("\"" + key + "\"")) << key << " is named in the log";
      }
    }
    EXPECT_TRUE(log::contains("\"CameraHeight\"") && log::contains("\"DirtLvlCar1(Clone)\""));

    // full throttle for three seconds: it drives off along the road, on its wheels
    const Vec3 start = vehicle()->gameObject().transform.position();
    vehicle()->setScriptInputs(1, 0, 0, 0);
    run(3.0f);
    const Vec3 at = vehicle()->gameObject().transform.position();
    EXPECT_GT(glm::length(Vec2(at.x - start.x, at.z - start.z)), 10.0f);
    EXPECT_LT(std::abs(at.y - start.y), 0.5f) << "on the ground";
    EXPECT_GE(model().groundedWheels(), 3);
    EXPECT_TRUE(model().fuelLevel() >= 0.0f && model().fuelLevel() <= full);
  }
}

class BrokenSaveGarage : public GarageFixture {};

// Selections, levels and indices far outside their lists: the garage shows its first car with no
// levels and no parts.
TEST_F(BrokenSaveGarage, IndicesAndLevelsOutsideTheirListsFallBack) {
  const int32_t cases[] = {INT32_MAX, INT32_MIN, -1};
  for (int32_t bad : cases) {
    SCOPED_TRACE(bad);
    restartGame();
    SecurePrefs::SetInt("CarN", bad);
    Prefs::SetInt("Up4", 0);  // the roster's one-time move of the selection runs on it
    for (const char* level : {"EngineNasim", "BrakeNasim", "SpeedNasim", "HeadersNasim", "PoliNasim"})
      SecurePrefs::SetInt(level, bad);
    openGarage();
    EXPECT_EQ(roster().carnumber, 1);
    EXPECT_EQ(roster().SpawnedCar->name, "Car1(Clone)");
    EXPECT_EQ(SecurePrefs::GetInt("CarN"), bad) << "the stored selection is left as it is";
    EXPECT_EQ(car().EngineLevel, 0);
    EXPECT_EQ(car().BrakeLevel, 0);
    EXPECT_EQ(car().SpeedLevel, 0);
    EXPECT_EQ(car().Headers, 0);
    EXPECT_EQ(car().Poli, 0);
    EXPECT_FLOAT_EQ(figures().maxSpeed, content::builtinCars().atRoster(1)->figures.maxSpeed) << "no part bonus";
    EXPECT_TRUE(log::contains("\"EngineNasim\"") && log::contains("\"HeadersNasim\""));
  }
}

}  // namespace
}  // namespace kb::testing
