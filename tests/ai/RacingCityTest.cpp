// Racing opponents on the city's own colliders: every race of the table once, from the countdown
// to every opponent past the finish, by the rules (all finish, no wall, no contact between them,
// nobody put back on the road, nobody moving before the start; drag starters react in time).
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/ai/RacingRig.h"

namespace kb::racetest {
namespace {

TEST(RacingCity, EveryRaceOnceByTheRules) {
  RaceCity city;
  for (const content::RaceInfo& info : content::builtinRaces().races) {
    SCOPED_TRACE(info.name);
    const RaceRun run = city.race(info, 1);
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

}  // namespace
}  // namespace kb::racetest
