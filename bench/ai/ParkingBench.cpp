// The parking planner's cost per plan on the city's own lot (its colliders as the demo driver sees
// them), from each task's start point into its bay, for the roster's smallest and largest cars.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for the medians.
#include <benchmark/benchmark.h>

#include "bench/support/GameRun.h"
#include "content/Cars.h"
#include "content/ParkingTasks.h"
#include "missions/ParkingLevel.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"

namespace {

using namespace kb;
namespace pk = kb::ai::parking;

// What the planner is given, read from the game's city once; the game itself is gone by the time
// the plans are timed.
struct Lot {
  std::vector<pk::CarShape> cars;  // smallest, largest
  std::vector<pk::Box> obstacles;
  pk::PlannerSettings settings;
  bool ok = false;

  Lot() {
    bench::CityRun city({.settleFrames = 1});
    if (!city.ok()) return;
    Engine& engine = city.engine();
    GameObject* holder = engine.activeScene()->find("ParkingLot");
    const ParkingLot* lot = holder ? holder->GetComponent<ParkingLot>() : nullptr;
    if (!lot) return;
    obstacles = lot->obstacles;
    settings = lot->settings();
    const content::CarTable& table = content::builtinCars();
    const content::CarInfo *small = nullptr, *large = nullptr;
    for (const content::CarInfo& c : table.realCars()) {
      if (!small || c.length() * c.width() < small->length() * small->width()) small = &c;
      if (!large || c.length() * c.width() > large->length() * large->width()) large = &c;
    }
    for (const content::CarInfo* c : {small, large}) {
      GameObject* o = engine.resources().instantiate(*engine.activeScene(), c->templateName, nullptr);
      cars.push_back(pk::shapeOf(*o->GetComponent<VehicleController>()));
    }
    ok = true;
  }
};

const Lot& lot() {
  static const Lot l;
  return l;
}

void BM_ParkingPlan(benchmark::State& state) {
  const Lot& l = lot();
  if (!l.ok) return state.SkipWithError("the city has no parking lot");
  const content::ParkingTask& t = content::builtinParkingTasks().tasks[static_cast<size_t>(state.range(0))];
  const pk::CarShape& car = l.cars[static_cast<size_t>(state.range(1))];
  const pk::ParkingPlanner planner(car, l.obstacles, l.settings);
  const pk::Pose start = pk::rearAxleFor(car, pk::toPlane({t.start.x, 0, t.start.y}, glm::radians(t.startYaw)));
  const pk::Pose goal = pk::rearAxleFor(car, pk::toPlane({t.bay.x, 0, t.bay.y}, glm::radians(t.bayYaw)));
  pk::PlanResult r;
  for (auto _ : state) {
    r = planner.plan(start, goal);
    benchmark::DoNotOptimize(r.found);
  }
  state.SetLabel(t.name + (state.range(1) ? " / largest car" : " / smallest car"));
  state.counters["found"] = r.found;
  state.counters["expansions"] = r.expansions;
  state.counters["length_m"] = r.length;
  state.counters["cusps"] = r.cusps;
}
BENCHMARK(BM_ParkingPlan)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
