#include "bench/support/GameRun.h"

#include <random>

#include "core/StoredKeys.h"
#include "platform/ai/Traffic.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"

namespace kb::bench {

GameRun::GameRun(const std::string& name) {
  std::random_device rd;
  dir_ = std::filesystem::temp_directory_path() / ("kb-bench-" + name + "-" + std::to_string(rd()));
  GameOptions o;
  o.dataDir = dir_;
  game_ = Game::start(o, &error_);
}

GameRun::~GameRun() {
  game_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void GameRun::frames(int n) {
  for (int i = 0; i < n; ++i) engine().frame();
}

CityRun::CityRun(const CityOptions& options) : GameRun("city") {
  if (!ok()) return;
  SecurePrefs::SetInt(keys::SelectedCar, options.car);
  SecurePrefs::SetInt(keys::TrafficCars, options.trafficCars);
  engine().loadSceneNow(2);
  Scene& s = *engine().activeScene();
  if (GameObject* holder = s.find("TrafficHolder")) traffic_ = holder->GetComponent<ai::TrafficManager>();
  // the stored count stops at the slider's 20; the figures go past it to show how the frame grows,
  // so the traffic is told the count itself before it places its first car
  if (traffic_) traffic_->carCount = options.trafficCars;
  frames(150);  // the loader has restored the car's set-up and let it go by now
  player_ = activePlayerVehicle(engine());
  if (player_ && options.atJunction) player_->placeAt({34.1f, 0.1f, -70.0f}, Quat(1, 0, 0, 0));
  if (options.police && traffic_) traffic_->spawnPolice("MissionPoint1");
  frames(options.settleFrames);
}

}  // namespace kb::bench
