// The look hub's share of a frame for the player's car: the dirt tick with its store write, and
// the same while the wash runs (the tier lookup and the materials every frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "app/Game.h"
#include "content/Cars.h"
#include "customization/CarCustom.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "scenes/CarTemplates.h"

namespace kb {
namespace {

struct Stage {
  std::filesystem::path dir;
  std::unique_ptr<Game> game;
  CarCustom* car = nullptr;
  Stage() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("kb-bench-carcustom-" + std::to_string(rd()));
    GameOptions o;
    o.dataDir = dir;
    std::string error;
    game = Game::start(o, &error);
    if (!game) return;
    Engine& e = game->engine();
    e.registerScene(9, "Bench", [](Scene& s) { ensureCarTemplates(s.engine().resources(), content::builtinCars()); });
    e.loadSceneNow(9);
    if (GameObject* o2 = e.resources().instantiate(*e.activeScene(), "Car1")) car = o2->GetComponent<CarCustom>();
    e.frame();
  }
  ~Stage() {
    game.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_DirtTick(benchmark::State& state) {
  Stage st;
  if (!st.car) {
    state.SkipWithError("no car");
    return;
  }
  CarCustom& c = *st.car;
  const bool cleaning = state.range(0) != 0;
  for (auto _ : state) {
    c.DirtLvl = cleaning ? 350.0f : 100.0f;
    c.IsCleaning = cleaning;
    c.update();
    benchmark::DoNotOptimize(c.DirtLvl);
  }
}
BENCHMARK(BM_DirtTick)->Arg(0)->Arg(1)->ArgName("cleaning")->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace kb
