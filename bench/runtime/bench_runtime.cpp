// A frame of a busy scene: 1,000 objects with 3 components each doing trivial work, plus
// 10,000 pending delayed calls.
#include <benchmark/benchmark.h>

#include "platform/runtime/Engine.h"

using namespace kb;

namespace {

class Spinner : public Component {
 public:
  float angle = 0;
  void update() override { angle += 1.0f; }
};
class Counter : public Component {
 public:
  int n = 0;
  void update() override { ++n; }
  void lateUpdate() override { n += 2; }
};
class Mover : public Component {
 public:
  void fixedUpdate() override { gameObject().transform.localPosition.x += 0.01f; }
  void Tick() {}
};

void BM_FrameOf1000ObjectsAnd10000DelayedCalls(benchmark::State& state) {
  Engine e;
  e.registry().add<Mover>("BenchMover").op("Tick", &Mover::Tick);
  e.registerScene(0, "Bench", [](Scene& s) {
    for (int i = 0; i < 1000; ++i) {
      GameObject& o = s.create("Obj" + std::to_string(i));
      o.AddComponent<Spinner>();
      o.AddComponent<Counter>();
      o.AddComponent<Mover>();
    }
  });
  e.loadSceneNow(0);
  e.frame();
  auto movers = e.activeScene()->findObjectsOfType<Mover>();
  // 10,000 calls due far in the future: they stay pending for the whole run
  for (int i = 0; i < 10000; ++i) movers[static_cast<std::size_t>(i) % movers.size()]->Invoke("Tick", 1e6f + i);
  for (auto _ : state) e.frame();
  state.counters["pending"] = static_cast<double>(e.scheduler().pendingCalls());
}
BENCHMARK(BM_FrameOf1000ObjectsAnd10000DelayedCalls)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
