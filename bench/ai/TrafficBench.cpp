// One headless frame of the city as the player gets it (logic, physics, the drivers) with the
// player's car idle at a junction: the empty city, and with 20 and 30 traffic cars and the police
// chasing. Also the drivers alone (one physics step's worth of driving, physics aside).
#include <benchmark/benchmark.h>

#include "platform/ai/Traffic.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/simulation/VehicleController.h"
#include "scenes/Scenes.h"

namespace {

using namespace kb;

struct City {
  Engine engine;
  ai::TrafficManager* traffic = nullptr;

  City(int cars, bool police) {
    registerSimulation(engine.registry());
    engine.addSystem(&PhysicsSystem::of(engine));
    engine.registerScene(2, "City", buildCityScene);
    engine.loadSceneNow(2);
    traffic = engine.activeScene()->find("TrafficHolder")->GetComponent<ai::TrafficManager>();
    traffic->carCount = cars;
    GameObject& player = *engine.activeScene()->findAllWithTag("Player").front();
    player.transform.setPosition({34.1f, 0.1f, -70.0f});
    engine.frame();
    if (police) traffic->spawnPolice("MissionPoint1");
    for (int i = 0; i < 600; ++i) engine.frame();  // ten seconds: everyone under way
  }
};

void BM_CityFrame(benchmark::State& state) {
  City city(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) city.engine.frame();
  state.counters["cars"] = static_cast<double>(city.traffic->drivers().size());
}
BENCHMARK(BM_CityFrame)->Args({0, 0})->Args({20, 1})->Args({30, 1})->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TrafficDrivers(benchmark::State& state) {
  City city(static_cast<int>(state.range(0)), true);
  for (auto _ : state) city.traffic->fixedUpdate();
  state.counters["perCar"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrafficDrivers)->Arg(20)->Arg(30)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
