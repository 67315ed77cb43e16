// The look hub's share of a frame for the player's car: the dirt tick with its store write, and
// the same while the wash runs (the tier lookup and the materials every frame).
#include <benchmark/benchmark.h>

#include "bench/support/GameRun.h"
#include "content/Cars.h"
#include "customization/CarCustom.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "scenes/CarTemplates.h"

namespace kb {
namespace {

struct Stage : bench::GameRun {
  CarCustom* car = nullptr;
  Stage() : GameRun("carcustom") {
    if (!ok()) return;
    Engine& e = engine();
    e.registerScene(9, "Bench", [](Scene& s) { ensureCarTemplates(s.engine().resources(), content::builtinCars()); });
    e.loadSceneNow(9);
    if (GameObject* o = e.resources().instantiate(*e.activeScene(), "Car1")) car = o->GetComponent<CarCustom>();
    e.frame();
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
