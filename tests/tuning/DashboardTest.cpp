// The dashboard of the game's own car in the city: the 12-hour clock, the kit gauges that only a
// car with the kit shows (kept as they are while the car is not the driver's), the needles, and
// the interior view the camera key opens.
#include <gtest/gtest.h>

#include <cmath>

#include "core/StoredKeys.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/simulation/ChaseCamera.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "platform/ui/WorldText.h"
#include "tests/core/GameFixture.h"
#include "tuning/DashboardInputs.h"
#include "tuning/VehicleSetup.h"

namespace kb::testing {
namespace {

// Hours 0 and 12 both read as 12, hours past 12 lose 12 (14:05 gives 02:05), and both parts are
// padded to two digits. The gear cases pair gear 0 with a true flag for N, while -1 gives R and a
// forward gear its number.
TEST(DashboardClock, ShowsTheTwelveHourClock) {
  struct Case {
    int hour, minute;
    const char* text;
  };
  for (const Case c : {Case{14, 5, "02:05"}, Case{0, 30, "12:30"}, Case{12, 0, "12:00"}, Case{23, 59, "11:59"}, Case{9, 7, "09:07"}})
    EXPECT_EQ(DashboardInputs::clockText(c.hour, c.minute), c.text);
  EXPECT_EQ(DashboardGauges::gearText(-1, false), "R");
  EXPECT_EQ(DashboardGauges::gearText(0, true), "N");
  EXPECT_EQ(DashboardGauges::gearText(3, false), "3");
}

class DashboardTest : public GameFixture {
 protected:
  // Set in the constructor because googletest runs that before SetUp.
  DashboardTest() { checkKeys = true; }
  // The selected car is stored before the scene loads. ASSERT macros need a void function, so the
  // results are handed on through car and dash, and each test calls this first.
  void city() {
    SecurePrefs::SetInt(keys::SelectedCar, 1);
    engine().loadSceneNow(2);
    frames(3);
    car = activePlayerVehicle(engine());
    ASSERT_TRUE(car && car->model());
    dash = car->gameObject().GetComponent<DashboardInputs>();
    ASSERT_TRUE(dash);
  }
  // The key is down for one frame and up for the next, so a second call is a new press and not a
  // held key.
  void pressCamera() {
    input::Input& in = input::of(engine());
    in.beginFrame();
    in.setKey(input::Key::Camera, true);
    frames(1);
    in.beginFrame();
    in.setKey(input::Key::Camera, false);
    frames(1);
  }
  // a needle's angle about its z axis, in -180..180
  float zAngle(const char* name) {
    GameObject* o = car->gameObject().findDeep(name);
    // 999 lies outside the range of real angles, so a missing needle fails every comparison.
    if (!o) return 999.0f;
    // Adding 540 (360 + 180) keeps fmod's argument positive for negative angles too: 225 becomes
    // 765, then 45, then -135.
    const float z = std::fmod(o->transform.localEulerAngles().z + 540.0f, 360.0f) - 180.0f;
    return z;
  }
  VehicleController* car = nullptr;
  DashboardInputs* dash = nullptr;
};

TEST_F(DashboardTest, KitGaugesFollowTheKitsWhileTheDriverDrives) {
  city();
  ASSERT_TRUE(dash->turboGauge && dash->NOSGauge);
  ASSERT_FALSE(car->model()->figures().turbo);
  frames(1);
  EXPECT_FALSE(dash->turboGauge->activeSelf());

  VehicleSetup::SetTurbo(car, true);
  VehicleSetup::SetNOS(car, true);
  frames(1);
  EXPECT_TRUE(dash->turboGauge->activeSelf());
  EXPECT_TRUE(dash->NOSGauge->activeSelf());

  // in a scripted moment the gauges stay, the figures still follow the car
  car->canControl = false;
  // The kit is removed while control is off, so a gauge that is still active proves the hold.
  // Local -z is forward, and 10 m/s is 36 km/h, which leaves room above the limit of 20 for
  // slowing during the frame.
  VehicleSetup::SetTurbo(car, false);
  car->model()->setVelocity(car->model()->rotation() * Vec3(0, 0, -10.0f));
  frames(1);
  EXPECT_TRUE(dash->turboGauge->activeSelf());
  EXPECT_GT(dash->KMH, 20.0f);
  car->canControl = true;
  // One frame with control back is enough for the gauge to catch up with the removed kit.
  frames(1);
  EXPECT_FALSE(dash->turboGauge->activeSelf());
}

TEST_F(DashboardTest, NeedlesTurnClockwiseOverThreeQuartersOfATurn) {
  city();
  VehicleSetup::SetNOS(car, true);
  car->model()->setNosAmount(50);
  frames(1);
  // Clockwise is negative: 50 of 100 is half of the 270 degree sweep, so -135.
  EXPECT_NEAR(zAngle("NoSNeedle"), -135.0f, 0.5f) << "half a tank (less what one frame used)";
  car->model()->setNosAmount(100);
  frames(1);
  auto* needles = car->gameObject().GetComponent<TurboNeddle>();
  // The full tank is checked on the field, since zAngle would fold -270 to 90.
  EXPECT_FLOAT_EQ(needles->NoSNeedleRotation, 270.0f);
  EXPECT_NEAR(zAngle("BoostNeedle"), 0.0f, 0.01f) << "no boost standing still";
  // the rev needle reads the engine
  const auto* gauges = car->gameObject().GetComponent<DashboardGauges>();
  // This comparison works only below two thirds of the scale, where the needle has not passed -180
  // and wrapped.
  EXPECT_NEAR(zAngle("RpmNeedle"), -dash->RPM / gauges->rpmScale * 270.0f, 0.05f);
  EXPECT_GT(dash->RPM, 300.0f) << "idling";
}

TEST_F(DashboardTest, TheCameraKeyTakesTheDriverInsideWithTheClockAndBackOut) {
  city();
  auto* cam = engine().activeScene()->findObjectOfType<ChaseCamera>();
  ASSERT_TRUE(cam);
  GameObject* inside = car->gameObject().findChild("Interior");
  GameObject* outside = car->gameObject().findChild("InteriorLow");
  EXPECT_FALSE(inside->activeSelf());

  pressCamera();
  EXPECT_TRUE(cam->interiorView());
  EXPECT_TRUE(inside->activeSelf());
  EXPECT_FALSE(outside->activeSelf());
  // Kept so that the last check can measure how far the camera moved away from the driver's eye
  // point.
  const Vec3 eye = cam->gameObject().transform.position();
  EXPECT_LT(glm::distance(eye, car->gameObject().findChild("DriverView")->transform.position()), 0.01f);
  const DateTime now = engine().localNow();
  EXPECT_EQ(dash->Clock->GetComponent<ui::WorldText>()->text, DashboardInputs::clockText(now.hour, now.minute));

  // The same key toggles the view, and the two interior models swap back with it.
  pressCamera();
  EXPECT_FALSE(cam->interiorView());
  EXPECT_FALSE(inside->activeSelf());
  EXPECT_TRUE(outside->activeSelf());
  EXPECT_GT(glm::distance(cam->gameObject().transform.position(), eye), 2.0f) << "back behind the car";
}

}  // namespace
}  // namespace kb::testing
