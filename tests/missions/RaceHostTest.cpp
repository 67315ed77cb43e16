// Street races in the city as the player gets it: the start point, the host's start, the grid,
// the countdown, the halfway and finish lines crossed by the cars themselves, the payout by
// finishing position, and the race removed afterwards or given up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/StoredKeys.h"
#include "missions/StreetRace.h"
#include "platform/ai/RacingAi.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "tests/core/GameFixture.h"

namespace kb::testing {
namespace {

class RaceHostTest : public GameFixture {
 protected:
  RaceHostTest() { checkKeys = true; }

  void city() {
    SecurePrefs::SetInt(keys::SelectedCar, 1);
    engine().loadSceneNow(2);
    frames(3);
    car_ = activePlayerVehicle(engine());
    ASSERT_TRUE(car_ && car_->model());
    host_ = scene().findObjectOfType<StreetRaceManager>();
    ASSERT_TRUE(host_);
  }
  Scene& scene() { return *engine().activeScene(); }
  void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60.0))); }
  int32_t coins() { return SecurePrefs::GetInt("RZC"); }
  int32_t gems() { return SecurePrefs::GetInt("RZG"); }
  int32_t xp() { return SecurePrefs::GetInt(keys::levelXp()); }
  void press(const char* op) { engine().registry().call(*host_, op, {}); }

  // The host starts a race and the countdown runs out.
  StreetDragRace& startAndGo() {
    press("StartRace");
    StreetDragRace* r = host_->race();
    EXPECT_TRUE(r);
    seconds(6.5);
    EXPECT_TRUE(r->raceStarted());
    return *r;
  }
  // Puts `car` on the named line of the race and lets the physics see it there.
  void cross(GameObject& car, StreetDragRace& race, const char* line) {
    GameObject* l = race.gameObject().find(line);
    ASSERT_TRUE(l);
    // an opponent's driver would take it back to where it was on the course
    if (auto* ai = car.GetComponent<ai::RacingAiInput>()) ai->setEnabled(false);
    car.GetComponent<VehicleController>()->placeAt(l->transform.position() + Vec3(0, 0.1f, 0), l->transform.rotation());
    frames(4);
    // and off it again, out of the way
    car.GetComponent<VehicleController>()->placeAt(l->transform.position() + l->transform.rotation() * Vec3(0, 0.1f, 25.0f), l->transform.rotation());
    frames(2);
  }

  VehicleController* car_ = nullptr;
  StreetRaceManager* host_ = nullptr;
};

TEST_F(RaceHostTest, StartPointStartsOneRaceOnItsGrid) {
  city();
  // the start point's panel shows while the car stands in it
  GameObject* start = host_->_startRacePos;
  ASSERT_TRUE(start && host_->_racePnlStart);
  car_->placeAt(start->transform.position() + Vec3(0, 0.1f, 0), Quat(1, 0, 0, 0));
  frames(4);
  EXPECT_TRUE(host_->_racePnlStart->activeSelf());
  car_->placeAt(start->transform.position() + Vec3(0, 0.1f, 40.0f), Quat(1, 0, 0, 0));
  frames(4);
  EXPECT_FALSE(host_->_racePnlStart->activeSelf());

  // moving when the start is pressed: frozen, then put on the grid
  car_->model()->setVelocity({0, 0, 12});
  press("StartRace");
  StreetDragRace* race = host_->race();
  ASSERT_TRUE(race);
  EXPECT_EQ(host_->_raceInstance, &race->gameObject());
  EXPECT_TRUE(car_->kinematic());
  press("StartRace");  // a second start while one runs changes nothing
  EXPECT_EQ(host_->race(), race);
  EXPECT_EQ(host_->_spawnRace->children().size(), 1u);
  EXPECT_FALSE(start->activeSelf());

  frames(1);
  auto* label = race->TxtDisplay ? race->TxtDisplay->GetComponent<ui::Text>() : nullptr;
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text, "5");
  seconds(1.2);
  const Vec3 spot = race->_playerPosition->transform.position();
  EXPECT_LT(glm::length(car_->gameObject().transform.position() - spot), 0.5f);
  seconds(5.3);
  EXPECT_TRUE(race->raceStarted());
  EXPECT_EQ(label->text, "");
  EXPECT_FALSE(car_->kinematic());
  seconds(1.0);
  ASSERT_TRUE(race->raceStatistics);
  EXPECT_EQ(race->raceStatistics->startRequests(), 1) << "the lights are asked for once";
  for (GameObject* ai : race->_playerAi) EXPECT_TRUE(ai->GetComponent<ai::RacingAiInput>()->isActiveAndEnabled());
}

