// The road events in the city as the player gets it: the speed cameras at their spots, the
// shared reward panel and wallet of the city's interface, a near-miss zone on a car placed in the
// next lane, and the police touch count.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Cars.h"
#include "core/Hooks.h"
#include "missions/Levels.h"
#include "core/StoredKeys.h"
#include "core/TCoin.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Resources.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "tests/core/GameFixture.h"
#include "tuning/DashboardInputs.h"
#include "world/events/NearMiss.h"
#include "world/events/PoliceHit.h"
#include "world/events/RewardPanel.h"
#include "world/events/SpeedCamera.h"

namespace kb::testing {
namespace {

class RoadEventsTest : public GameFixture {
 protected:
  RoadEventsTest() { checkKeys = true; }

  void city() {
    SecurePrefs::SetInt(keys::SelectedCar, 1);
    engine().loadSceneNow(2);
    frames(3);
    car_ = activePlayerVehicle(engine());
    ASSERT_TRUE(car_ && car_->model());
    panel_ = findRewardPanel(scene());
    ASSERT_TRUE(panel_ && panel_->_rewardPnl);
  }
  Scene& scene() { return *engine().activeScene(); }
  int32_t coins() { return SecurePrefs::GetInt("RZC"); }
  void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60.0))); }
  bool panelShown() { return panel_->_rewardPnl->activeSelf(); }
  std::string bonus() { return panel_->_rewardTxt->text; }

  // The player's car rolling forward at this many km/h, at once.
  void rolling(float kmh) {
    const Vec3 back = car_->model()->rotation() * Vec3(0, 0, 1);
    car_->model()->setVelocity(-back * (kmh / 3.6f));
  }
  // Another car of the roster standing `side` metres towards the kerb (negative: into the inner
  // lane) of the player's car in the kerb-side lane and `ahead` metres in front of it, tagged as
  // traffic; not the player's.
  GameObject& placeCar(float side, float ahead) {
    const content::CarInfo* info = content::builtinCars().atRoster(2);
    GameObject* o = nullptr;
    {
      SceneBuild building(scene());
      o = engine().resources().instantiate(scene(), info->templateName);
      o->tag = "Traffic";
      o->GetComponent<VehicleController>()->registerAsPlayer = false;
      const Transform& me = car_->gameObject().transform;
      // a car's front is its object's +Z; in the city, +X is the kerb side of a car keeping right
      o->transform.setPosition(me.position() + me.rotation() * Vec3(side, 0, ahead));
      o->transform.setRotation(me.rotation());
    }
    return *o;
  }
  Collider& player() { return *car_; }
  Collider& proxy(const std::string& tag) {
    GameObject& o = scene().create("Proxy " + tag);
    o.tag = tag;
    return *o.AddComponent<Collider>();
  }

  VehicleController* car_ = nullptr;
  rewardpnlManager* panel_ = nullptr;
};

// [SECTION] speed cameras

TEST_F(RoadEventsTest, ASpeedCameraPaysTheWholeKmhAboveItsLimitAndNothingBelowIt) {
  city();
  auto* cam = scene().find("SpeedCamera1")->GetComponent<SpeedCamera>();
  ASSERT_TRUE(cam);
  ASSERT_EQ(cam->_speed, 80);
  auto* volume = cam->gameObject().GetComponent<Collider>();
  struct Case {
    float kmh;
    bool flashes;
    int32_t paid;
  };
  const Case cases[] = {{103.5f, true, 23}, {80.4f, true, 0}, {79.9f, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kmh);
    seconds(4);  // the previous pass's panel has closed
    ASSERT_FALSE(panelShown());
    const int32_t before = coins();
    const std::size_t shutters = cam->_audioPlayer->oneShots().size();
    rolling(c.kmh);
    ASSERT_NEAR(car_->speed(), c.kmh, 0.01f);
    engine().dispatchTrigger(*volume, player(), TriggerPhase::Enter);
    EXPECT_EQ(coins() - before, c.paid);
    EXPECT_EQ(cam->_audioPlayer->oneShots().size() - shutters, c.flashes ? 1u : 0u) << "the shutter";
    EXPECT_EQ(cam->_snap->activeSelf(), c.flashes);
    EXPECT_EQ(panelShown(), c.flashes);
    if (c.flashes) {
      EXPECT_EQ(bonus(), " + " + std::to_string(c.paid));
      EXPECT_EQ(panel_->_image->sprite, "speed_camera");
      EXPECT_TRUE(panel_->_lable->alreadyShaped);
      EXPECT_EQ(scene().findObjectOfType<TCoin>()->TxtCoin->text, std::to_string(coins())) << "the wallet redraws";
    }
    seconds(0.2);
    EXPECT_FALSE(cam->_snap->activeSelf()) << "the flash lasts 0.1 s";
  }
}

