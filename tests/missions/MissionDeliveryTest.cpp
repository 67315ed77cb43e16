// The delivery ring in the city as the player gets it: the start point's panel and the start
// button, the police car sent out behind the player, the cargo on the car, the clock, the
// destination's approach with its time bonus and its payout bay, the police arrest, and the next
// mission of the ring.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "core/StoredKeys.h"
#include "core/TCoin.h"
#include "missions/Levels.h"
#include "missions/LevelsTable.h"
#include "platform/ai/Traffic.h"
#include "platform/graphics/Components.h"
#include "platform/simulation/Colliders.h"
#include "platform/runtime/Engine.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "platform/ui/MiniMap.h"
#include "models/city/CityBuilder.h"
#include "tests/core/GameFixture.h"
#include "tuning/ItemProperty.h"
#include "world/events/PoliceHit.h"

namespace kb::testing {
namespace {

class MissionDeliveryTest : public GameFixture {
 protected:
  MissionDeliveryTest() { checkKeys = true; }

  void city() {
    SecurePrefs::SetInt(keys::SelectedCar, 1);
    engine().loadSceneNow(2);
    frames(3);
    car_ = activePlayerVehicle(engine());
    ASSERT_TRUE(car_);
    levels_ = scene().findObjectOfType<Levels>(true);
    ASSERT_TRUE(levels_);
    ASSERT_GE(levels_->missionCount(), 8);
    seconds(2.1);  // the offered start point's icon is up
  }
  Scene& scene() { return *engine().activeScene(); }
  void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60.0))); }
  size_t n() const { return static_cast<size_t>(levels_->LvlNum); }
  Collider& volume(GameObject& o) { return *o.GetComponent<Collider>(); }
  void trigger(GameObject* o, TriggerPhase phase) {
    ASSERT_TRUE(o);
    engine().dispatchTrigger(volume(*o), *car_, phase);
  }
  ui::Button& button(const std::string& path) { return *scene().find(path)->GetComponent<ui::Button>(); }

  struct Wallet {
    int32_t coins, gems, xp;
  };
  Wallet wallet() {
    return {SecurePrefs::GetInt("RZC"), SecurePrefs::GetInt("RZG"), SecurePrefs::GetInt("LevelXp")};
  }

  // Drives into the offered start point and presses start.
  void startOffered() {
    GameObject* start = levels_->LevelsStart[n()];
    ASSERT_TRUE(start->activeSelf()) << "the mission on offer stands in the street";
    trigger(start->findChild("StartTrigger"), TriggerPhase::Enter);
    seconds(0.4);
    ASSERT_TRUE(levels_->PanelStart->activeSelf());
    EXPECT_EQ(levels_->Reward->text, std::to_string(levels_->WorkRew[n()]));
    EXPECT_EQ(levels_->TimerTxt->text, std::to_string(levels_->Time[n()]));
    EXPECT_EQ(levels_->ContentsTxt->text, levels_->Contents[n()]);
    ASSERT_TRUE(button("/Canvas/MissionStartPanel/Btn_StartMission").press());
    frames(1);
  }

  VehicleController* car_ = nullptr;
  Levels* levels_ = nullptr;
};

