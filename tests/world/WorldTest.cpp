#include <gtest/gtest.h>

#include "core/GameFixture.h"
#include "core/StoredKeys.h"
#include "core/TCoin.h"
#include "platform/graphics/Components.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "world/DayNight.h"
#include "world/DriftManager.h"
#include "world/Pickups.h"

namespace kb {
namespace {

class CityWorld : public testing::GameFixture {
 protected:
  CityWorld() { checkKeys = true; }
  void enterCity() {
    SecurePrefs::SetInt(keys::SelectedCar, 1);
    engine().loadSceneNow(2);
    frames(2);
    scene = engine().activeScene();
    ASSERT_NE(scene, nullptr);
    car = activePlayerVehicle(engine());
    ASSERT_NE(car, nullptr);
  }
  Scene* scene = nullptr;
  VehicleController* car = nullptr;
};

// Two of the player's colliders touching a coin bag in one physics step pay it once.
TEST_F(CityWorld, APickupPaysOnceForTwoTouchesInOneStep) {
  enterCity();
  auto* spawner = scene->findObjectOfType<SpawnReward>();
  ASSERT_NE(spawner, nullptr);
  spawner->SpawnNum = 2;
  spawner->Spawn();
  GameObject* bag = spawner->SpawnPoints[2]->GetComponentInChildren<GetReward>() ? &spawner->SpawnPoints[2]->GetComponentInChildren<GetReward>()->gameObject() : nullptr;
  ASSERT_NE(bag, nullptr);
  const int before = SecurePrefs::GetInt(keys::Coins);
  auto* reward = bag->GetComponent<GetReward>();
  reward->onTriggerEnter(*car);
  reward->onTriggerEnter(*car);
  EXPECT_EQ(SecurePrefs::GetInt(keys::Coins), before + 300);
  frames(1);
  EXPECT_EQ(spawner->SpawnPoints[2]->GetComponentInChildren<GetReward>(), nullptr);
}

// Short or unequal spot lists never reach past either list; the diamonds of the first spot take
// the last spot both lists hold.
TEST_F(CityWorld, SpotListsOfAnyLengthStayInRange) {
  enterCity();
  struct Case {
    size_t first, second;
    int spawnNum;
    int coins, diamonds;  // spot indices expected, -1: none placed
  } cases[] = {{10, 10, 0, 0, 9}, {10, 10, 4, 4, 3}, {3, 5, 0, 0, 2}, {5, 3, 4, -1, -1}, {0, 4, 0, -1, -1}, {1, 1, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << "/" << c.second << " at " << c.spawnNum);
    auto* spawner = scene->create("Spawner").AddComponent<SpawnReward>();
    std::vector<GameObject*> a, b;
    for (size_t i = 0; i < std::max(c.first, c.second); ++i) {
      GameObject& o = scene->create("Spot");
      if (i < c.first) spawner->SpawnPoints.push_back(&o);
      GameObject& p = scene->create("Spot2");
      if (i < c.second) spawner->SpawnPoints2.push_back(&p);
    }
    spawner->SpawnNum = c.spawnNum;
    spawner->Spawn();
    auto placed = [](const std::vector<GameObject*>& list, int at, bool gem) {
      if (at < 0 || static_cast<size_t>(at) >= list.size()) return false;
      for (GetReward* r : list[static_cast<size_t>(at)]->GetComponentsInChildren<GetReward>())
        if (r->Gem == gem) return true;
      return false;
    };
    EXPECT_EQ(placed(spawner->SpawnPoints, c.coins, false), c.coins >= 0);
    EXPECT_EQ(placed(spawner->SpawnPoints2, c.diamonds, true), c.diamonds >= 0);
  }
}

// Each time of day on the city's own sun, asphalt, windows and rain; the night's highlights come
// back with the next look, and the rain keeps the sun as the look before left it.
TEST_F(CityWorld, EachTimeOfDay) {
  enterCity();
  auto* dn = scene->findObjectOfType<DayNight>();
  ASSERT_NE(dn, nullptr);
  ASSERT_NE(dn->ZoneLigth, nullptr);
  ASSERT_FALSE(dn->Asphalt.empty());
  ASSERT_FALSE(dn->Nightmats.empty());
  struct Row {
    int value;
    bool sun, glow, rain;
    float smoothness, highlights;
    MaterialPtr DayNight::*sky;
  } rows[] = {{1, false, true, false, 0.8f, 0, &DayNight::SkyNight},
              {3, false, true, true, 0.91f, 1, &DayNight::SkyAfterNoon},  // after the night the sun stays down
              {0, true, false, false, 0.2f, 1, &DayNight::DaySky},
              {3, true, true, true, 0.91f, 1, &DayNight::SkyAfterNoon},
              {2, true, false, false, 0.0f, 1, &DayNight::SkyNoon},
              {7, true, false, false, 0.0f, 1, &DayNight::SkyNoon}};  // out of range: unchanged
  auto* env = scene->findObjectOfType<RenderSettingsHolder>();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    SecurePrefs::SetInt(keys::TimeOfDay, r.value);
    dn->Time();
    EXPECT_EQ(dn->ZoneLigth->gameObject().activeSelf(), r.sun);
    EXPECT_EQ(dn->Rain->activeSelf(), r.rain);
    EXPECT_EQ(env->settings.skybox, dn->*r.sky);
    for (const MaterialPtr& m : dn->Asphalt) {
      EXPECT_FLOAT_EQ(m->getFloat("_Smoothness", -1), r.smoothness);
      EXPECT_FLOAT_EQ(m->getFloat("_SpecularHighlights", -1), r.highlights);
    }
    for (const MaterialPtr& m : dn->Nightmats) EXPECT_EQ(m->isKeywordEnabled("_EMISSION"), r.glow);
  }
  // the rain falls round the camera, below it within the second
  SecurePrefs::SetInt(keys::TimeOfDay, 3);
  dn->Time();
  frames(60);
  auto* drops = dn->Rain->GetComponent<ParticleSystemComponent>();
  ASSERT_NE(drops, nullptr);
  ASSERT_GT(drops->system.count(), 100u);
  const float cameraY = dn->Rain->parent()->transform.position().y;
  EXPECT_LT(drops->system.particles().front().position.y, cameraY);
}

// At speed the shower keeps falling straight down round the camera and ahead of it, whichever
// way the camera leans to look at the car.
TEST_F(CityWorld, TheRainFallsRoundTheCameraAtSpeed) {
  SecurePrefs::SetInt(keys::TimeOfDay, 3);
  enterCity();
  auto* dn = scene->findObjectOfType<DayNight>();
  ASSERT_NE(dn, nullptr);
  car->setScriptInputs(1, 0, 0, 0);
  frames(240);
  ASSERT_GT(car->speed(), 40.0f);
  auto* drops = dn->Rain->GetComponent<ParticleSystemComponent>();
  const Transform& cam = dn->Rain->parent()->transform;
  EXPECT_LT((dn->Rain->transform.rotation() * Vec3(0, 1, 0)).y, -0.999f) << "it emits straight down";
  Vec3 ahead = cam.forward();
  ahead.y = 0;
  ahead = glm::normalize(ahead);
  size_t near = 0, inFront = 0;
  const auto& all = drops->system.particles();
  ASSERT_GT(all.size(), 500u);
  for (const auto& p : all) {
    Vec3 d = p.position - cam.position();
    d.y = 0;
    if (glm::length(d) < 20.0f) ++near;
    if (glm::dot(d, ahead) > 0) ++inFront;
  }
  EXPECT_GT(near, all.size() * 8 / 10) << "round the camera";
  EXPECT_GT(inFront, all.size() * 6 / 10) << "mostly where it is going";
}

TEST_F(CityWorld, TrafficSwitch) {
  enterCity();
  // the city's own traffic holder
  GameObject* found = scene->find("TrafficHolder");
  ASSERT_NE(found, nullptr);
  GameObject& holder = *found;
  auto* dn = scene->findObjectOfType<DayNight>();
  dn->Find();
  for (auto [setting, shown] : {std::pair{1, false}, {2, true}, {0, true}, {1, false}}) {
    SecurePrefs::SetInt(keys::TrafficSetting, setting);
    dn->Trafic();
    EXPECT_EQ(holder.activeSelf(), shown) << setting;
  }
}

// The drift modes on the city's manager, stepped by hand: a Power drift is paid at its end with
// the coins of the drift before it; a Delay drift at standstill never counts.
TEST_F(CityWorld, DriftModes) {
  enterCity();
  auto* dm = scene->findObjectOfType<DriftManager>();
  ASSERT_NE(dm, nullptr);
  dm->setEnabled(false);  // stepped here, not by the car
  dm->driftMode = DriftMode::Delay;
  dm->isDrifting = dm->isDriftingTemp = true;
  dm->speed = 0;
  for (int i = 0; i < 300; ++i) dm->step(1.0f / 60);
  EXPECT_FALSE(dm->canDrift);
  EXPECT_EQ(dm->driftScore, 0);
  dm->isDrifting = dm->isDriftingTemp = false;
  dm->step(1.0f / 60);
  EXPECT_EQ(dm->Drift, 0);  // nothing was counted, nothing is booked

  dm->driftMode = DriftMode::Power;
  auto* wallet = scene->findObjectOfType<TCoin>();
  const int before = wallet->getMoney();
  auto drift = [&](float factor) {
    dm->isDrifting = dm->isDriftingTemp = true;
    dm->speed = 60;
    dm->step(1.0f / 60);
    dm->driftFactor = factor;
    dm->isDrifting = dm->isDriftingTemp = false;
    dm->step(1.0f / 60);
  };
  drift(3);
  EXPECT_EQ(wallet->getMoney(), before);  // paid with the next payout
  EXPECT_EQ(dm->MoneyDrift, 3);
  drift(2);
  EXPECT_EQ(wallet->getMoney(), before + 3);
  EXPECT_EQ(dm->Drift, 5);
  EXPECT_EQ(dm->totalText(), "5");
  EXPECT_EQ(DriftManager::groupThousands(1234567), "1,234,567");
  EXPECT_EQ(DriftManager::groupThousands(0), "");
}

}  // namespace
}  // namespace kb
