// What one device callback costs: mixing a 1024-frame stereo buffer with N sounding sources,
// each resampled (22050 Hz clips at pitch 1.3 into a 44100 Hz mixer) and carrying a one-shot.
// A callback has about 23 ms; the figure shows how much of it the mixer takes.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/Generated.h"
#include "platform/audio/Mixer.h"

namespace {

void MixCallback(benchmark::State& state) {
  kb::audio::Mixer mixer;
  auto clip = std::make_shared<kb::audio::Clip>(*kb::audio::makeEngineHum(2.0));
  clip->sampleRate = 22050;
  const kb::audio::ClipPtr hum = clip;
  const auto coin = kb::audio::makeCoin();
  std::vector<std::shared_ptr<kb::audio::Source>> sources;
  for (int i = 0; i < state.range(0); ++i) {
    auto s = mixer.createSource();
    s->setClip(hum);
    s->setLoop(true);
    s->setPitch(1.3f);
    s->play();
    sources.push_back(s);
  }
  std::vector<float> out(1024 * 2);
  int n = 0;
  for (auto _ : state) {
    if (n++ % 16 == 0)
      for (auto& s : sources) s->playOneShot(coin);
    mixer.mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(MixCallback)->Arg(1)->Arg(8)->Arg(32);

void AdvanceHeadlessFrame(benchmark::State& state) {
  kb::audio::Mixer mixer;
  const auto hum = kb::audio::makeEngineHum();
  std::vector<std::shared_ptr<kb::audio::Source>> sources;
  for (int i = 0; i < state.range(0); ++i) {
    auto s = mixer.createSource();
    s->setClip(hum);
    s->setLoop(true);
    s->play();
    sources.push_back(s);
  }
  for (auto _ : state) mixer.advance(1.0 / 60.0);
}
BENCHMARK(AdvanceHeadlessFrame)->Arg(32);

}  // namespace
