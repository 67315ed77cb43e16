// The city scene as the player gets it, headless, with the player's car driving along its avenue:
// one 0.02 s physics step of the city's world (every collider of the city, the car's wheel rays).

#include <benchmark/benchmark.h>

#include "bench/support/GameRun.h"
#include "platform/runtime/GameObject.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/simulation/VehicleController.h"

namespace {

using namespace kb;

struct City {
  bench::CityRun run{{.settleFrames = 60, .atJunction = false}};  // settled on its springs
  VehicleController* car = run.player();
  Vec3 start = car ? car->gameObject().transform.position() : Vec3(0.0f);

  physics::World& world() { return PhysicsSystem::of(run.engine()).world(*run.engine().activeScene()); }
  // Back to the start before the car reaches the end of the avenue.
  void reset() { car->gameObject().transform.setPosition(start); }
};

void BM_CityPhysicsStepPlayerCar(benchmark::State& state) {
  City city;
  if (!city.car || !city.car->model()) return state.SkipWithError("no player's car in the city");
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
      city.run.engine().frame();  // the moved object takes the body with it
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = static_cast<double>(world.bodyCount());
}
BENCHMARK(BM_CityPhysicsStepPlayerCar)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
