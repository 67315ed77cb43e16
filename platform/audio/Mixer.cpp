/*
 * Holds sources weakly and moves them on either by elapsed time or by rendering into a buffer.
 * Both paths take strong references through lockSources(), then call the sources with mutex_
 * released. Expired entries leave the list on those passes, while sourceCount() merely skips them.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace kb::audio {

Mixer::Mixer(int sampleRate, int channels)
    : sampleRate_(std::clamp(sampleRate, 1000, 384000)), channels_(std::clamp(channels, 1, 2)) {}

std::shared_ptr<Source> Mixer::createSource() {
  auto s = std::make_shared<Source>();
  std::lock_guard lock(mutex_);
  sources_.push_back(s);
  return s;
}

int Mixer::sourceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(sources_.begin(), sources_.end(),
                                        [](const std::weak_ptr<Source>& w) { return !w.expired(); }));
}

void Mixer::setListenerEnabled(bool on) {
  std::lock_guard lock(mutex_);
  listenerEnabled_ = on;
}

bool Mixer::listenerEnabled() const {
  std::lock_guard lock(mutex_);
  return listenerEnabled_;
}

void Mixer::setMasterVolume(float v) {
  std::lock_guard lock(mutex_);
  // NaN fails v == v and becomes 0, since clamp would pass it through.
  masterVolume_ = v == v ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

float Mixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return masterVolume_;
}

std::vector<std::shared_ptr<Source>> Mixer::lockSources() {
  std::vector<std::shared_ptr<Source>> live;
  std::lock_guard lock(mutex_);
  live.reserve(sources_.size());
  // Locking tests and keeps a source in one step, so it cannot expire in between.
  std::erase_if(sources_, [&](const std::weak_ptr<Source>& w) {
    auto s = w.lock();
    if (!s) return true;
    live.push_back(std::move(s));
    return false;
  });
  return live;
}

void Mixer::advance(double seconds) {
  if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
  for (auto& s : lockSources()) s->advance(seconds);
}

void Mixer::mix(float* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  const int n = frames * channels_;
  std::fill(out, out + n, 0.0f);
  float gain;
  {
    // This scope must end before lockSources(), which takes the same non-recursive mutex.
    std::lock_guard lock(mutex_);
    gain = listenerEnabled_ ? masterVolume_ : 0.0f;
  }
  // The sources are held here, so one whose owner lets go mid-mix is freed after this buffer.
  for (auto& s : lockSources()) s->render(out, frames, channels_, sampleRate_, gain);
  // Limits the finished sum: two sources adding to 1.6 come out as 1.0.
  for (int i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace kb::audio
