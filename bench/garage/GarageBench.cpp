// The garage with a car on the turntable: how long pressing "next" takes until the new car
// stands still on the turntable, and what one frame of the garage costs (the engine's frame, and
// gathering and planning what it draws) with the number of draw batches it makes, and the frame
// with the online pages open.
#include <benchmark/benchmark.h>

#include "bench/support/GameRun.h"
#include "core/StoredKeys.h"
#include "garage/selectplayer.h"
#include "platform/graphics/Collect.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawPlan.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"

namespace kb {
namespace {

struct GarageRun : bench::GameRun {
  GarageRun() : GameRun("garage") {
    if (!ok()) return;
    SecurePrefs::SetInt(keys::SelectedCar, 1);
    engine().loadSceneNow(1);
    frames(240);
  }
  selectplayer& roster() { return *engine().activeScene()->findObjectOfType<selectplayer>(true); }
};

// A car stands when it has settled on its wheels: all of them on the ground and the body moving
// slower than 1 cm/s (the turntable holds the body at its pose while it turns the car).
bool standing(Engine& e) {
  VehicleController* v = activePlayerVehicle(e);
  if (!v || !v->model()) return false;
  const auto* m = v->model();
  return m->groundedWheels() == static_cast<int>(m->wheelCount()) && glm::length(m->velocity()) < 0.01f;
}

void BM_NextCarUntilStanding(benchmark::State& state) {
  GarageRun g;
  int frames = 0, presses = 0;
  for (auto _ : state) {
    g.roster().nextcar();
    int n = 0;
    do {
      g.engine().frame();
      ++n;
    } while (!standing(g.engine()) && n < 600);
    frames += n;
    ++presses;
    state.PauseTiming();
    for (int i = 0; i < 30; ++i) g.engine().frame();  // the covers lift
    state.ResumeTiming();
  }
  state.counters["game_s_to_standing"] = frames / 60.0 / presses;
  state.counters["frames_to_standing"] = static_cast<double>(frames) / presses;
}
BENCHMARK(BM_NextCarUntilStanding)->Unit(benchmark::kMillisecond)->Iterations(18);

void BM_GarageFrame(benchmark::State& state) {
  GarageRun g;
  for (auto _ : state) g.engine().frame();
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the online pages open over the garage: the gift-code page and the social
// page shown, the server's message and the notice on screen (the garage builds them hidden).
void BM_GarageFrameOnlinePagesOpen(benchmark::State& state) {
  GarageRun g;
  GameObject* canvas = g.engine().activeScene()->find("/Canvas");
  int shown = 0;
  for (const char* path : {"GiftCodePage", "SocialPanel", "SystemMessage/_updatePnl", "SystemMessage/_systemMessagepnl"})
    if (GameObject* o = canvas ? canvas->find(path) : nullptr) {
      o->SetActive(true);
      ++shown;
    }
  if (shown != 4) state.SkipWithError("the garage lacks an online page");
  for (auto _ : state) g.engine().frame();
}
BENCHMARK(BM_GarageFrameOnlinePagesOpen)->Unit(benchmark::kMicrosecond);

void BM_GarageDrawPlan(benchmark::State& state) {
  GarageRun g;
  const float aspect = 1280.0f / 720.0f;
  render::FrameScene frame;
  render::DrawPlan plan;
  for (auto _ : state) {
    collectFrameScene(*g.engine().activeScene(), aspect, frame);
    const glm::mat4 viewProj = frame.camera.camera.projection(aspect) * frame.camera.view;
    plan.build(frame, viewProj, 2048);
    benchmark::DoNotOptimize(plan.opaque.data());
  }
  state.counters["items"] = static_cast<double>(frame.items.size());
  state.counters["opaque_batches"] = static_cast<double>(plan.opaque.size());
  state.counters["transparent_batches"] = static_cast<double>(plan.transparent.size());
  state.counters["shadow_batches"] = static_cast<double>(plan.shadowCasters.size());
  state.counters["draw_calls"] =
      static_cast<double>(plan.opaque.size() + plan.transparent.size() + plan.shadowCasters.size() + plan.projectors.size());
}
BENCHMARK(BM_GarageDrawPlan)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kb