// Driven for real through the camera's volume on its avenue, in the lane by the camera.
TEST_F(RoadEventsTest, DrivingThroughACameraFastIsCaughtInItsVolume) {
  city();
  GameObject* spot = scene().find("SpeedCamera1");
  Transform& me = car_->gameObject().transform;
  me.setPosition(spot->transform.position() + Vec3(-2.9f, 0.1f, -30.0f));  // northbound, 30 m short of it
  me.setRotation(Quat(1, 0, 0, 0));
  seconds(1);
  const int32_t before = coins();
  rolling(115);
  seconds(1.5);
  ASSERT_GT(me.position().z, spot->transform.position().z + 3.0f) << "the car went through";
  EXPECT_GT(coins() - before, 15);
  EXPECT_LT(coins() - before, 36);
  EXPECT_TRUE(panelShown());
}

TEST_F(RoadEventsTest, ASpeedCameraIgnoresEverythingButThePlayersCar) {
  city();
  auto* cam = scene().find("SpeedCamera2")->GetComponent<SpeedCamera>();
  const int32_t before = coins();
  rolling(150);
  engine().dispatchTrigger(*cam->gameObject().GetComponent<Collider>(), proxy("Traffic"), TriggerPhase::Enter);
  EXPECT_EQ(coins(), before);
  EXPECT_FALSE(panelShown());
}

TEST_F(RoadEventsTest, TheCameraSignTurnsToFaceTheDriver) {
  city();
  auto icons = scene().findObjectsOfType<SpeedCamIcon>();
  ASSERT_EQ(icons.size(), 3u);
  frames(1);
  for (SpeedCamIcon* icon : icons) {
    const Transform& t = icon->gameObject().transform;
    Vec3 toCar = car_->gameObject().transform.position() - t.position();
    toCar.y = 0;
    const Vec3 facing = t.rotation() * Vec3(0, 0, 1);
    EXPECT_GT(glm::dot(glm::normalize(toCar), facing), 0.99f) << icon->gameObject().parent()->name;
    EXPECT_NEAR(facing.y, 0.0f, 1e-4f) << "the sign stays upright";
  }
}
// [SECTION] near misses

