// One 0.02 s physics step of 35 cars on the stand-in city, with our vehicle model.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/vehicle/City.h"
#include "platform/vehicle/Presets.h"
#include "platform/vehicle/VehicleModel.h"

namespace {

using namespace kb;

// Times one step of the 35 cars with the vehicle model in place of Bullet's, on the same blocks,
// start places, inputs and reset interval as the stock benchmark. The scene adds the ground and
// blocks to the world first, then builds the cars in it. Each timed pass writes every car's inputs
// before the single world step.
struct Scene {
  physics::World world;
  std::vector<std::unique_ptr<vehicle::VehicleModel>> cars;

  Scene() {
    physics::BodyDesc ground;
    ground.shape = physics::Shape::plane({0, 1, 0}, 0);
    world.add(ground);
    for (const auto& b : bench::cityBlocks()) {
      physics::BodyDesc d;
      d.shape = physics::Shape::box(b.half);
      d.position = b.centre;
      world.add(d);
    }
    // The modulo hands out the presets in turn, starting over when they run out; the list must not
    // be empty.
    const auto& all = vehicle::presets();
    for (int i = 0; i < bench::kCars; ++i)
      cars.push_back(std::make_unique<vehicle::VehicleModel>(world, all[size_t(i) % all.size()].figures, bench::startPlace(i)));
  }

  void reset() {
    // glm::quat takes w first, so this is the identity rotation.
    for (int i = 0; i < bench::kCars; ++i) cars[size_t(i)]->setPose(bench::startPlace(i), glm::quat(1, 0, 0, 0));
  }
};

void BM_VehicleStep35(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 50; ++i) scene.world.step();
  int step = 0;
  for (auto _ : state) {
    for (int i = 0; i < bench::kCars; ++i) {
      const auto d = bench::driveFor(i, step);
      scene.cars[size_t(i)]->inputs().throttle = d.throttle;
      scene.cars[size_t(i)]->inputs().steer = d.steer;
    }
    scene.world.step();
    // Counted after the step, so the first reset follows step 250.
    if (++step % bench::kResetEvery == 0) {
      state.PauseTiming();
      scene.reset();
      state.ResumeTiming();
    }
  }
  state.counters["cars"] = bench::kCars;
  state.counters["substeps"] = float(scene.world.settings().substeps);
}
BENCHMARK(BM_VehicleStep35)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
