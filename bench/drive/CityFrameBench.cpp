// One frame of the city, headless: the player's car driven along the avenue at part throttle
// (the physics steps, the loader's fuel gauge, the HUD's gauges and level, the chase camera and
// everything else the scene updates), without drawing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "app/Game.h"
#include "core/StoredKeys.h"
#include "drive/Loadplayer.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"

namespace kb {
namespace {

struct CityRun {
  std::filesystem::path dir;
  std::unique_ptr<Game> game;
  explicit CityRun(int car) {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("kb-bench-city-" + std::to_string(rd()));
    GameOptions o;
    o.dataDir = dir;
    std::string error;
    game = Game::start(o, &error);
    if (!game) return;
    Engine& e = game->engine();
    e.removeSystem(&PhysicsSystem::of(e));
    e.addSystem(&PhysicsSystem::of(e));
    SecurePrefs::SetInt(keys::SelectedCar, car);
    e.loadSceneNow(2);
    for (int i = 0; i < 150; ++i) e.frame();  // the loader has restored the car's set-up by now
  }
  ~CityRun() {
    game.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_CityFrame(benchmark::State& state) {
  CityRun run(static_cast<int>(state.range(0)));
  if (!run.game) {
    state.SkipWithError("the game did not start");
    return;
  }
  Engine& e = run.game->engine();
  VehicleController* car = activePlayerVehicle(e);
  if (!car) {
    state.SkipWithError("no player's car in the city");
    return;
  }
  Loadplayer* loader = e.activeScene()->findObjectOfType<Loadplayer>();
  GameObject* spawn = loader ? loader->SpawnPoint : nullptr;
  car->setScriptInputs(0.4f, 0.0f, 0.0f, 0.0f);
  int frames = 0;
  for (auto _ : state) {
    e.frame();
    // back to the spawn point every 10 s, so the car keeps driving down the avenue
    if (++frames % 600 == 0 && spawn) {
      car->gameObject().transform.setPosition(spawn->transform.position());
      car->gameObject().transform.setRotation(spawn->transform.rotation());
    }
  }
  state.counters["km/h"] = car->speed();
}
BENCHMARK(BM_CityFrame)->Arg(1)->Arg(9)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace kb
