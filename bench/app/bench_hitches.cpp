// The longest frames of the game's big moments, headless, as the player meets them: the garage
// and the city opening (the scene built, then its first two seconds of frames). Each iteration
// starts a fresh game, so every figure is a first time (the garage's music not yet made, the
// city's models not yet cached). Figures: the load itself and the longest frame after it, in ms
// of frame-thread work; read the medians (--benchmark_repetitions is set).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/support/GameRun.h"
#include "core/StoredKeys.h"
#include "platform/store/Prefs.h"

namespace kb {
namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void openScene(benchmark::State& state, int scene, int trafficCars) {
  double loadMs = 0, longestMs = 0;
  int runs = 0;
  for (auto _ : state) {
    bench::GameRun run("hitch");
    if (!run.ok()) {
      state.SkipWithError(run.error().c_str());
      return;
    }
    SecurePrefs::SetInt(keys::SelectedCar, 1);
    SecurePrefs::SetInt(keys::TrafficCars, trafficCars);
    run.frames(2);  // the start scene stands
    const Clock::time_point t0 = Clock::now();
    run.engine().loadSceneNow(scene);
    loadMs += msSince(t0);
    double longest = 0;
    for (int i = 0; i < 120; ++i) {
      const Clock::time_point f = Clock::now();
      run.engine().frame();
      longest = std::max(longest, msSince(f));
    }
    longestMs += longest;
    ++runs;
    state.SetIterationTime(msSince(t0) / 1000.0);  // the load and its two seconds, not the game's start and end
  }
  state.counters["load_ms"] = loadMs / std::max(runs, 1);
  state.counters["longest_frame_after_ms"] = longestMs / std::max(runs, 1);
}

void BM_GarageOpens(benchmark::State& state) { openScene(state, 1, 5); }
void BM_CityOpens(benchmark::State& state) { openScene(state, 2, static_cast<int>(state.range(0))); }

BENCHMARK(BM_GarageOpens)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CityOpens)->Arg(5)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace kb
