// Racing opponents on the city's own colliders: every race of the table once, from the countdown
// to every opponent past the finish, by the rules (all finish, no wall, no contact between them,
// nobody put back on the road, nobody moving before the start; drag starters react in time).
#include <gtest/gtest.h>

#include <cstdio>

#include "content/Cars.h"
#include "tests/ai/RacingRig.h"

namespace kb::racetest {
namespace {

TEST(RacingCity, EveryRaceOnceByTheRules) {
  RaceCity city;
  for (const content::RaceInfo& info : content::builtinRaces().races) {
    SCOPED_TRACE(info.name);
    const RaceRun run = city.race(info, 1);
    std::printf("%s: %d passes\n", info.name.c_str(), run.overtakes);
    EXPECT_EQ(run.opponentContacts, 0);
    for (const OpponentRun& r : run.opponents) {
      SCOPED_TRACE(r.car);
      std::printf("%-15s %-10s skill %.2f pace %.3f time %7.2f s walls %d kerbs %d contacts %d resets %d recoveries %d react %.2f lane %.2f\n",
                  info.name.c_str(), r.car.c_str(), r.skill, r.pace, r.finishTime, r.walls, r.kerbs, r.contacts, r.resets, r.recoveries,
                  r.reaction, r.maxLaneError);
      EXPECT_GT(r.finishTime, 0.0f) << "crosses the finish";
      EXPECT_EQ(r.walls, 0);
      EXPECT_EQ(r.resets, 0);
      EXPECT_FALSE(r.movedBeforeStart);
      if (info.drag) {
        EXPECT_GE(r.reaction, 0.15f - 1e-3f);
        EXPECT_LE(r.reaction, 0.20f + 0.021f);  // one physics step of rounding
        for (size_t k = 0; k < r.shiftRpm.size(); ++k) std::printf("   shift %zu at %.0f rpm, best %.0f\n", k + 1, r.shiftRpm[k], r.bestRpm[k]);
      }
    }
  }
}

// The player's drag start: full throttle `reaction` seconds after the green, the wheel holding the
// lane the grid gave, the automatic box shifting (as a player's car does by default).
PlayerDrive dragStart(float reaction) {
  return [reaction, lane = Vec3(0.0f), dir = Vec3(0.0f)](float since, VehicleController& car, StreetDragRace&) mutable {
    const Transform& t = car.gameObject().transform;
    const Vec3 fwd = t.rotation() * Vec3(0, 0, 1);
    if (glm::length(dir) < 0.5f) {
      lane = t.position();
      dir = glm::normalize(Vec3(fwd.x, 0, fwd.z));
    }
    const Vec3 p = t.position();
    const Vec3 aim = lane + dir * (glm::dot(p - lane, dir) + 20.0f) - p;
    const float lat = glm::dot(Vec3(aim.x, 0, aim.z), ai::rightOf(glm::normalize(Vec3(fwd.x, 0, fwd.z))));
    const float steer = std::clamp(lat * 0.08f, -1.0f, 1.0f);
    car.setScriptInputs(since >= reaction ? 1.0f : 0.0f, 0.0f, steer, 0.0f);
  };
}

TEST(RacingCity, TheDragRaceInTheStarterCarIsWonWithAGoodLaunchAndLostWithABadOne) {
  const content::RaceInfo* drag = nullptr;
  for (const content::RaceInfo& r : content::builtinRaces().races)
    if (r.drag) drag = &r;
  ASSERT_NE(drag, nullptr);
  const content::CarInfo* starter = content::builtinCars().atRoster(1);
  ASSERT_NE(starter, nullptr);
  RaceCity city;
  // each run in a car fresh from the garage (standing in first gear)
  auto run = [&](uint32_t seed, const PlayerDrive& drive) {
    city.usePlayerCar(starter->templateName);
    return city.race(*drag, seed, 120.0f, drive);
  };
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const RaceRun good = run(seed, dragStart(0.0f));
    const RaceRun bad = run(seed, dragStart(1.0f));
    std::printf("drag in %s, seed %u: good launch %d. in %.2f s, bad launch %d. in %.2f s; opponents", starter->carName.c_str(), seed,
                good.playerPosition, good.playerTime, bad.playerPosition, bad.playerTime);
    for (const OpponentRun& r : good.opponents) std::printf(" %s %.2f", r.car.c_str(), r.finishTime);
    std::printf("\n");
    EXPECT_EQ(good.playerPosition, 1);
    EXPECT_GT(bad.playerPosition, 1);
  }
}

}  // namespace
}  // namespace kb::racetest