// The table is placed on the city's lanes, clear of the other features' spots.
TEST_F(MissionDeliveryTest, EveryMissionStartsAndEndsOnARoadClearOfTheCitysOtherSpots) {
  const missions::MissionTables& t = missions::builtinMissionTables();
  EXPECT_TRUE(t.warnings.empty()) << t.warnings.front();
  ASSERT_GE(t.deliveries.size(), 8u);
  city::CityLayout layout;
  loadTestScene([&layout](Scene& s) { layout = city::buildCity(s); });
  auto onRoad = [&](float x, float z) {
    for (const city::ColliderDesc* d : layout.withTag("Road")) {
      if (d->shape.type != physics::ShapeType::Box) continue;
      const Vec3 local = glm::inverse(d->rotation) * (Vec3(x, d->position.y, z) - d->position);
      const Vec3 h = d->shape.halfExtents;
      if (std::fabs(local.x) <= h.x && std::fabs(local.z) <= h.z) return true;
    }
    return false;
  };
  auto clear = [&](float x, float z) -> std::string {
    for (const auto& [name, p] : layout.points) {
      const Vec3 at = p->transform.position();
      if (glm::length(Vec2(at.x - x, at.z - z)) < 20.0f) return name;
    }
    return "";
  };
  int i = 0;
  for (const missions::DeliveryInfo& m : t.deliveries) {
    SCOPED_TRACE("deliveries[" + std::to_string(i++) + "]");
    const float yaw = glm::radians(m.start.yaw);
    const Vec2 police(m.start.x - std::sin(yaw) * t.policeBehind, m.start.z - std::cos(yaw) * t.policeBehind);
    EXPECT_TRUE(onRoad(m.start.x, m.start.z)) << "start";
    EXPECT_TRUE(onRoad(m.end.x, m.end.z)) << "end";
    EXPECT_TRUE(onRoad(police.x, police.y)) << "police";
    EXPECT_EQ(clear(m.start.x, m.start.z), "") << "start";
    EXPECT_EQ(clear(m.end.x, m.end.z), "") << "end";
    EXPECT_GT(glm::length(Vec2(m.end.x - m.start.x, m.end.z - m.start.z)), 150.0f) << "a delivery is a drive";
  }
}

TEST_F(MissionDeliveryTest, ADeliveryIsPaidOnceWithItsTimeBonusAndTheNextMissionIsOffered) {
  city();
  const size_t m = n();
  auto* map = scene().findObjectOfType<ui::MiniMap>(true);
  EXPECT_TRUE(levels_->LevelsStartMiniMap[m]->iconShown);
  startOffered();
  ASSERT_TRUE(levels_->running());

  // running: police from the mission's anchor, cargo on the car, the clock, the destination marked
  auto* traffic = scene().findObjectOfType<ai::TrafficManager>(true);
  ASSERT_TRUE(traffic && traffic->police());
  EXPECT_EQ(levels_->PoliceObj.get(), traffic->police());
  EXPECT_LT(glm::distance(traffic->police()->transform.position(), levels_->Police[m]->transform.position()), 3.0f);
  ASSERT_TRUE(levels_->ContentsObj);
  EXPECT_EQ(levels_->ContentsObj->name, levels_->ContentObject[m] + "(Clone)");
  EXPECT_EQ(levels_->ContentsObj->parent(), car_->gameObject().GetComponent<ItemProperty>()->ContentPos) << "in the car's cargo spot";
  ASSERT_TRUE(levels_->LvlTimer);
  EXPECT_FALSE(levels_->LevelsStart[m]->activeSelf());
  EXPECT_TRUE(levels_->LevelsEnd[m]->activeSelf());
  EXPECT_FALSE(levels_->LevelsStartMiniMap[m]->iconShown);
  EXPECT_TRUE(levels_->LevelsEndMiniMap[m]->iconShown);
  EXPECT_TRUE(map->hasDestination());
  EXPECT_LT(glm::distance(map->destination(), levels_->LevelsEnd[m]->transform.position()), 0.01f);
  seconds(0.2);
  EXPECT_FALSE(levels_->PanelStart->activeSelf());

  // ten seconds on, the approach opens the end panel with 5 coins per second left
  seconds(10);
  const Wallet before = wallet();
  GameObject* end = levels_->LevelsEnd[m];
  trigger(end->findChild("Approach"), TriggerPhase::Enter);
  seconds(0.4);
  EXPECT_TRUE(levels_->PanelEnd->activeSelf());
  const int32_t bonus = levels_->bonus();
  EXPECT_NEAR(bonus, (levels_->Time[m] - 10) * 5, 10);
  EXPECT_EQ(levels_->TimerTxtEnd->text, std::to_string(bonus)) << "the bonus shown";
  EXPECT_FALSE(levels_->Started);

  // the bay reports the arrival and the leaving; an arrest after the payout changes nothing
  trigger(end->findChild("Payout"), TriggerPhase::Enter);
  trigger(end->findChild("Payout"), TriggerPhase::Exit);
  levels_->LoseLevel();
  const Wallet after = wallet();
  EXPECT_EQ(after.coins - before.coins, levels_->WorkRew[m] + bonus) << "the reward with the bonus shown, once";
  EXPECT_EQ(after.gems - before.gems, levels_->Gems[m]);
  EXPECT_EQ(after.xp - before.xp, levels_->LvlXp[m]);
  EXPECT_EQ(scene().findObjectOfType<TCoin>()->TxtCoin->text, std::to_string(after.coins));
  frames(1);
  EXPECT_EQ(traffic->police(), nullptr);
  EXPECT_TRUE(scene().findAllWithTag("Cargo").empty());
  EXPECT_EQ(scene().find("Timer(Clone)"), nullptr);
  EXPECT_FALSE(map->hasDestination());

  seconds(1.1);
  EXPECT_EQ(n(), (m + 1) % static_cast<size_t>(levels_->missionCount())) << "one mission on, not two";
  EXPECT_TRUE(levels_->LevelsStart[n()]->activeSelf());
  EXPECT_TRUE(levels_->LevelsStartMiniMap[n()]->iconShown);
  EXPECT_FALSE(levels_->PanelEnd->activeSelf());
  EXPECT_FALSE(levels_->running());
}

