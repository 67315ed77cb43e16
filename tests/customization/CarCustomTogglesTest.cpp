// The in-drive toggles in the city: each is shown only for a car that has the extra, and each
// switches the spawned car's own part.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameFixture.h"
#include "core/StoredKeys.h"
#include "customization/CarCustom.h"
#include "customization/plates/Plak.h"
#include "drive/Loadplayer.h"
#include "platform/graphics/Animation.h"
#include "platform/graphics/Components.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "tuning/ItemProperty.h"

namespace kb {
namespace {

class Toggles : public testing::GameFixture {
 protected:
  Toggles() { checkKeys = true; }
  Loadplayer& city(int carN) {
    SecurePrefs::SetInt(keys::SelectedCar, carN);
    engine().loadSceneNow(2);
    frames(130);  // past the loader's second look at the car
    return *engine().activeScene()->findObjectOfType<Loadplayer>();
  }
  static ui::Toggle& toggleOf(GameObject* panel) { return *panel->findChild("Toggle")->GetComponent<ui::Toggle>(); }
};

TEST_F(Toggles, OnlyTheExtrasTheCarHasAreShown) {
  struct Case {
    int carN;
    bool siren, roofSiren, plakHider, smoke;
  };
  // roster 1: a plain hatchback; 2: a sedan with a siren (which folds its plates); 5: an SUV with both sirens; 7: smoke
  const Case cases[] = {{1, false, false, false, false}, {2, true, false, true, false}, {5, true, true, true, false}, {7, false, false, false, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.carN);
    Loadplayer& l = city(k.carN);
    EXPECT_EQ(l.SirenBtn->activeSelf(), k.siren);
    EXPECT_EQ(l.RoofSirenBtn->activeSelf(), k.roofSiren);
    EXPECT_EQ(l.PlakHiderBtn->activeSelf(), k.plakHider);
    EXPECT_EQ(l.SmokeBtn->activeSelf(), k.smoke);
    EXPECT_FALSE(l.FlasherBtn->activeSelf());  // no flasher entry is fitted
    EXPECT_TRUE(l.TrunkBtn->activeSelf());     // every car has a lid
  }
}

TEST_F(Toggles, EachToggleSwitchesTheSpawnedCarsOwnPart) {
  Loadplayer& l = city(5);
  GameObject& car = *l.CarLoaded;
  auto* cc = car.GetComponent<CarCustom>();
  auto* vc = car.GetComponent<VehicleController>();

  // (to rounding: the lid's pose passes through the parked car's own, which is not quite level)
  auto same = [](const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; };
  toggleOf(l.TrunkBtn).setIsOn(true);
  EXPECT_TRUE(same(cc->Trunk->transform.rotation(), cc->TrunkOpen->transform.rotation()));
  toggleOf(l.TrunkBtn).setIsOn(false);
  EXPECT_TRUE(same(cc->Trunk->transform.rotation(), cc->TrunkClose->transform.rotation()));

  toggleOf(l.SirenBtn).setIsOn(true);
  EXPECT_TRUE(vc->model()->siren().on());
  toggleOf(l.SirenBtn).setIsOn(false);
  EXPECT_FALSE(vc->model()->siren().on());
  toggleOf(l.RoofSirenBtn).setIsOn(true);
  EXPECT_TRUE(vc->model()->siren().on());

  // smoke off keeps the effect shown with no particles; on again allows 33
  auto* smoke = cc->Smoke->GetComponent<ParticleSystemComponent>();
  l.SmokeOn(true);
  EXPECT_TRUE(cc->Smoke->activeSelf());
  EXPECT_EQ(smoke->maxParticles(), 33);
  l.SmokeOn(false);
  EXPECT_TRUE(cc->Smoke->activeSelf());
  EXPECT_EQ(smoke->maxParticles(), 0);

  // the plate toggle folds both plates and opens them again
  // the plates of the plate style fitted now (the rear one may still ride on the lid)
  ASSERT_NE(cc->Platepos, nullptr);
  GameObject* front = cc->Platepos->GetComponent<Plak>()->Plate;
  GameObject* rear = cc->Platepos->GetComponent<Plak>()->PlateB.get();
  toggleOf(l.PlakHiderBtn).setIsOn(true);
  EXPECT_EQ(front->GetComponent<AnimatorComponent>()->currentState(), "PlateAnimationClose");
  EXPECT_EQ(rear->GetComponent<AnimatorComponent>()->currentState(), "RearPlateClose");
  toggleOf(l.PlakHiderBtn).setIsOn(false);
  EXPECT_EQ(front->GetComponent<AnimatorComponent>()->currentState(), "PlateAnimationOpen");
  EXPECT_EQ(rear->GetComponent<AnimatorComponent>()->currentState(), "RearPlateOpen");
}

}  // namespace
}  // namespace kb
