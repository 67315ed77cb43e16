#pragma once
// The real garage scene on a fresh store, with its controllers at hand.
#include <string>

#include "content/Cars.h"
#include "core/ChangeProfile.h"
#include "core/TCoin.h"
#include "garage/UiManager.h"
#include "garage/selectplayer.h"
#include "platform/sound/AudioSource.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "tests/core/GameFixture.h"
#include "tuning/AfterMarket.h"
#include "tuning/ItemProperty.h"
#include "tuning/Tuning.h"

namespace kb::testing {

class GarageFixture : public GameFixture {
 protected:
  GarageFixture() { checkKeys = true; }
  // Loads the garage and lets its car stand on the turntable and restore its state (3 s covers
  // the record's 2 s part bonus and the 1 s bar refresh after it).
  void openGarage(float settle = 3.0f) {
    // The cars stand on the showroom floor in the scene's physics world (added once).
    engine().removeSystem(&PhysicsSystem::of(engine()));
    engine().addSystem(&PhysicsSystem::of(engine()));
    engine().loadSceneNow(1);
    run(settle);
  }
  void run(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  Scene& scene() { return *engine().activeScene(); }
  GameObject& obj(const std::string& path) {
    GameObject* o = scene().find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bool visible(const std::string& path) {
    GameObject* o = scene().find(path);
    return o && o->activeInHierarchy();
  }
  UiManager& menu() { return *scene().findObjectOfType<UiManager>(true); }
  selectplayer& roster() { return *scene().findObjectOfType<selectplayer>(true); }
  Tuning& tuning() { return *scene().findObjectOfType<Tuning>(true); }
  AfterMarket& aftermarket() { return *scene().findObjectOfType<AfterMarket>(true); }
  ChangeProfile& profile() { return *scene().findObjectOfType<ChangeProfile>(true); }
  TCoin& wallet() { return *scene().findObjectOfType<TCoin>(true); }
  ItemProperty& car() { return *roster().SpawnedCar->GetComponent<ItemProperty>(); }
  vehicle::VehicleFigures& figures() { return activePlayerVehicle(engine())->model()->figures(); }
  std::string lastSound() {
    const auto& shots = menu().Player->oneShots();
    return shots.empty() ? std::string() : shots.back();
  }
  void setCoins(int32_t coins) {
    wallet().setMoney(coins);
  }
  // Owns and selects the car at a roster index (as if bought earlier) and reopens the garage.
  void ownAndSelect(int index) {
    SecurePrefs::SetInt(content::builtinCars().atRoster(index)->carName, 1);
    SecurePrefs::SetInt("CarN", index);
    openGarage();
  }
};

}  // namespace kb::testing
