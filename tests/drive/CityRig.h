#pragma once
// The real city scene on a fresh store, with its car loader, HUD and player's car at hand. Every
// key the game touches must be in the key list.
#include <string>

#include "drive/Loadplayer.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "tests/core/GameFixture.h"
#include "tuning/ItemProperty.h"

namespace kb::testing {

class CityFixture : public GameFixture {
 protected:
  CityFixture() { checkKeys = true; }
  // Loads the city with the car at roster index `car` chosen, and runs `settle` seconds.
  void openCity(int car = 1, float settle = 0.0f) {
    SecurePrefs::SetInt("CarN", car);
    engine().loadSceneNow(2);
    run(settle);
  }
  void freshStore() {  // a new player: the game again on empty stores
    game.reset();
    std::filesystem::remove_all(dir);
    startGame();
  }
  void run(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  Scene& scene() { return *engine().activeScene(); }
  Loadplayer& loader() { return *scene().findObjectOfType<Loadplayer>(true); }
  VehicleController* vehicle() { return activePlayerVehicle(engine()); }
  vehicle::VehicleModel& model() { return *vehicle()->model(); }
  bool visible(const std::string& name) {
    GameObject* o = scene().find(name);
    return o && o->activeInHierarchy();
  }
  GameObject* findAny(const std::string& name) {  // hidden objects too
    for (GameObject* root : scene().roots())
      if (GameObject* o = root->name == name ? root : root->findDeep(name)) return o;
    return nullptr;
  }
};

}  // namespace kb::testing
