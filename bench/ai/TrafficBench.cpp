// One headless frame of the city as the player gets it (the game's components, logic, physics,
// the drivers, the police chasing) with the player's car idle at a junction, from the empty city
// to 80 traffic cars. Also the drivers alone (one physics step's worth of driving, physics aside).
#include <benchmark/benchmark.h>

#include "bench/support/GameRun.h"
#include "platform/ai/Traffic.h"
#include "platform/graphics/Collect.h"
#include "platform/runtime/Engine.h"

namespace {

using namespace kb;

void BM_CityFrame(benchmark::State& state) {
  bench::CityRun city({.trafficCars = static_cast<int>(state.range(0)), .police = true});
  if (!city.ok() || !city.traffic() || !city.player()) return state.SkipWithError("the city did not start");
  for (auto _ : state) city.engine().frame();
  state.counters["cars"] = static_cast<double>(city.traffic()->drivers().size());
}
BENCHMARK(BM_CityFrame)->Arg(0)->Arg(10)->Arg(20)->Arg(30)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Gathering what the city's frame draws (the draw list of the chase camera's view), as the desktop
// client does once a frame: it should grow with what is in view, not with every car about.
void BM_CityDrawList(benchmark::State& state) {
  bench::CityRun city({.trafficCars = static_cast<int>(state.range(0)), .police = true});
  if (!city.ok() || !city.traffic()) return state.SkipWithError("the city did not start");
  render::FrameScene frame;
  for (auto _ : state) {
    collectFrameScene(*city.engine().activeScene(), 16.0f / 9.0f, frame);
    benchmark::DoNotOptimize(frame.items.data());
  }
  state.counters["items"] = static_cast<double>(frame.items.size());
}
BENCHMARK(BM_CityDrawList)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TrafficDrivers(benchmark::State& state) {
  bench::CityRun city({.trafficCars = static_cast<int>(state.range(0)), .police = true});
  if (!city.ok() || !city.traffic()) return state.SkipWithError("the city did not start");
  for (auto _ : state) city.traffic()->fixedUpdate();
  state.counters["perCar"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrafficDrivers)->Arg(20)->Arg(30)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
