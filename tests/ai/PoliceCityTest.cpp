// The police in the city: the patrol of free roam and the end of a chase.
#include "tests/ai/PoliceRig.h"

namespace kb::testing {
namespace {

// [SECTION] the patrol (quick)

// Free roam: a patrol car cruises out of the camera's view with its siren off; a speed camera's
// flash sends it after the player, who is touched and, at the third touch, caught: the patrol
// goes back to cruising. A delivery has its own police: the patrol goes off duty while it runs.
TEST_F(PoliceCityTest, APatrolAnswersASpeedCameraCatchesTheStoppedPlayerAndGoesBackOnPatrol) {
  city(3);
  ai::PoliceForce& force = traffic_->policeForce();
  seconds(12);  // the patrol comes on duty somewhere out of sight
  ASSERT_TRUE(force.patrolCar()) << "a police car patrols free roam";
  GameObject* patrol = force.patrolCar();
  EXPECT_EQ(patrol->tag, "Police");
  EXPECT_FALSE(force.patrolDriver()->chasing());
  EXPECT_FALSE(patrol->GetComponent<VehicleController>()->model()->siren().on());

  // the player's car stands at a speed camera, which flashes it at 120 km/h
  auto* camera = scene().find("SpeedCamera1")->GetComponent<SpeedCamera>();
  ai::PoliceDriver* driver = force.patrolDriver();
  const float toCamera = glm::length(flat(patrol->transform.position() - camera->gameObject().transform.position()));
  ASSERT_LT(toCamera, force.alertReach) << "the patrol is near enough to be called";
  // on the avenue by the camera (its spot is on the pavement, the road to its left)
  GameObject& lane = scene().create("ByTheCamera");
  lane.transform.setPosition(camera->gameObject().transform.transformPoint({-3.5f, 0, 0}));
  lane.transform.setRotation(camera->gameObject().transform.rotation());
  put(&lane);
  camera->Pass(120.0f);
  EXPECT_TRUE(driver->chasing());
  EXPECT_TRUE(patrol->GetComponent<VehicleController>()->model()->siren().on());
  PoliceHit* hits = patrol->findChild("PoliceTrigger")->GetComponent<PoliceHit>();
  int touches = 0, last = 0;
  float firstTouch = -1.0f, caughtAt = -1.0f;
  for (int i = 0; i < 90 * 60 && caughtAt < 0.0f; ++i) {
    engine().frame();
    if (hits->Hit != last) {
      ++touches;
      if (firstTouch < 0.0f) firstTouch = static_cast<float>(i) / 60.0f;
      if (hits->Hit == 0) caughtAt = static_cast<float>(i) / 60.0f;
      last = hits->Hit;
    }
  }
  std::printf("patrol %.0f m from the camera: first touch of the stopped player %.1f s after the flash, caught after %.1f s\n", toCamera,
              firstTouch, caughtAt);
  ASSERT_GT(caughtAt, 0.0f) << "three touches of the stopped player within 90 s";
  EXPECT_EQ(touches, 3);
  EXPECT_FALSE(driver->chasing()) << "after the arrest it cruises again";
  frames(2);
  EXPECT_FALSE(patrol->GetComponent<VehicleController>()->model()->siren().on());

  // a delivery brings its own police; the patrol leaves the streets (out of sight) until it ends
  startDelivery(0);
  for (int i = 0; i < 60 * 60 && force.patrolCar(); ++i) engine().frame();
  EXPECT_EQ(force.patrolCar(), nullptr) << "off duty during the delivery";
  EXPECT_TRUE(traffic_->police());
  levels_->LoseLevel();
  for (int i = 0; i < static_cast<int>((force.backOnDuty + 3.0f) * 60.0f) && !force.patrolCar(); ++i) engine().frame();
  ASSERT_TRUE(force.patrolCar()) << "back on duty after the delivery";
  EXPECT_FALSE(seenByCamera(force.patrolCar()->transform.position())) << "placed out of the camera's view";
}

// The police search where the player was last seen and give up about 20 s after losing sight.
TEST_F(PoliceCityTest, AChaseEndsAboutTwentySecondsAfterThePoliceLostSightOfThePlayer) {
  city(5);
  const auto [after, nearest] = giveUp(1);
  std::printf("gave up %.1f s after losing sight; came within %.0f m of the last sighting\n", after, nearest);
  EXPECT_NEAR(after, 20.0f, 1.5f) << "the chase ended";
  EXPECT_LT(nearest, 25.0f) << "searched where the player was last seen";
}

// A delivery driven to its destination after its clock has run out (and removed itself), the
// mission's police after the car all the way: the bay pays the reward without a bonus, or the
// police caught the car first; either way the delivery ends cleanly and the next one is offered.
TEST_F(PoliceCityTest, ADeliveryDrivenToAfterItsClockRanOutEndsCleanly) {
  city(60);
  const int k = 2;
  startDelivery(k);
  levels_->LvlTimer->GetComponent<TimerCountDown>()->timeValue = 2.0f;
  const int32_t xp = SecurePrefs::GetInt("LevelXp");
  FleeingPlayer& f = flee(60.0f, traffic_->police(), 3);
  f.deliverTo = levels_->LevelsEnd[static_cast<size_t>(k)]->transform.position();
  float t = 0.0f;
  bool clockGone = false;
  while (levels_->running() && t < 120.0f) {
    engine().frame();
    t += 1.0f / 60.0f;
    clockGone = clockGone || !levels_->LvlTimer;
  }
  ASSERT_FALSE(levels_->running()) << "the delivery ended";
  EXPECT_TRUE(clockGone) << "the clock removed itself before the end";
  const bool paid = SecurePrefs::GetInt("LevelXp") > xp;
  std::printf("late delivery %s after %.1f s\n", paid ? "paid" : "caught", t);
  if (paid) {
    EXPECT_EQ(levels_->WRew, levels_->WorkRew[static_cast<size_t>(k)]) << "the reward, no time bonus";
  }
  seconds(1.2);
  EXPECT_EQ(traffic_->police(), nullptr);
  EXPECT_TRUE(scene().findAllWithTag("Cargo").empty());
  EXPECT_EQ(scene().find("Timer(Clone)"), nullptr);
  EXPECT_EQ(levels_->LvlNum, k + 1);
  EXPECT_TRUE(levels_->LevelsStart[static_cast<size_t>(k + 1)]->activeSelf()) << "the next delivery is offered";
}

}  // namespace
}  // namespace kb::testing
