// The parking planner on the city's own lot (its colliders as the demo driver sees them), from
// each task's start point, turned by -30°, 0° and +30°, into its bay, for the roster's smallest
// and largest cars: the whole plan at once, and the longest slice of it as the game runs it
// (ParkingDemo's budget per physics step). Run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true for the medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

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

// One plan of the benchmark's arguments: the task, the car (0 smallest, 1 largest), the turn of the
// start in degrees.
struct Case {
  const content::ParkingTask& task;
  pk::ParkingPlanner planner;
  pk::Pose start, goal;
  std::string label;

  Case(const Lot& l, const benchmark::State& state)
      : task(content::builtinParkingTasks().tasks[static_cast<size_t>(state.range(0))]),
        planner(l.cars[static_cast<size_t>(state.range(1))], l.obstacles, l.settings) {
    const pk::CarShape& car = planner.car();
    const float turn = static_cast<float>(state.range(2));
    start = pk::rearAxleFor(car, pk::toPlane({task.start.x, 0, task.start.y}, glm::radians(task.startYaw + turn)));
    goal = pk::rearAxleFor(car, pk::toPlane({task.bay.x, 0, task.bay.y}, glm::radians(task.bayYaw)));
    label = task.name + (state.range(1) ? " / largest car" : " / smallest car") + " turned " + std::to_string(state.range(2));
  }
};

void BM_ParkingPlan(benchmark::State& state) {
  const Lot& l = lot();
  if (!l.ok) return state.SkipWithError("the city has no parking lot");
  const Case c(l, state);
  pk::PlanResult r;
  for (auto _ : state) {
    r = c.planner.plan(c.start, c.goal);
    benchmark::DoNotOptimize(r.found);
  }
  state.SetLabel(c.label);
  state.counters["found"] = r.found;
  state.counters["expansions"] = r.expansions;
  state.counters["length_m"] = r.length;
  state.counters["cusps"] = r.cusps;
}
BENCHMARK(BM_ParkingPlan)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}, {-30, 0, 30}})->Unit(benchmark::kMillisecond);

// The same search in the game's slices: the longest slice in milliseconds (what one physics step
// of the demo driver holds the frame), and how many slices (steps the car waits).
void BM_ParkingSlices(benchmark::State& state) {
  const Lot& l = lot();
  if (!l.ok) return state.SkipWithError("the city has no parking lot");
  const Case c(l, state);
  double longest = 0.0;
  int slices = 0;
  bool found = false;
  for (auto _ : state) {
    pk::PlanSearch search(c.planner, c.start, c.goal);
    slices = 0;
    for (bool done = false; !done;) {
      const auto t0 = std::chrono::steady_clock::now();
      done = search.advance(pk::ParkingDemo::kChecksPerStep);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      longest = std::max(longest, ms);
      ++slices;
    }
    found = search.result().found;
  }
  state.SetLabel(c.label);
  state.counters["found"] = found;
  state.counters["longest_slice_ms"] = longest;
  state.counters["slices"] = slices;
}
BENCHMARK(BM_ParkingSlices)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}, {-30, 0, 30}})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
