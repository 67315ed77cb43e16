// The police figures: long chases in the city (label slow).
#include <cstdio>

#include "tests/ai/PoliceRig.h"

namespace kb::testing {
namespace {

// [SECTION] measurements (slow)

// The figures: first touch of a player fleeing at 60, 70 and 80 km/h and of a stopped one, the
// longest time stuck, over several seeds and deliveries.
TEST_F(PoliceCityTest, FiguresFirstTouchOfAFleeingAndAStoppedPlayer) {
  std::vector<float> fleeing, stopped, arrests;
  float stuck = 0.0f;
  int untouched = 0, runs = 0, walls = 0, hitTraffic = 0;
  const float speeds[] = {60.0f, 70.0f, 80.0f};
  for (uint32_t seed = 1; seed <= 4; ++seed)
    for (float kmh : speeds) {
      restartGame();
      city(seed);
      const Chase c = chase(120.0f, kmh, seed, static_cast<int>((seed * 3 + static_cast<uint32_t>(kmh)) % static_cast<uint32_t>(levels_->missionCount())));
      std::printf("seed %u, %.0f km/h: first touch %.1f s, %d touches, arrest %.1f s, stuck %.1f s, %d back-offs, %.0f%% straight, %d wall and %d traffic contacts\n",
                  seed, kmh, c.firstTouch, c.touches, c.arrest, c.longestStuck, c.backOffs, c.direct * 100.0f, c.walls, c.traffic);
      walls += c.walls;
      hitTraffic += c.traffic;
      fleeing.push_back(c.firstTouch < 0.0f ? 1e9f : c.firstTouch);
      if (c.firstTouch < 0.0f) ++untouched;
      if (c.arrest > 0.0f) arrests.push_back(c.arrest);
      stuck = std::max(stuck, c.longestStuck);
      ++runs;
    }
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    restartGame();
    city(seed);
    const Chase c = chase(90.0f, 0.0f, seed, static_cast<int>(seed) % levels_->missionCount());
    std::printf("seed %u, stopped: first touch %.1f s, arrest %.1f s, stuck %.1f s\n", seed, c.firstTouch, c.arrest, c.longestStuck);
    stopped.push_back(c.firstTouch < 0.0f ? 1e9f : c.firstTouch);
    stuck = std::max(stuck, c.longestStuck);
  }
  std::printf("fleeing at 60-80 km/h: median first touch %.1f s (%d of %d untouched in 120 s), %zu arrests (median %.1f s), %d wall and %d traffic contacts in all; stopped: median %.1f s; longest stuck %.1f s\n",
              median(fleeing), untouched, runs, arrests.size(), median(arrests), walls, hitTraffic, median(stopped), stuck);
  EXPECT_LE(median(fleeing), 30.0f);
  EXPECT_LE(median(stopped), 15.0f);
  EXPECT_LE(stuck, 3.0f);
}

// The delivery outcome: a player driving every delivery of the ring at a steady 60 or 80 km/h by
// the fewest streets, the mission's police after it: paid in time, paid late, or caught.
TEST_F(PoliceCityTest, FiguresDeliveryOutcomes) {
  int paid = 0, late = 0, caught = 0, neither = 0;
  std::vector<float> caughtAfter, paidAfter;
  for (float kmh : {60.0f, 80.0f}) {
    restartGame();
    city(static_cast<uint32_t>(kmh));
    for (int k = 0; k < levels_->missionCount(); ++k) {
      const int32_t xp = SecurePrefs::GetInt("LevelXp");
      startDelivery(k);
      FleeingPlayer& f = flee(kmh, traffic_->police(), static_cast<uint32_t>(k + 1));
      f.deliverTo = levels_->LevelsEnd[static_cast<size_t>(k)]->transform.position();
      const float limit = static_cast<float>(levels_->Time[static_cast<size_t>(k)]);
      float t = 0.0f;
      while (levels_->running() && t < limit + 60.0f) {
        engine().frame();
        t += 1.0f / 60.0f;
      }
      const bool gotPaid = SecurePrefs::GetInt("LevelXp") > xp;
      const char* outcome = "still running";
      if (levels_->running()) ++neither;
      else if (!gotPaid) ++caught, caughtAfter.push_back(t), outcome = "caught";
      else if (t > limit) ++late, paidAfter.push_back(t), outcome = "paid late";
      else ++paid, paidAfter.push_back(t), outcome = "paid in time";
      std::printf("delivery %d at %.0f km/h (%.0f s on the clock): %s after %.1f s\n", k + 1, kmh, limit, outcome, t);
      car_->gameObject().scene().destroy(*car_->gameObject().GetComponent<FleeingPlayer>());
      if (levels_->running()) levels_->LoseLevel();
      seconds(1.5);
    }
  }
  std::printf("deliveries: %d paid in time, %d paid late, %d caught (median after %.1f s), %d still running\n", paid, late, caught,
              median(caughtAfter), neither);
  // the driving decides: some deliveries are made, some lost (a run still going is the test
  // driver missing the bay)
  EXPECT_GT(paid + late, 0);
  EXPECT_GT(caught, 0);
}

// Give-up time after losing sight, over several seeds and deliveries.
TEST_F(PoliceCityTest, FiguresGiveUpAfterLosingSight) {
  std::vector<float> after;
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    restartGame();
    city(seed);
    const auto [t, nearest] = giveUp(static_cast<int>(seed) % levels_->missionCount());
    std::printf("seed %u: gave up %.1f s after losing sight, came within %.0f m of the last sighting\n", seed, t, nearest);
    after.push_back(t);
    EXPECT_NEAR(t, 20.0f, 1.5f);
  }
  std::printf("give-up after losing sight: median %.1f s\n", median(after));
}

}  // namespace
}  // namespace kb::testing
