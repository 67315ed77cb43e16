// What the part catalogue costs a car: making one car object with every slot fitting its stored
// entry (the car template, its first frame, and its removal), as the garage, the city's loader and
// every traffic car do; and one browsing step of a slot (the old entry out, the new one in).
#include <benchmark/benchmark.h>

#include "bench/support/GameRun.h"
#include "customization/catalogue/CatalogueSlots.h"
#include "platform/runtime/Engine.h"
#include "scenes/CarTemplates.h"

namespace kb {
namespace {

struct EmptyScene : bench::GameRun {
  EmptyScene() : GameRun("catalogue") {
    if (!ok()) return;
    ensureCarTemplates(engine().resources(), content::builtinCars());
    engine().registerScene(9, "Bench", [](Scene&) {});
    engine().loadSceneNow(9);
  }
};

void BM_CarWithItsCatalogue(benchmark::State& state) {
  EmptyScene run;
  if (!run.ok()) return state.SkipWithError("the game did not start");
  Engine& e = run.engine();
  Scene& s = *e.activeScene();
  const std::string templ = "Car" + std::to_string(state.range(0));
  for (auto _ : state) {
    GameObject* car = e.resources().instantiate(s, templ);
    if (!car) return state.SkipWithError("no such car template");
    e.frame();  // the slots start and fit their entries
    s.destroy(*car);
    e.frame();
  }
}
BENCHMARK(BM_CarWithItsCatalogue)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_BrowsingStep(benchmark::State& state) {
  EmptyScene run;
  if (!run.ok()) return state.SkipWithError("the game did not start");
  Engine& e = run.engine();
  GameObject* car = e.resources().instantiate(*e.activeScene(), "Car2");
  e.frame();
  GameObject* ring = car ? car->findDeep("RingParts") : nullptr;
  auto* slot = ring ? ring->GetComponent<CarItemPrefs>() : nullptr;
  if (!slot) return state.SkipWithError("no rims slot");
  for (auto _ : state) {
    slot->NxtPart();  // four rims out, four in
    e.frame();
  }
}
BENCHMARK(BM_BrowsingStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kb
