// The game's own nine cars on the city's own colliders: parked, flat out from the spawn point, the
// declared 0-100 and the top speed, every tuning level felt, the classes told apart, the boundary
// walls at 300 km/h and slides a player can hold. Each test drives the whole roster.
#include <gtest/gtest.h>

#include <string>

#include "tests/citydrive/Drives.h"

namespace kb::citydrive {
namespace {

// The figures a tuning level changes (the tuning shop's own steps).
constexpr float kEngineStep = 100.0f, kBrakeStep = 330.0f, kSpeedStep = 5.0f;
constexpr int kEngineLevels = 6, kBrakeLevels = 7, kSpeedLevels = 6;

std::span<const content::CarInfo> roster() { return content::builtinCars().realCars(); }

bool tall(const content::CarInfo& c) {
  return c.look.style == content::BodyStyle::Van || c.look.style == content::BodyStyle::Pickup || c.look.style == content::BodyStyle::Suv;
}
bool low(const content::CarInfo& c) {
  return c.look.style == content::BodyStyle::Coupe || c.look.style == content::BodyStyle::Supercar;
}

class CityDrive : public ::testing::Test {
 protected:
  CityRig rig;
};

TEST_F(CityDrive, EveryCarStandsStillAtTheSpawnPoint) {
  ASSERT_EQ(roster().size(), 9u);
  for (const auto& c : roster()) {
    SCOPED_TRACE(c.carName);
    const Rest r = standStill(rig, c);
    EXPECT_LT(r.heightSwing, 0.01f);
    EXPECT_EQ(r.framesShort, 0) << "every wheel down every step";
    EXPECT_LT(r.creep, 0.3f);
  }
}

TEST_F(CityDrive, FlatOutFromTheSpawnPointKeepsItsLaneAndShiftsByTheEngine) {
  for (const auto& c : roster()) {
    SCOPED_TRACE(c.carName);
    const Straight s = flatOut(rig, c);
    EXPECT_LT(s.deviation, 1.0f);
    EXPECT_LT(s.shiftDrop, 3.0f) << "km/h lost over a gear change";
    EXPECT_LE(s.limiterHeld, 0.3f);
    EXPECT_LE(s.slipSettled, 0.5f) << "the driven wheels grip within half a second of the start";
    EXPECT_GE(s.topGear, 2) << "it shifted up";
  }
}

// Where first gear ends flat out from a standstill (the automatic box's first shift), km/h: what
// cars of the class really do, from the car's own gear ratios.
TEST_F(CityDrive, FirstGearEndsWhereTheClassDoes) {
  using content::BodyStyle;
  for (const auto& c : roster()) {
    SCOPED_TRACE(c.carName);
    const float v = firstGearEnd(rig, c);
    const BodyStyle s = c.look.style;
    const bool sporty = s == BodyStyle::Coupe || s == BodyStyle::Muscle || s == BodyStyle::Supercar;
    const float lo = s == BodyStyle::Van ? 30.0f : sporty ? 60.0f : 40.0f;
    const float hi = s == BodyStyle::Supercar ? 110.0f : sporty ? 85.0f : 65.0f;
    EXPECT_GE(v, lo);
    EXPECT_LE(v, hi);
  }
}

TEST_F(CityDrive, DeclaredZeroToHundredAndTopSpeedHold) {
  for (const auto& c : roster()) {
    SCOPED_TRACE(c.carName);
    const float t = zeroToHundred(rig, c, c.figures.maxEngineTorque);
    EXPECT_NEAR(t, c.zeroToHundred, c.zeroToHundred * 0.15f);
    EXPECT_NEAR(topSpeed(rig, c, c.figures.maxSpeed), c.figures.maxSpeed, c.figures.maxSpeed * 0.03f);
  }
  // believable for the class
  EXPECT_NEAR(content::builtinCars().byCarName("Nasim")->zeroToHundred, 11.0f, 1.0f);
  for (const auto& c : roster())
    if (c.look.style == content::BodyStyle::Supercar) {
      EXPECT_NEAR(c.zeroToHundred, 3.5f, 0.5f) << c.carName;
    }
}

// 100-0 km/h with the stock brakes, metres: what cars of the class really need.
struct StopRange {
  float shortest, longest;
};
StopRange realStop(content::BodyStyle style) {
  using content::BodyStyle;
  switch (style) {
    case BodyStyle::Hatchback: return {36, 42};
    case BodyStyle::Sedan: return {35, 40};
    case BodyStyle::Coupe: return {34, 38.5f};
    case BodyStyle::Muscle: return {35, 39.5f};
    case BodyStyle::Supercar: return {31, 35.5f};
    case BodyStyle::Pickup: return {40, 47};
    case BodyStyle::Suv: return {38, 44};
    case BodyStyle::Van: return {44, 52};
  }
  return {30, 50};
}

TEST_F(CityDrive, EveryBrakeLevelShortensTheStop) {
  for (const auto& c : roster()) {
    SCOPED_TRACE(c.carName);
    const Stop stock = stopFromHundred(rig, c, c.figures.brakeTorque);
    const StopRange real = realStop(c.look.style);
    EXPECT_GE(stock.distance, real.shortest);
    EXPECT_LE(stock.distance, real.longest);
    Stop last = stock;
    for (int level = 1; level <= kBrakeLevels; ++level) {
      const Stop s = stopFromHundred(rig, c, c.figures.brakeTorque + kBrakeStep * static_cast<float>(level));
      EXPECT_LT(s.distance, last.distance - 0.05f) << "level " << level;
      last = s;
    }
    EXPECT_TRUE(last.abs) << "full brakes reach the limit, where ABS holds them";
  }
}

// Every engine level is felt until the tyres hold the car at their limit for most of the way (a
// further level then only quickens what is left); it is never slower. Where traction control holds
// a full engine, the tyres pass on nearly all they can: the control must not guess the limit low.
TEST_F(CityDrive, EngineLevelsQuickenZeroToHundred) {
  for (const auto& c : roster()) {
    SCOPED_TRACE(c.carName);
    const Sprint stock = sprintToHundred(rig, c, c.figures.maxEngineTorque);
    Sprint last = stock;
    for (int level = 1; level <= kEngineLevels; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      const Sprint s = sprintToHundred(rig, c, c.figures.maxEngineTorque + kEngineStep * static_cast<float>(level));
      EXPECT_LE(s.time, last.time + kStep);
      if (last.tyreLimited < 0.75f) {
        EXPECT_LT(s.time, last.time * 0.98f) << "the level is felt while the tyres have grip to spare";
      }
      last = s;
    }
    EXPECT_LT(last.time, stock.time * 0.85f) << "a full engine";
    EXPECT_GT(last.gripUsed, 0.92f) << "a full engine gets what the tyres pass on";
  }
}

// 40-110 km/h, the overtaking sprint: every engine level is at least 4 % quicker while the tyres
// have grip to spare for most of it, and never slower once they hold the car at their limit.
TEST_F(CityDrive, EngineLevelsQuickenFortyToHundredTen) {
  for (const auto& c : roster()) {
    SCOPED_TRACE(c.carName);
    RollOn last = fortyToHundredTen(rig, c, c.figures.maxEngineTorque);
    for (int level = 1; level <= kEngineLevels; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      const RollOn r = fortyToHundredTen(rig, c, c.figures.maxEngineTorque + kEngineStep * static_cast<float>(level));
      EXPECT_LE(r.time, last.time + kStep);
      if (last.tyreLimited < 0.5f) {
        EXPECT_LT(r.time, last.time * 0.96f);
      }
      last = r;
    }
  }
}

TEST_F(CityDrive, EveryTopSpeedLevelRaisesTheTopSpeed) {
  for (const auto& c : roster()) {
    SCOPED_TRACE(c.carName);
    float last = 0.0f;
    for (int level = 0; level <= kSpeedLevels; ++level) {
      const float v = topSpeed(rig, c, c.figures.maxSpeed + kSpeedStep * static_cast<float>(level));
      EXPECT_GT(v, last + 2.0f) << "level " << level;
      last = v;
    }
  }
}

TEST_F(CityDrive, TallCarsLeanAndTheVanTurnsSlowerThanTheSupercars) {
  float van = 0.0f, supercar = 1e9f;
  for (const auto& c : roster()) {
    SCOPED_TRACE(c.carName);
    float pull = 0.0f;
    const float roll = rollInTurn(rig, c, 0.6f, &pull);
    EXPECT_NEAR(pull, 0.6f, 0.03f) << "g in the turn";
    if (tall(c)) {
      EXPECT_GE(roll, 3.0f);
      EXPECT_LE(roll, 6.0f);
    } else if (low(c)) {
      EXPECT_LT(roll, 2.5f);
    }
    const float turned = fullLockHeading(rig, c);
    EXPECT_GT((rig.car().rotation() * vehicle::kUp).y, 0.9f) << "full lock at 100 km/h keeps it on its wheels";
    if (c.look.style == content::BodyStyle::Van) van = turned;
    if (c.look.style == content::BodyStyle::Supercar) supercar = std::min(supercar, turned);
  }
  EXPECT_LT(van, supercar * 0.8f);
}

// The three boundary fences at 300 km/h, each from 40 m in, across the ring road (the east side is
// the sea, which takes the car back: CityEdgesTest): the car stops at the fence, stays in the map
// and on the ground.
TEST_F(CityDrive, ThreeHundredIntoAnyBoundaryWallStaysInTheMap) {
  const city::CityLayout& l = plan();
  struct Wall {
    const char* name;
    Vec3 start;
    float yaw;
    Vec3 inward;   // towards the map
    float face;    // the wall's inner face along -inward
  };
  const Wall walls[] = {
      {"west", {l.landMin.x + 40.0f, 0.6f, 4.1f}, -90.0f, {1, 0, 0}, l.landMin.x},
      {"north", {kLaneX, 0.6f, l.landMax.z - 40.0f}, 0.0f, {0, 0, -1}, -l.landMax.z},
      {"south", {kLaneX - 8.2f, 0.6f, l.landMin.z + 40.0f}, 180.0f, {0, 0, 1}, l.landMin.z},
  };
  for (const auto& c : roster()) {
    for (const Wall& w : walls) {
      SCOPED_TRACE(c.carName + " " + w.name);
      VehicleModel& car = rig.drive(c, &w.start, w.yaw);
      car.setVelocity(car.rotation() * vehicle::kForward * (300.0f / 3.6f));
      car.inputs() = {};
      car.inputs().throttle = 1.0f;
      float deepest = 1e9f, lowest = 1e9f;
      rig.run(4.0f, [&](float) {
        deepest = std::min(deepest, glm::dot(car.position(), w.inward) - w.face);
        lowest = std::min(lowest, car.position().y);
      });
      EXPECT_GT(deepest, 0.0f) << "the car's middle never passes the wall's face";
      EXPECT_GT(glm::dot(car.position(), w.inward) - w.face, 0.0f);
      EXPECT_GT(lowest, 0.1f) << "never through the ground";
    }
  }
}

TEST_F(CityDrive, DriftsAPlayerCanHold) {
  for (const auto& c : roster()) {
    SCOPED_TRACE(c.carName);
    if (c.look.style == content::BodyStyle::Van) continue;  // a three-tonne van lifts a wheel instead
    EXPECT_GE(handbrakeSlide(rig, c), 1.0f) << "handbrake turn";
    const bool sporty = c.figures.drivetrain == vehicle::Drivetrain::RWD && c.look.style != content::BodyStyle::Pickup;
    if (sporty) {
      EXPECT_GE(powerSlide(rig, c), 2.0f) << "power slide on throttle and steering";
      // full throttle and full lock from 35 km/h hold the tail out, whichever way traction control
      // is set (it keeps out of a slide the driver has started); letting go gathers the car up
      for (bool tcs : {true, false}) {
        SCOPED_TRACE(tcs ? "traction control on" : "traction control off");
        const HeldSlide h = powerSlideHeld(rig, c, tcs);
        EXPECT_GE(h.sliding, 2.0f);
        EXPECT_LE(h.recovery, 1.0f);
      }
    }
    if (c.figures.drivetrain == vehicle::Drivetrain::FWD) {
      const Recovery r = handbrakeRecovery(rig, c);
      EXPECT_LE(r.time, 1.2f) << "straight again after the handbrake, the wheel let go";
      EXPECT_LT(r.turned, 90.0f);
    }
  }
}

}  // namespace
}  // namespace kb::citydrive