TEST_F(RaceHostTest, PaysByFinishingPosition) {
  struct Case {
    int opponentsFirst;
    int position, gems;
    int coinsLo, coinsHi, xpLo, xpHi;
    Color panel;
  };
  const Case cases[] = {{0, 1, 2, 500, 599, 100, 399, {0, 1, 0, 1}},
                        {1, 2, 1, 300, 300, 150, 150, {1, 0, 0, 1}},
                        {2, 3, 0, 200, 200, 100, 100, {1, 0, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opponentsFirst);
    restartGame();
    city();
    const int32_t coins0 = coins(), gems0 = gems(), xp0 = xp();
    StreetDragRace& race = startAndGo();
    ASSERT_GE(static_cast<int>(race._playerAi.size()), c.opponentsFirst);
    cross(car_->gameObject(), race, "HalfLine");
    for (int i = 0; i < c.opponentsFirst; ++i) {
      cross(*race._playerAi[static_cast<size_t>(i)], race, "EndLine");
      cross(*race._playerAi[static_cast<size_t>(i)], race, "EndLine");  // once per car, however often
    }
    cross(car_->gameObject(), race, "EndLine");
    ASSERT_TRUE(race.finished());
    EXPECT_EQ(race._playerPos, c.position);
    EXPECT_GE(coins() - coins0, c.coinsLo);
    EXPECT_LE(coins() - coins0, c.coinsHi);
    EXPECT_EQ(gems() - gems0, c.gems);
    EXPECT_GE(xp() - xp0, c.xpLo);
    EXPECT_LE(xp() - xp0, c.xpHi);
    ASSERT_TRUE(host_->_racePnlEnd->activeSelf());
    const Color shown = host_->_racePnlEnd->GetComponent<ui::Image>()->color;
    EXPECT_EQ(shown.r, c.panel.r);
    EXPECT_EQ(shown.g, c.panel.g);
    EXPECT_EQ(host_->_winOrLose->text, c.position == 1 ? host_->_winTxt : host_->_loseTxt);
    EXPECT_EQ(host_->_rewardTxt->text, std::to_string(coins() - coins0));

    // crossing again before the race is removed pays nothing more
    const int32_t paid = coins();
    cross(car_->gameObject(), race, "EndLine");
    EXPECT_EQ(coins(), paid);
    seconds(3.2);
    EXPECT_EQ(host_->race(), nullptr) << "removed 3 s after the finish";
    press("EndRace");
    EXPECT_FALSE(host_->_racePnlEnd->activeSelf());
    EXPECT_TRUE(host_->_startRacePos->activeSelf());
  }
}

// The player and an opponent reach the finish in the same physics step, side by side: whichever
// the trigger reports first, the one whose nose reached the line first is placed ahead.
TEST_F(RaceHostTest, CarsReachingTheFinishInOneStepArePlacedByWhoReachedItFirst) {
  for (const bool playerFirst : {true, false}) {
    SCOPED_TRACE(playerFirst ? "player a nose ahead" : "opponent a nose ahead");
    restartGame();
    city();
    StreetDragRace& race = startAndGo();
    ASSERT_FALSE(race._playerAi.empty());
    for (GameObject* o : race._playerAi)
      if (auto* ai = o->GetComponent<ai::RacingAiInput>()) ai->setEnabled(false);
    cross(car_->gameObject(), race, "HalfLine");
    GameObject* line = race.gameObject().find("EndLine");
    ASSERT_TRUE(line && line->activeSelf());
    const Quat q = line->transform.rotation();
    const Vec3 along = q * Vec3(0, 0, 1), side = q * Vec3(1, 0, 0);
    // the nose `past` m beyond the trigger's near side (1 m before the line), at 15 m/s: both are
    // inside it after the next step
    auto put = [&](VehicleController& vc, float across, float past) {
      const float half = vc.model()->figures().dimensions.z * 0.5f;
      vc.placeAt(line->transform.position() + side * across + along * (past - 1.0f - half) + Vec3(0, 0.1f, 0), q);
      vc.model()->setVelocity(along * 15.0f);
    };
    VehicleController& opponent = *race._playerAi.front()->GetComponent<VehicleController>();
    put(*car_, -2.4f, playerFirst ? 0.15f : -0.1f);
    put(opponent, 2.4f, playerFirst ? -0.1f : 0.15f);
    frames(3);
    ASSERT_TRUE(race.finished());
    EXPECT_EQ(race._playerPos, playerFirst ? 1 : 2);
  }
}

TEST_F(RaceHostTest, RetiringOrDrivingAwayGivesTheRaceUp) {
  city();
  startAndGo();
  press("Retire");
  frames(2);
  EXPECT_EQ(host_->race(), nullptr);
  EXPECT_TRUE(host_->_startRacePos->activeSelf());
  EXPECT_FALSE(car_->kinematic());
  const int32_t coins0 = coins();

  // a new race can start; driving far off the course gives it up too, unpaid
  StreetDragRace& race = startAndGo();
  // a street well off this race's course
  auto offCourse = [&](const Vec3& p) {
    float best = 1e9f;
    const auto& c = race.raceStatistics->waypoints;
    for (size_t i = 0; i + 1 < c.size(); ++i) {
      const Vec3 d = c[i + 1] - c[i];
      const float t = std::clamp(glm::dot(p - c[i], d) / glm::dot(d, d), 0.0f, 1.0f);
      best = std::min(best, glm::length(p - (c[i] + d * t)));
    }
    return best;
  };
  Vec3 away{0.0f};
  for (float x : {-180.0f, -120.0f, -60.0f, 0.0f, 60.0f, 120.0f})
    for (float z : {-180.0f, -120.0f, -60.0f, 0.0f, 60.0f, 120.0f, 180.0f})
      if (offCourse({x, 0, z}) > offCourse(away) + 1.0f) away = {x, 0, z};
  ASSERT_GT(offCourse(away), race.leaveDistance);
  car_->placeAt(away + Vec3(0, 0.1f, 0), glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
  seconds(race.leaveGrace + 1.5);
  EXPECT_EQ(host_->race(), nullptr);
  EXPECT_TRUE(host_->_startRacePos->activeSelf());
  EXPECT_EQ(coins(), coins0);
}

TEST_F(RaceHostTest, TheTimeLimitRetiresAPlayerWhoNeverFinishes) {
  city();
  const int32_t coins0 = coins(), gems0 = gems(), xp0 = xp();
  StreetDragRace& race = startAndGo();
  // worked out from the course at the start: far longer than the opponents need, not forever
  EXPECT_GT(race.TimeLimit, 60.0f);
  EXPECT_LT(race.TimeLimit, 600.0f);
  race.TimeLimit = race.sinceStart() + 1.0f;
  seconds(0.5);
  EXPECT_FALSE(race.finished());
  seconds(1.0);
  ASSERT_TRUE(race.finished());
  EXPECT_TRUE(race.retired());
  EXPECT_TRUE(host_->lastRetired);
  EXPECT_FALSE(host_->racing());
  ASSERT_TRUE(host_->_racePnlEnd->activeSelf());
  EXPECT_EQ(host_->_racePnlEnd->GetComponent<ui::Image>()->color.g, 0.0f) << "shown as lost";
  EXPECT_EQ(host_->_winOrLose->text, host_->_loseTxt);
  EXPECT_EQ(host_->_rewardTxt->text, "0");
  EXPECT_FALSE(host_->_retireBtn->activeSelf());
  EXPECT_EQ(coins(), coins0);
  EXPECT_EQ(gems(), gems0);
  EXPECT_EQ(xp(), xp0);
  // the finish line crossed afterwards changes nothing; the race goes as after a finish
  cross(car_->gameObject(), race, "HalfLine");
  cross(car_->gameObject(), race, "EndLine");
  EXPECT_EQ(coins(), coins0);
  seconds(3.2);
  EXPECT_EQ(host_->race(), nullptr);
  press("EndRace");
  EXPECT_TRUE(host_->_startRacePos->activeSelf());
  EXPECT_FALSE(car_->kinematic());
}

}  // namespace
}  // namespace kb::testing
