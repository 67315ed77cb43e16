#pragma once
// A decoded or generated sound: interleaved samples at one sample rate. Clips are shared,
// immutable once made (ClipPtr points to const), so the device thread can read them without locks.
// A clip holds its samples either as floats (short sounds, fresh from a decoder) or as 16-bit
// integers (long music: half the memory); sample() reads either.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kb::audio {

struct Clip {
  std::string name;                 // shown in logs and checks ("EngineHum", a file name)
  int sampleRate = 44100;           // frames per second
  int channels = 2;                 // 1 (mono) or 2 (stereo, left first); others count as empty
  std::vector<float> samples;       // interleaved, nominally -1..1; empty when pcm holds them
  std::vector<std::int16_t> pcm;    // interleaved 16-bit samples (full scale 32767), used when samples is empty

  static constexpr float kPcmScale = 1.0f / 32767.0f;

  bool valid() const { return sampleRate > 0 && (channels == 1 || channels == 2); }
  long long sampleCount() const { return static_cast<long long>(samples.empty() ? pcm.size() : samples.size()); }
  long long frames() const;         // whole frames held; 0 for an invalid clip
  double length() const;            // seconds; 0 for an invalid or empty clip
  float sample(long long i) const { return samples.empty() ? pcm[static_cast<std::size_t>(i)] * kPcmScale : samples[static_cast<std::size_t>(i)]; }

  // Moves the float samples into 16-bit storage (clamped to -1..1, rounded); a clip already
  // compact stays as it is.
  void compact();
};

using ClipPtr = std::shared_ptr<const Clip>;

}  // namespace kb::audio
