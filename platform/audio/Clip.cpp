/*
 * Measures a clip's length and packs its float samples into 16-bit ones.
 */
#include "platform/audio/Clip.h"

#include <algorithm>
#include <cmath>

namespace kb::audio {

long long Clip::frames() const {
  if (!valid()) return 0;
  return sampleCount() / channels;
}

double Clip::length() const {
  if (!valid()) return 0.0;
  return static_cast<double>(frames()) / sampleRate;
}

void Clip::compact() {
  // Without this, a second call would empty pcm.
  if (samples.empty()) return;
  pcm.resize(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float v = samples[i] == samples[i] ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;  // NaN is silence
    // 1.0 becomes 32767; a scale of 32768 would overflow.
    pcm[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
  }
  // Unlike clear(), the swap gives the memory back.
  std::vector<float>().swap(samples);
}

}  // namespace kb::audio