TEST_F(RoadEventsTest, LeavingANearMissZoneFastPaysAndATouchedPassPaysNothing) {
  city();
  GameObject& other = placeCar(-3.5f, 12.0f);
  const Vec3 size = content::builtinCars().atRoster(2)->figures.dimensions;
  NearMiss* zone = addNearMissZones(other, size, 60);
  frames(2);
  ASSERT_EQ(zone->_rewardPnl, panel_->_rewardPnl) << "the zone found the shared panel";
  auto* volume = zone->gameObject().GetComponent<Collider>();

  const int32_t before = coins();
  rolling(95.7f);
  engine().dispatchTrigger(*volume, player(), TriggerPhase::Exit);
  EXPECT_EQ(coins() - before, 35);
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(bonus(), " + 35");
  EXPECT_EQ(panel_->_image->sprite, "near_miss");

  // a pass that touched the car: nothing paid, nothing shown
  seconds(3.5);
  ASSERT_FALSE(panelShown());
  Collision touch;
  touch.collider = &player();
  touch.gameObject = &car_->gameObject();
  engine().dispatchCollision(other, touch, CollisionPhase::Enter);
  engine().dispatchTrigger(*volume, player(), TriggerPhase::Exit);
  EXPECT_EQ(coins() - before, 35);
  EXPECT_FALSE(panelShown());

  // the touch is forgotten 3 s after that exit, and the next clean pass pays again
  seconds(3.1);
  EXPECT_FALSE(zone->_isCollision);
  rolling(61);
  engine().dispatchTrigger(*volume, player(), TriggerPhase::Exit);
  EXPECT_EQ(coins() - before, 36);
  // too slow: nothing
  seconds(3.5);
  rolling(59.5f);
  engine().dispatchTrigger(*volume, player(), TriggerPhase::Exit);
  EXPECT_EQ(coins() - before, 36);
  EXPECT_FALSE(panelShown());
}

TEST_F(RoadEventsTest, ATouchOfAnotherPassIsNotForgottenByAnEarlierExitsReset) {
  city();
  GameObject& other = placeCar(-3.5f, 12.0f);
  NearMiss* zone = addNearMissZones(other, content::builtinCars().atRoster(2)->figures.dimensions, 60);
  frames(2);
  auto* volume = zone->gameObject().GetComponent<Collider>();
  const int32_t before = coins();
  // a traffic car leaves at t=0; the player touches at t=2 and leaves at t=3.5, past the first
  // exit's reset at t=3
  engine().dispatchTrigger(*volume, proxy("Traffic"), TriggerPhase::Exit);
  seconds(2);
  zone->Touch();
  seconds(1.5);
  rolling(100);
  engine().dispatchTrigger(*volume, player(), TriggerPhase::Exit);
  EXPECT_EQ(coins(), before);
}

// The zone on a car in the next lane, with real physics: the player's car driving past it close
// and fast is paid once it has left the zone; the watched car standing on the road is no touch.
TEST_F(RoadEventsTest, DrivingPastAPlacedCarIsANearMiss) {
  city();
  GameObject& other = placeCar(-2.8f, 15.0f);
  NearMiss* zone = addNearMissZones(other, content::builtinCars().atRoster(2)->figures.dimensions, 60);
  seconds(1.5);  // the placed car settles on its springs
  ASSERT_FALSE(zone->_isCollision) << "standing on the road is not a touch";
  const int32_t before = coins();
  rolling(100);
  seconds(1.5);  // about 40 m: well past the other car
  const Vec3 mine = car_->gameObject().transform.position(), theirs = other.transform.position();
  ASSERT_GT(glm::dot(mine - theirs, car_->gameObject().transform.rotation() * Vec3(0, 0, 1)), 5.0f) << "the car went past";
  EXPECT_GT(coins() - before, 10);
  EXPECT_LT(coins() - before, 40);
  EXPECT_EQ(bonus(), " + " + std::to_string(coins() - before));
}

TEST_F(RoadEventsTest, DrivingIntoAPlacedCarIsATouch) {
  city();
  GameObject& other = placeCar(0.0f, 9.0f);
  NearMiss* zone = addNearMissZones(other, content::builtinCars().atRoster(2)->figures.dimensions, 10);
  seconds(1.5);
  const int32_t before = coins();
  rolling(40);
  seconds(2);
  EXPECT_TRUE(zone->_isCollision) << "the hit reached the touch sensor";
  // backing out of the zone fast after the hit pays nothing
  rolling(-30);
  seconds(1);
  EXPECT_EQ(coins(), before);
}

// [SECTION] the shared panel