// Three touches lose the delivery, also once the approach has taken its time bonus (the car is
// caught between the approach and the bay).
TEST_F(MissionDeliveryTest, ThreePoliceTouchesFailTheDeliveryWithNothingPaid) {
  for (bool approached : {false, true}) {
    SCOPED_TRACE(approached ? "after the approach" : "on the way");
    if (approached) restartGame();
    city();
    const size_t m = n();
    startOffered();
    if (approached) {
      trigger(levels_->LevelsEnd[m]->findChild("Approach"), TriggerPhase::Enter);
      seconds(0.4);
      ASSERT_FALSE(levels_->Started) << "the bonus is taken";
    }
    auto* traffic = scene().findObjectOfType<ai::TrafficManager>(true);
    ASSERT_TRUE(traffic && traffic->police());
    PoliceHit* hits = traffic->police()->findChild("PoliceTrigger")->GetComponent<PoliceHit>();
    ASSERT_TRUE(hits);
    const Wallet before = wallet();
    for (int i = 0; i < 3; ++i) {
      engine().dispatchTrigger(volume(hits->gameObject()), *car_, TriggerPhase::Enter);
      engine().dispatchTrigger(volume(hits->gameObject()), *car_, TriggerPhase::Exit);
    }
    EXPECT_FALSE(levels_->running());
    ASSERT_NE(levels_->LostNotice, nullptr);
    EXPECT_TRUE(levels_->LostNotice->activeInHierarchy()) << "the player is told why the mission was lost";
    frames(1);
    EXPECT_EQ(traffic->police(), nullptr);
    EXPECT_TRUE(scene().findAllWithTag("Cargo").empty());
    // the lost mission's bay no longer pays
    levels_->LvlEnd();
    seconds(1.1);
    const Wallet after = wallet();
    EXPECT_EQ(after.coins, before.coins);
    EXPECT_EQ(after.gems, before.gems);
    EXPECT_EQ(after.xp, before.xp);
    EXPECT_EQ(n(), (m + 1) % static_cast<size_t>(levels_->missionCount()));
    EXPECT_TRUE(levels_->LevelsStart[n()]->activeSelf());
    EXPECT_FALSE(levels_->LevelsEnd[m]->activeSelf());
    seconds(2.0);
    EXPECT_FALSE(levels_->LostNotice->activeSelf()) << "the notice goes by itself";
  }
}

