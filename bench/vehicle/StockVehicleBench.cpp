// The same 35 cars on the same city with Bullet's stock ray-cast vehicle, at the same substep rate:
// the yardstick for our own vehicle model's cost.

#include <benchmark/benchmark.h>

#include <memory>

#include <btBulletDynamicsCommon.h>

#include "bench/vehicle/City.h"

namespace {

using namespace kb;

// Times one 0.02 s step of Bullet's own ray-cast vehicles, cut into three substeps. The scene's
// constructor fills the world with a plane, 324 blocks and 35 chassis, 360 bodies in all, and puts
// four wheels on each chassis. The benchmark lets the cars settle, then sets their inputs and
// steps the world, with an untimed reset after every 250 steps. Car i is entry i of vehicles,
// which the inputs and the reset rely on.
constexpr float kStep = 0.02f;
constexpr int kSubsteps = 3;

struct StockScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btDefaultVehicleRaycaster raycaster{&world};
  btStaticPlaneShape plane{btVector3(0, 1, 0), 0};
  btBoxShape chassisShape{btVector3(0.9f, 0.4f, 2.2f)};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  btRaycastVehicle::btVehicleTuning tuning;

  // Mass 0 makes the body static in Bullet, so its inertia stays zero. The body only points at the
  // shape, which has to outlive its use in the world.
  btRigidBody* addBody(btCollisionShape* shape, float mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  StockScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    addBody(&plane, 0, btVector3(0, 0, 0));
    for (const auto& b : bench::cityBlocks()) {
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.half.x, b.half.y, b.half.z)));
      addBody(shapes.back().get(), 0, btVector3(b.centre.x, b.centre.y, b.centre.z));
    }
    for (int i = 0; i < bench::kCars; ++i) {
      const glm::vec3 p = bench::startPlace(i);
      btRigidBody* chassis = addBody(&chassisShape, 1400, btVector3(p.x, p.y, p.z));
      // Keeps Bullet from putting a resting car to sleep, which would make the step cheaper.
      chassis->setActivationState(DISABLE_DEACTIVATION);
      auto v = std::make_unique<btRaycastVehicle>(tuning, chassis, &raycaster);
      v->setCoordinateSystem(0, 1, 2);
      for (int w = 0; w < 4; ++w) {
        const bool front = w < 2;
        const btVector3 at((w % 2 ? 0.78f : -0.78f), -0.1f, front ? -1.35f : 1.35f);
        // Rest length 0.2 m and radius 0.32 m: at the start height of 1 m a wheel's underside is 1
        // - 0.1 - 0.2 - 0.32 = 0.38 m above the ground.
        v->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.2f, 0.32f, tuning, front);
      }
      world.addVehicle(v.get());
      vehicles.push_back(std::move(v));
    }
  }

  void reset() {
    for (int i = 0; i < bench::kCars; ++i) {
      const glm::vec3 p = bench::startPlace(i);
      btRigidBody* chassis = vehicles[size_t(i)]->getRigidBody();
      chassis->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      // Moving the body leaves its velocities as they were, so they are cleared separately.
      chassis->setLinearVelocity(btVector3(0, 0, 0));
      chassis->setAngularVelocity(btVector3(0, 0, 0));
      vehicles[size_t(i)]->resetSuspension();
    }
  }
};

void BM_StockRaycastVehicleStep35(benchmark::State& state) {
  StockScene scene;
  // One untimed second lets the cars drop and settle. With 0 as the substep limit, Bullet advances
  // by exactly the time given instead of accumulating it.
  for (int i = 0; i < 50; ++i)
    for (int s = 0; s < kSubsteps; ++s) scene.world.stepSimulation(kStep / kSubsteps, 0, kStep / kSubsteps);
  int step = 0;
  for (auto _ : state) {
    for (int i = 0; i < bench::kCars; ++i) {
      const auto d = bench::driveFor(i, step);
      btRaycastVehicle& v = *scene.vehicles[size_t(i)];
      // Wheels 2 and 3 are the rear pair. The force is stored on the wheel and holds for all three
      // substeps; throttle 0.35 gives -1050 per wheel.
      v.applyEngineForce(-3000.0f * d.throttle, 2);
      v.applyEngineForce(-3000.0f * d.throttle, 3);
      v.setSteeringValue(-0.5f * d.steer, 0);
      v.setSteeringValue(-0.5f * d.steer, 1);
    }
    for (int s = 0; s < kSubsteps; ++s) scene.world.stepSimulation(kStep / kSubsteps, 0, kStep / kSubsteps);
    if (++step % bench::kResetEvery == 0) {
      state.PauseTiming();
      scene.reset();
      state.ResumeTiming();
    }
  }
  state.counters["cars"] = bench::kCars;
  state.counters["substeps"] = kSubsteps;
}
BENCHMARK(BM_StockRaycastVehicleStep35)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
