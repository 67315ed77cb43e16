// The city's car wash: the button shows while the player's car stands under the arch, a wash
// hides the controls, puts the car under the brushes and sprays it for 5 s, a second press in
// the meantime changes nothing, and the car comes out clean.
#include <gtest/gtest.h>

#include "core/GameFixture.h"
#include "core/StoredKeys.h"
#include "customization/CarCustom.h"
#include "platform/graphics/Animation.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "world/CarWash.h"

namespace kb {
namespace {

class CarWashTest : public testing::GameFixture {
 protected:
  CarWashTest() { checkKeys = true; }
};

TEST_F(CarWashTest, DrivingInWashingAndComingOutClean) {
  SecurePrefs::SetInt(keys::SelectedCar, 1);
  SecurePrefs::SetFloat(keys::dirtLevel("Car1(Clone)"), 250.0f);
  engine().loadSceneNow(2);
  frames(70);
  Scene& s = *engine().activeScene();
  GameObject* station = s.find("/City/Points/CarWash");
  ASSERT_NE(station, nullptr);
  auto* wash = station->GetComponent<CarWash>();
  ASSERT_NE(wash, nullptr);
  ASSERT_TRUE(wash->EnterCarWash && wash->Controlls && wash->CarPos && wash->Water && wash->Carwash);
  VehicleController* car = activePlayerVehicle(engine());
  auto* cc = car->gameObject().GetComponent<CarCustom>();
  EXPECT_FALSE(wash->EnterCarWash->activeSelf());

  // drive in: the arch's trigger shows the button
  car->placeAt(station->transform.position() + station->transform.forward() * 1.0f + Vec3(0, 0.1f, 0), station->transform.rotation());
  frames(20);
  EXPECT_TRUE(wash->EnterCarWash->activeInHierarchy());

  wash->Wash();
  EXPECT_FALSE(wash->EnterCarWash->activeSelf());
  EXPECT_FALSE(wash->Controlls->activeSelf());
  EXPECT_TRUE(wash->Water->activeSelf());
  EXPECT_TRUE(cc->IsCleaning);
  EXPECT_LT(glm::length(car->gameObject().transform.position() - wash->CarPos->transform.position()), 0.01f);
  car->setScriptInputs(0.0f, 1.0f, 0.0f, 0.0f);  // the brake still held (at a standstill it reverses)
  frames(2);
  EXPECT_EQ(wash->Carwash->currentState(), "Wash");  // the brushes run
  frames(60);
  wash->Wash();  // pressed again while it runs: the wash ends on the first press's time
  frames(240);   // 5 s after the first press
  EXPECT_FALSE(wash->Water->activeSelf());
  EXPECT_TRUE(wash->Controlls->activeSelf());
  EXPECT_TRUE(wash->EnterCarWash->activeSelf());
  EXPECT_LT(glm::length(car->gameObject().transform.position() - wash->CarPos->transform.position()), 0.3f);  // held there
  EXPECT_TRUE(car->canControl);
  EXPECT_LT(cc->DirtLvl, 0.05f);
  EXPECT_LT(SecurePrefs::GetFloat(keys::dirtLevel("Car1(Clone)")), 0.05f);
  EXPECT_FALSE(wash->washing());

  car->releaseScriptInputs();
  // drive out: the button goes
  GameObject* away = s.find("SpawnPoint");
  car->placeAt(away->transform.position(), away->transform.rotation());
  frames(20);
  EXPECT_FALSE(wash->EnterCarWash->activeSelf());

  // a wash the car drives away from ends without a button left on the screen
  wash->Wash();
  frames(2);
  car->placeAt(away->transform.position(), away->transform.rotation());
  frames(320);
  EXPECT_TRUE(wash->Controlls->activeSelf());
  EXPECT_FALSE(wash->EnterCarWash->activeSelf());
}

}  // namespace
}  // namespace kb