TEST_F(RoadEventsTest, ThePanelClosesThreeSecondsAfterTheLastOfTwoEvents) {
  city();
  GameObject& other = placeCar(-3.5f, 12.0f);
  NearMiss* zone = addNearMissZones(other, content::builtinCars().atRoster(2)->figures.dimensions, 60);
  frames(2);
  auto* cam = scene().find("SpeedCamera1")->GetComponent<SpeedCamera>();
  auto* camVolume = cam->gameObject().GetComponent<Collider>();
  auto* zoneVolume = zone->gameObject().GetComponent<Collider>();

  rolling(90);
  engine().dispatchTrigger(*camVolume, player(), TriggerPhase::Enter);  // t = 0
  EXPECT_EQ(bonus(), " + 10");
  seconds(1);
  engine().dispatchTrigger(*zoneVolume, proxy("Traffic"), TriggerPhase::Exit);  // t = 1: no event, its reset at t = 4
  seconds(1);
  rolling(70);
  engine().dispatchTrigger(*zoneVolume, player(), TriggerPhase::Exit);  // t = 2
  EXPECT_EQ(bonus(), " + 10");
  seconds(1.5);  // t = 3.5: past the camera's 3 s
  EXPECT_TRUE(panelShown());
  seconds(1);  // t = 4.5: past the traffic car's reset
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(bonus(), " + 10");
  seconds(0.6);  // t = 5.1
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(bonus(), "");
}

// [SECTION] police

// A stand-in for the timed missions' controller: found by the mission interface, as the police find it.
class Levels : public Component, public RunningMission {
 public:
  bool Started = false;
  int losses = 0;
  bool missionRunning() const override { return Started; }
  void loseMission() override { ++losses; }
};

TEST_F(RoadEventsTest, TheThirdExitOfThePlayersCarIsAnArrestThatFailsOnlyARunningMission) {
  city();
  // the city's own mission controller makes way for the stand-in
  for (kb::Levels* real : scene().findObjectsOfType<kb::Levels>(true)) scene().destroy(*real);
  GameObject& hitImage = scene().create("HitImg");
  hitImage.SetActive(false);
  car_->gameObject().GetComponent<DashboardInputs>()->HitImg = &hitImage;
  GameObject& police = placeCar(-3.5f, 12.0f);
  PoliceHit* hits = addPoliceHit(police, content::builtinCars().atRoster(2)->figures.dimensions);
  frames(2);
  ASSERT_EQ(hits->HitImg, &hitImage) << "the player's dashboard's hit image";
  auto* volume = hits->gameObject().GetComponent<Collider>();
  const int32_t balance = coins();

  struct Case {
    const char* what;
    bool mission, started;
    int losses;
  };
  const Case cases[] = {{"no mission controller", false, false, 0},
                        {"no mission running", true, false, 0},
                        {"a running mission", true, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Levels* levels = nullptr;
    GameObject* host = nullptr;
    if (c.mission) {
      host = &scene().create("Levels");
      levels = host->AddComponent<Levels>();
      levels->Started = c.started;
    }
    for (int i = 1; i <= 3; ++i) {
      engine().dispatchTrigger(*volume, player(), TriggerPhase::Enter);
      EXPECT_EQ(hits->Hit, i - 1) << "entering counts nothing";
      engine().dispatchTrigger(*volume, proxy("Traffic"), TriggerPhase::Exit);
      engine().dispatchTrigger(*volume, player(), TriggerPhase::Exit);
      EXPECT_TRUE(hits->HitImg->activeSelf());
      if (i < 3) {
        EXPECT_EQ(hits->Hit, i);
      }
      seconds(0.7);
      EXPECT_FALSE(hits->HitImg->activeSelf()) << "the hit image shows for 0.6 s";
    }
    EXPECT_EQ(hits->Hit, 0) << "the count starts again";
    if (levels) {
      EXPECT_EQ(levels->losses, c.losses);
    }
    EXPECT_EQ(coins(), balance);
    if (host) scene().destroy(*host);
    frames(1);
  }
}

}  // namespace
}  // namespace kb::testing
