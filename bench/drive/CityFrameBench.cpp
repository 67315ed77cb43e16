// One frame of the city, headless: the player's car driven along the avenue at part throttle
// (the physics steps, the loader's fuel gauge, the HUD's gauges and level, the chase camera and
// everything else the scene updates), without drawing; and the load of the whole city.
#include <benchmark/benchmark.h>

#include "bench/support/GameRun.h"
#include "core/StoredKeys.h"
#include "drive/Loadplayer.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"

namespace kb {
namespace {

// The city as the player starts it, the car at its spawn point, its set-up restored by the loader.
struct CityRun : bench::GameRun {
  explicit CityRun(int car) : GameRun("drive") {
    if (!ok()) return;
    SecurePrefs::SetInt(keys::SelectedCar, car);
    engine().loadSceneNow(2);
    frames(150);  // the loader has restored the car's set-up by now
  }
};

void BM_CityFrame(benchmark::State& state) {
  CityRun run(static_cast<int>(state.range(0)));
  if (!run.ok()) return state.SkipWithError("the game did not start");
  Engine& e = run.engine();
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

// Loading the city as the start panel does: the whole scene built (streets, quarters, the ring,
// every collider made a body), the player's car made, and its first frame.
void BM_CityLoad(benchmark::State& state) {
  bench::GameRun run("load");
  if (!run.ok()) return state.SkipWithError("the game did not start");
  SecurePrefs::SetInt(keys::SelectedCar, 1);
  for (auto _ : state) {
    run.engine().loadSceneNow(2);
    run.frames(1);
  }
}
BENCHMARK(BM_CityLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace kb
