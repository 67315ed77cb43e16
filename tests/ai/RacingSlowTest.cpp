// Racing opponents measured: twenty races of every route of the table with different dice, on
// the city's own colliders. The rules hold in every race (all finish, no wall, no contact between
// opponents, nobody put back on the road, nobody moving before the start); the figures are printed:
// each opponent's time against the minimum-time run of its car on the same line (the speed
// profile at the car's limits measured by driving it), by skill; the gap between opponents of equal
// skill; and for the drag race the reaction, the shifts against the best engine speed and the
// distance from the lane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "tests/ai/RacingRig.h"

namespace kb::racetest {
namespace {

constexpr int kRaces = 20;

float median(std::vector<float> v) {
  if (v.empty()) return 0.0f;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
float lowest(const std::vector<float>& v) { return v.empty() ? 0.0f : *std::min_element(v.begin(), v.end()); }
float highest(const std::vector<float>& v) { return v.empty() ? 0.0f : *std::max_element(v.begin(), v.end()); }

std::string templateOf(const std::string& objectName) { return objectName.substr(0, objectName.find("(Clone)")); }

// Seconds of the minimum-time run to `finish` metres along `line` for a car with `limits`.
float minimumTime(const ai::RacingLine& line, const ai::CarLimits& limits, float finish) {
  const std::vector<float> v = ai::speedProfile(line, limits, 0.0f);
  float t = 0.0f;
  for (size_t i = 0; i + 1 < line.points.size() && line.s[i + 1] <= finish; ++i)
    t += (line.s[i + 1] - line.s[i]) / std::max(0.05f, 0.5f * (v[i] + v[i + 1]));
  return t;
}

TEST(RacingMeasured, TwentyRacesOfEveryRoute) {
  RaceCity city;
  std::map<std::string, ai::CarLimits> limits;
  for (const content::RaceInfo& info : content::builtinRaces().races) {
    SCOPED_TRACE(info.name);
    std::map<float, std::vector<float>> bySkill;  // time over the minimum, by skill
    std::vector<float> allRatios, equalGaps, reactions, shiftErrors, laneErrors;
    int contacts = 0, walls = 0, resets = 0, unfinished = 0, falseStarts = 0, kerbs = 0;
    for (int n = 0; n < kRaces; ++n) {
      const RaceRun run = city.race(info, static_cast<uint32_t>(1000 * n + 17));
      contacts += run.opponentContacts;
      std::map<float, std::vector<float>> timesBySkill;
      for (const OpponentRun& r : run.opponents) {
        walls += r.walls;
        kerbs += r.kerbs;
        resets += r.resets;
        unfinished += r.finishTime < 0.0f;
        falseStarts += r.movedBeforeStart;
        if (r.finishTime < 0.0f) continue;
        timesBySkill[r.skill].push_back(r.finishTime);
        if (info.drag) {
          reactions.push_back(r.reaction);
          laneErrors.push_back(r.maxLaneError);
          for (size_t k = 0; k < r.shiftRpm.size(); ++k) shiftErrors.push_back(100.0f * (r.shiftRpm[k] - r.bestRpm[k]) / r.bestRpm[k]);
          continue;
        }
        const std::string car = templateOf(r.car);
        if (!limits.count(car)) limits[car] = measureLimits(city, car);
        const float ratio = r.finishTime / minimumTime(*r.line, limits[car], run.finishDistance);
        allRatios.push_back(ratio);
        bySkill[r.skill].push_back(ratio);
      }
      for (auto& [skill, times] : timesBySkill) {
        if (times.size() < 2) continue;
        std::sort(times.begin(), times.end());
        for (size_t k = 1; k < times.size(); ++k) equalGaps.push_back(100.0f * (times[k] - times[k - 1]) / times[k - 1]);
      }
    }
    EXPECT_EQ(unfinished, 0) << "every opponent crosses the finish";
    EXPECT_EQ(contacts, 0) << "no contact between opponents";
    EXPECT_EQ(walls, 0);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(falseStarts, 0);
    std::printf("%s (%d races, %.0f m): walls %d, kerb touches %d, contacts %d, resets %d, unfinished %d, false starts %d\n",
                info.name.c_str(), kRaces, info.length() - info.runOut, walls, kerbs, contacts, resets, unfinished, falseStarts);
    if (info.drag) {
      std::printf("  reaction s: median %.3f, %.3f..%.3f\n", median(reactions), lowest(reactions), highest(reactions));
      std::printf("  shift rpm vs best, %%: median %+.2f, %+.2f..%+.2f\n", median(shiftErrors), lowest(shiftErrors), highest(shiftErrors));
      std::printf("  off the lane m: median %.3f, worst %.3f\n", median(laneErrors), highest(laneErrors));
      continue;
    }
    for (const auto& [skill, ratios] : bySkill)
      std::printf("  skill %.2f: time / minimum-time run median %.4f, %.4f..%.4f (%zu runs)\n", skill, median(ratios), lowest(ratios),
                  highest(ratios), ratios.size());
    if (!equalGaps.empty())
      std::printf("  equal skill, apart %%: median %.2f, %.2f..%.2f (%zu pairs)\n", median(equalGaps), lowest(equalGaps), highest(equalGaps),
                  equalGaps.size());
  }
  for (const auto& [car, l] : limits)
    std::printf("measured %s: grip %.3f g, brakes %.2f m/s^2, launch %.2f m/s^2\n", car.c_str(), l.grip, l.brake,
                l.accel.empty() ? 0.0f : l.accel.front());
}

// Street races with the player's car in the race (driven by a racing driver a little slower than
// the best) with and without 20 traffic cars about: the course is cleared of traffic when the race
// starts, so the winner's time stays within 10 % of the race without traffic. Printed: contacts of
// the opponents with traffic, the winner's time against the race without traffic, the passes.
TEST(RacingMeasured, RacesInTwentyCarTraffic) {
  constexpr int kSeeds = 3;
  RaceCity quiet(0), busy(20);
  std::vector<float> ratios, trafficContacts, overtakes, quietOvertakes;
  for (const content::RaceInfo& info : content::builtinRaces().races) {
    if (info.drag) continue;
    SCOPED_TRACE(info.name);
    for (int n = 0; n < kSeeds; ++n) {
      const auto seed = static_cast<uint32_t>(300 * n + 11);
      auto winner = [](const RaceRun& r) {
        float best = r.playerTime > 0 ? r.playerTime : 1e9f;
        for (const OpponentRun& o : r.opponents)
          if (o.finishTime > 0) best = std::min(best, o.finishTime);
        return best;
      };
      const RaceRun a = quiet.race(info, seed, 400.0f, racingPlayer(0.9f));
      const RaceRun b = busy.race(info, seed, 400.0f, racingPlayer(0.9f));
      int contacts = 0, unfinished = 0;
      for (const OpponentRun& o : b.opponents) {
        contacts += o.traffic;
        unfinished += o.finishTime < 0;
      }
      const float ratio = winner(b) / winner(a);
      std::printf("%s seed %u: winner %.2f s quiet, %.2f s in traffic (x%.3f); traffic contacts %d; passes %d quiet, %d in traffic; "
                  "unfinished %d; traffic cars about %.1f, within 30 m of the course %.1f\n",
                  info.name.c_str(), seed, winner(a), winner(b), ratio, contacts, a.overtakes, b.overtakes, unfinished, b.trafficActive,
                  b.trafficNearCourse);
      ratios.push_back(ratio);
      trafficContacts.push_back(static_cast<float>(contacts));
      overtakes.push_back(static_cast<float>(b.overtakes));
      quietOvertakes.push_back(static_cast<float>(a.overtakes));
      EXPECT_EQ(unfinished, 0);
      EXPECT_EQ(b.opponentContacts, 0);
    }
  }
  std::printf("in 20-car traffic (%zu races): winner's time / without traffic median %.3f, worst %.3f; traffic contacts per race median %.1f, worst %.0f; "
              "passes per race median %.1f (without traffic %.1f)\n",
              ratios.size(), median(ratios), highest(ratios), median(trafficContacts), highest(trafficContacts), median(overtakes), median(quietOvertakes));
  EXPECT_LE(median(ratios), 1.10f);
}

}  // namespace
}  // namespace kb::racetest
