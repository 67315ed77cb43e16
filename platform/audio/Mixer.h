#pragma once
// The engine's mixer: sums every live Source into interleaved float frames. Headless runs call
// advance(frameSeconds) each frame, which moves every source exactly as mixing that long would,
// producing nothing; with a device open, the device thread calls mix() and time moves with what
// was mixed. Use one of the two for a given mixer, not both, or time runs double.
// Safe to use from the main thread while the device thread mixes.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/Clip.h"
#include "platform/audio/Source.h"

namespace kb::audio {

class Mixer {
 public:
  explicit Mixer(int sampleRate = 44100, int channels = 2);  // rate clamped to 1000..384000, channels to 1..2

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }

  std::shared_ptr<Source> createSource();  // registered until its last owner drops it
  int sourceCount() const;                 // sources still alive

  void setListenerEnabled(bool on);        // off: everything silent, times still move (default on)
  bool listenerEnabled() const;
  void setMasterVolume(float v);           // 0..1, default 1
  float masterVolume() const;

  void advance(double seconds);            // headless frame step; negative or NaN does nothing
  void mix(float* out, int frames);        // writes frames * channels() samples, clipped to -1..1

 private:
  // Live sources, the weak references pruned as they expire.
  std::vector<std::shared_ptr<Source>> lockSources();

  const int sampleRate_;
  const int channels_;
  mutable std::mutex mutex_;               // guards the lists and settings below
  std::vector<std::weak_ptr<Source>> sources_;
  bool listenerEnabled_ = true;
  float masterVolume_ = 1.0f;
};

}  // namespace kb::audio
