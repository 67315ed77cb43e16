// The city scene as the player gets it, headless, with the player's car driving along its avenue:
// one 0.02 s physics step of the city's world (every collider of the city, the car's wheel rays).

#include <benchmark/benchmark.h>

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
  VehicleController* car = nullptr;
  Vec3 start{0.0f};

  City() {
    registerSimulation(engine.registry());
    engine.addSystem(&PhysicsSystem::of(engine));
    engine.registerScene(2, "City", buildCityScene);
    engine.loadSceneNow(2);
    car = activePlayerVehicle(engine);
    for (int i = 0; i < 60; ++i) engine.frame();  // settled on its springs
    start = car->gameObject().transform.position();
  }
  physics::World& world() { return PhysicsSystem::of(engine).world(*engine.activeScene()); }
  // Back to the spawn point before the car reaches the end of the avenue.
  void reset() { car->gameObject().transform.setPosition(start); }
};

void BM_CityPhysicsStepPlayerCar(benchmark::State& state) {
  City city;
  physics::World& world = city.world();
  vehicle::VehicleModel& model = *city.car->model();
  int step = 0;
  for (auto _ : state) {
    model.inputs().throttle = 0.6f;
    model.inputs().steer = step % 200 < 100 ? 0.05f : -0.05f;
    world.step();
    if (++step % 300 == 0) {
      state.PauseTiming();
      city.reset();
      city.engine.frame();  // the moved object takes the body with it
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = static_cast<double>(world.bodyCount());
}
BENCHMARK(BM_CityPhysicsStepPlayerCar)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
