// Street races, headless: one frame of the city (logic, physics, every driver) while a race of
// three opponents runs with the player's car on its grid and 20 traffic cars about; the racing
// drivers alone (one physics step's worth of driving per opponent, physics aside); and the
// longest frame of a race start (the host's start button to a second after the lights).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/support/GameRun.h"
#include "content/Races.h"
#include "missions/StreetRace.h"
#include "platform/ai/RacingAi.h"
#include "platform/ai/Traffic.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "scenes/CityRaces.h"

namespace {

using namespace kb;

struct RaceCity {
  bench::CityRun city;
  StreetDragRace* race = nullptr;

  explicit RaceCity(int trafficCars) : city({.trafficCars = trafficCars, .settleFrames = 1}) {
    if (!city.ok() || !city.player()) return;
    // the serpentine: three opponents
    const content::RaceInfo* info = nullptr;
    for (const content::RaceInfo& r : content::builtinRaces().races)
      if (r.opponents.size() == 3 && !r.drag) info = &r;
    GameObject& root = build::buildRace(*city.engine().activeScene(), nullptr, *info, 12.0f, 7);
    race = root.GetComponent<StreetDragRace>();
    city.player()->placeAt(race->_playerPosition->transform.position(), race->_playerPosition->transform.rotation());
    city.frames(60 * 10);  // the countdown and the first seconds of racing
  }
};

void BM_RaceFrame(benchmark::State& state) {
  RaceCity city(static_cast<int>(state.range(0)));
  if (!city.race) return state.SkipWithError("the race did not start");
  for (auto _ : state) city.city.engine().frame();
  state.counters["opponents"] = static_cast<double>(city.race->_playerAi.size());
}
BENCHMARK(BM_RaceFrame)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RacingDrivers(benchmark::State& state) {
  RaceCity city(20);
  if (!city.race) return state.SkipWithError("the race did not start");
  std::vector<ai::RacingAiInput*> inputs;
  for (GameObject* car : city.race->_playerAi) inputs.push_back(car->GetComponent<ai::RacingAiInput>());
  ai::RaceStatistics* stats = city.race->raceStatistics;
  for (auto _ : state) {
    const std::vector<ai::Obstacle>& others = stats->obstacles();
    for (ai::RacingAiInput* in : inputs) in->driver()->step(0.02f, others);
  }
  state.counters["perOpponent"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(inputs.size()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RacingDrivers)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Each iteration starts a race through the host as the start button does, times every frame of
// its countdown and first second of racing, then retires it. Counter: the longest of those frames.
void BM_RaceStartFrames(benchmark::State& state) {
  bench::CityRun city({.trafficCars = 20, .settleFrames = 120});
  if (!city.ok() || !city.player()) return state.SkipWithError("the city did not start");
  Engine& engine = city.engine();
  auto* host = engine.activeScene()->findObjectOfType<StreetRaceManager>();
  if (!host) return state.SkipWithError("the city has no race host");
  std::vector<double> longest;
  for (auto _ : state) {
    double worst = 0.0;
    engine.registry().call(*host, "StartRace", {});
    for (int f = 0; f < 60 * 8; ++f) {
      const auto t0 = std::chrono::steady_clock::now();
      engine.frame();
      worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    longest.push_back(worst);
    state.PauseTiming();
    engine.registry().call(*host, "Retire", {});
    city.frames(30);
    state.ResumeTiming();
  }
  std::sort(longest.begin(), longest.end());
  state.counters["longest_frame_ms_median"] = longest[longest.size() / 2];
  state.counters["longest_frame_ms_worst"] = longest.back();
}
BENCHMARK(BM_RaceStartFrames)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