// Every piece of the missions' look (the rings, the columns, each cargo) is a whole mesh: the
// asset cache holds meshes and materials under names alone, and a name shared by both once handed
// the renderer a material as a mesh.
TEST_F(MissionDeliveryTest, TheRingsAndEveryCargoAreWholeMeshes) {
  city();
  GameObject& shelf = scene().create("Shelf");
  std::set<std::string> cargo(levels_->ContentObject.begin(), levels_->ContentObject.end());
  for (const std::string& name : cargo) ASSERT_TRUE(engine().resources().instantiate(scene(), name, &shelf)) << name;
  int pieces = 0;
  for (GameObject* root : {&shelf, scene().find("Missions")})
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
      SCOPED_TRACE(r->gameObject().path());
      ASSERT_TRUE(r->mesh);
      EXPECT_GT(r->mesh->data().vertexCount(), 3u);
      EXPECT_LT(r->mesh->data().vertexCount(), 100000u);
      EXPECT_EQ(r->mesh->submeshCount(), 1u);
      ASSERT_FALSE(r->sharedMaterials.empty());
      ++pieces;
    }
  EXPECT_GT(pieces, 20);
}

TEST_F(MissionDeliveryTest, TheRingWrapsAfterTheLastMission) {
  city();
  const int count = levels_->missionCount();
  const int cases[][2] = {{0, 1}, {count - 2, count - 1}, {count - 1, 0}};
  for (const auto& c : cases) {
    levels_->LvlNum = c[0];
    levels_->NxtLevle();
    EXPECT_EQ(levels_->LvlNum, c[1]) << "after " << c[0];
    EXPECT_EQ(levels_->Reward->text, std::to_string(levels_->WorkRew[static_cast<size_t>(c[1])]));
  }
}

