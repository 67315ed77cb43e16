#pragma once
// A decoded or generated sound: interleaved float samples at one sample rate. Clips are shared,
// immutable once made (ClipPtr points to const), so the device thread can read them without locks.
#include <memory>
#include <string>
#include <vector>

namespace kb::audio {

struct Clip {
  std::string name;                 // shown in logs and checks ("EngineHum", a file name)
  int sampleRate = 44100;           // frames per second
  int channels = 2;                 // 1 (mono) or 2 (stereo, left first); others count as empty
  std::vector<float> samples;       // interleaved, nominally -1..1

  bool valid() const { return sampleRate > 0 && (channels == 1 || channels == 2); }
  long long frames() const;         // whole frames held; 0 for an invalid clip
  double length() const;            // seconds; 0 for an invalid or empty clip
};

using ClipPtr = std::shared_ptr<const Clip>;

}  // namespace kb::audio
