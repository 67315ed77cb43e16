// The drift missions of the city as the player gets them: the start ring on the drift square,
// the running mission's points counted from what the drift manager books (which outlive its
// 3-second payout), the finish panel at time-up, the end button, and the payouts, once each.
#include <gtest/gtest.h>

#include <cmath>

#include "core/StoredKeys.h"
#include "core/TCoin.h"
#include "missions/DriftMission.h"
#include "platform/runtime/Engine.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "tests/core/GameFixture.h"
#include "world/DriftManager.h"

namespace kb::testing {
namespace {

class DriftMissionTest : public GameFixture {
 protected:
  DriftMissionTest() { checkKeys = true; }

  void city() {
    SecurePrefs::SetInt(keys::SelectedCar, 1);
    engine().loadSceneNow(2);
    frames(3);
    car_ = activePlayerVehicle(engine());
    mission_ = scene().findObjectOfType<DriftMission>(true);
    drift_ = scene().findObjectOfType<DriftManager>(true);
    ASSERT_TRUE(car_ && mission_ && drift_);
    ASSERT_GE(mission_->missionCount(), 2);
    countdown_ = mission_->DriftMissionObj->GetComponent<DriftCountDown>();
    ASSERT_TRUE(countdown_);
  }
  Scene& scene() { return *engine().activeScene(); }
  void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60.0))); }
  void press(const std::string& path) {
    GameObject* o = scene().find(path);
    ASSERT_TRUE(o) << path;
    ASSERT_TRUE(o->GetComponent<ui::Button>()->press()) << path;
  }
  // The manager books a drift of `points` (its multiplier) the way a drift end does.
  void book(float points) {
    drift_->Drift += points;
    drift_->MoneyDrift += points;
  }
  float target() const { return mission_->DriftP[static_cast<size_t>(mission_->Levels)]; }
  int32_t coins() { return SecurePrefs::GetInt("RZC"); }
  int32_t xp() { return SecurePrefs::GetInt("LevelXp"); }

  // Into the start ring, start pressed.
  void startMission() {
    engine().dispatchTrigger(*mission_->LevelStartPos->GetComponent<Collider>(), *car_, TriggerPhase::Enter);
    ASSERT_TRUE(mission_->StartPanel->activeSelf());
    EXPECT_EQ(mission_->Point->text, std::to_string(static_cast<int>(target())));
    press("/Canvas/DriftStartPanel/Btn_StartDrift");
    ASSERT_TRUE(mission_->running());
    EXPECT_FALSE(mission_->LevelStartPos->activeSelf());
    EXPECT_FALSE(mission_->StartPanel->activeSelf());
  }

  VehicleController* car_ = nullptr;
  DriftMission* mission_ = nullptr;
  DriftManager* drift_ = nullptr;
  DriftCountDown* countdown_ = nullptr;
};

TEST_F(DriftMissionTest, ReachingTheTargetByTimeUpWinsOnceAndOffersTheNextMission) {
  city();
  book(3);  // what was drifted before the mission does not count
  seconds(0.1);
  startMission();
  const float limit = mission_->Timer[0];
  // the target in drifts, with the manager's payout (which zeroes its pending coins) between them
  book(target() - 2);
  seconds(3.5);
  EXPECT_EQ(drift_->MoneyDrift, 0.0f) << "the manager has paid its pending coins";
  book(2);
  seconds(0.1);
  EXPECT_EQ(countdown_->DriftPoint, target()) << "the mission keeps its own count";
  EXPECT_FALSE(mission_->FinishPanel->activeSelf());
  seconds(limit);
  ASSERT_TRUE(mission_->FinishPanel->activeSelf());
  EXPECT_TRUE(mission_->WinLevel->activeSelf()) << "exactly the target is enough";
  EXPECT_EQ(countdown_->Timer->text, "0");

  const int32_t before = coins(), xpBefore = xp();
  const int32_t reward = mission_->DriftMoney[0];
  press("/Canvas/DriftFinishPanel/Btn_Finish");
  press("/Canvas/DriftFinishPanel/Btn_Finish");  // pressed again before the panel closes
  EXPECT_EQ(coins() - before, reward);
  EXPECT_EQ(xp() - xpBefore, 150);
  EXPECT_EQ(mission_->Levels, 1);
  // the end button brings the finish panel back: finishing again pays nothing
  mission_->EndBtn();
  ASSERT_TRUE(mission_->FinishPanel->activeSelf());
  press("/Canvas/DriftFinishPanel/Btn_Finish");
  EXPECT_EQ(coins() - before, reward);
  EXPECT_EQ(mission_->Levels, 1);
  seconds(1.1);
  EXPECT_FALSE(mission_->FinishPanel->activeSelf());
  EXPECT_TRUE(mission_->LevelStartPos->activeSelf()) << "the next mission is offered";
  EXPECT_EQ(mission_->priceS->text, std::to_string(mission_->DriftMoney[1]));
}

TEST_F(DriftMissionTest, EndingShortOfTheTargetPaysTheConsolationOnceAndOffersTheSameMission) {
  city();
  startMission();
  book(target() - 1);
  seconds(0.5);
  press("/Canvas/DriftMissionHud/Btn_EndDrift");
  ASSERT_TRUE(mission_->EndPanel->activeSelf());
  const int32_t before = coins(), xpBefore = xp();
  press("/Canvas/DriftEndPanel/Btn_EndNow");
  EXPECT_FALSE(mission_->running());
  EXPECT_TRUE(mission_->FinishPanel->activeSelf());
  EXPECT_TRUE(mission_->LoseLevel->activeSelf());
  EXPECT_FALSE(mission_->WinLevel->activeSelf());
  EXPECT_EQ(coins(), before) << "the end button pays nothing";
  press("/Canvas/DriftFinishPanel/Btn_Finish");
  mission_->FinishLevel();
  EXPECT_EQ(coins() - before, 100);
  EXPECT_EQ(xp(), xpBefore);
  EXPECT_EQ(mission_->Levels, 0);
  seconds(1.1);
  EXPECT_TRUE(mission_->LevelStartPos->activeSelf());
}

TEST_F(DriftMissionTest, WinningTheLastMissionComesBackToTheFirst) {
  city();
  mission_->Levels = mission_->missionCount() - 1;
  startMission();
  book(target() + 5);
  seconds(mission_->Timer.back() + 0.1);
  press("/Canvas/DriftFinishPanel/Btn_Finish");
  EXPECT_EQ(mission_->Levels, 0);
}

TEST(DriftMissionClockTest, ShowsWholeSecondsRounded) {
  const std::pair<float, const char*> cases[] = {{12.6f, "13"}, {12.4f, "12"}, {0.2f, "0"}, {-1, "0"}};
  for (const auto& [t, shown] : cases) EXPECT_EQ(DriftCountDown::wholeSeconds(t), shown) << t;
}

}  // namespace
}  // namespace kb::testing