// Arriving without the approach's refresh (the car came in through the bay) still pays the bonus.
// A delivery that arrives after its clock has run out still pays, without a bonus: while the clock
// still shows 00:00, and once it has removed itself (the approach and the bay then find no clock
// at all, and must not read the one that was there).
TEST_F(MissionDeliveryTest, TheBonusIsWhatTheClockHoldsAtArrivalAndALateDeliveryPaysWithoutOne) {
  city();
  struct Case {
    const char* what;
    float clock;       // s left when the car arrives
    double after;      // s run after setting it
    bool approach;     // the car comes by the approach first
    int32_t bonus;     // coins for the time left
  };
  const Case cases[] = {
      {"12.5 s left rounds to 12", 12.5f, 0, false, 60},
      {"13.5 s left rounds to 14", 13.5f, 0, false, 70},
      {"at 00:00, the clock still up", 0.01f, 1.0, true, 0},
      {"the clock has removed itself", 0.01f, 3.5, true, 0},
      {"the clock has gone, straight into the bay", 0.01f, 3.5, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t m = n();
    startOffered();
    auto* clock = levels_->LvlTimer->GetComponent<TimerCountDown>();
    clock->timeValue = c.clock;
    clock->step(0);
    seconds(c.after);
    EXPECT_EQ(scene().find("Timer(Clone)") == nullptr, c.after > 3.0) << "the clock removes itself 3 s after 00:00";
    const Wallet before = wallet();
    GameObject* end = levels_->LevelsEnd[m];
    if (c.approach) {
      trigger(end->findChild("Approach"), TriggerPhase::Enter);
      seconds(0.4);
      EXPECT_EQ(levels_->TimerTxtEnd->text, "0") << "no bonus for a clock that ran out";
      EXPECT_EQ(levels_->RewardEND->text, std::to_string(levels_->WorkRew[m])) << "the end panel shows the reward";
    }
    trigger(end->findChild("Payout"), TriggerPhase::Enter);
    trigger(end->findChild("Payout"), TriggerPhase::Exit);
    const Wallet after = wallet();
    EXPECT_FALSE(levels_->running());
    EXPECT_EQ(after.coins - before.coins, levels_->WorkRew[m] + c.bonus);
    EXPECT_EQ(after.gems - before.gems, levels_->Gems[m]);
    EXPECT_EQ(after.xp - before.xp, levels_->LvlXp[m]);
    frames(1);
    EXPECT_TRUE(scene().findAllWithTag("Cargo").empty());
    EXPECT_EQ(scene().find("Timer(Clone)"), nullptr);
    seconds(1.1);
    EXPECT_EQ(n(), (m + 1) % static_cast<size_t>(levels_->missionCount()));
    EXPECT_TRUE(levels_->LevelsStart[n()]->activeSelf()) << "the next mission is offered";
  }
}

// A workshop's bay shows its panel and puts the saved set-up back; it is no mission area, so a
// running delivery keeps its time bonus for the destination.
TEST_F(MissionDeliveryTest, AWorkshopBayShowsItsPanelAndLeavesTheRunningDeliveryAlone) {
  city();
  startOffered();
  GameObject& panel = scene().create("WorkshopPanel");
  panel.SetActive(false);
  GameObject& bay = scene().create("WorkshopBay");
  bay.AddComponent<BoxCollider>()->isTrigger = true;
  auto* enter = bay.AddComponent<ENTER>();
  enter->Suspension = true;
  enter->Panel = &panel;
  frames(1);
  trigger(&bay, TriggerPhase::Enter);
  EXPECT_TRUE(panel.activeSelf());
  seconds(0.5);
  EXPECT_TRUE(levels_->Started) << "the bonus is not taken here";
  EXPECT_EQ(levels_->bonus(), 0);
  trigger(&bay, TriggerPhase::Exit);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(levels_->running());
}

// [SECTION] the clock on its own

TEST(MissionClockTest, ShowsMinutesAndSecondsAndNeverBelowZero) {
  const std::pair<float, const char*> cases[] = {{90, "01:30"}, {125, "02:05"}, {59.9f, "00:59"}, {0, "00:00"}, {-2, "00:00"}};
  for (const auto& [t, shown] : cases) EXPECT_EQ(TimerCountDown::format(t), shown) << t;
}

class MissionEmptyTableTest : public GameFixture {};

// An empty table, and one a scene filled unevenly (two start points, the rest for one mission):
// only whole missions are offered, and nothing reads past a list's end.
TEST_F(MissionEmptyTableTest, OnlyWholeMissionsAreOfferedAndAnEmptyTableOffersNone) {
  for (bool uneven : {false, true}) {
    SCOPED_TRACE(uneven ? "uneven" : "empty");
    Levels* levels = nullptr;
    GameObject* starts[2] = {};
    loadTestScene([&](Scene& s) {
      s.create("Wallet").AddComponent<TCoin>();
      levels = s.create("Levels").AddComponent<Levels>();
      if (!uneven) return;
      for (GameObject*& o : starts) levels->LevelsStart.push_back(o = &s.create("Start"));
      levels->LevelsEnd = {&s.create("End")};
      levels->LevelsStartMiniMap = {nullptr};
      levels->LevelsEndMiniMap = {nullptr};
      levels->Time = {60};
      levels->LvlXp = {10};
      levels->Gems = {1};
      levels->Contents = {"x"};
      levels->WorkRew = {100};
      levels->Police = {nullptr};
      levels->ContentObject = {"NoSuchCargo"};
    });
    frames(200);
    EXPECT_EQ(levels->missionCount(), uneven ? 1 : 0);
    if (uneven) {
      EXPECT_TRUE(starts[0]->activeSelf()) << "the whole mission is on offer";
      EXPECT_FALSE(starts[1]->activeSelf());
    }
    const int32_t coins = SecurePrefs::GetInt("RZC");
    for (int round = 0; round < 3; ++round) {
      levels->StartLevel();
      levels->ShowR();
      levels->LvlEnd();
      levels->LoseLevel();
      frames(100);
      EXPECT_EQ(levels->LvlNum, 0);
    }
    EXPECT_FALSE(levels->running());
    EXPECT_EQ(SecurePrefs::GetInt("RZC") - coins, uneven ? 300 : 0) << "each delivery paid once";
  }
}

}  // namespace
}  // namespace kb::testing
