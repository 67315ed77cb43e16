/*
 * Sizes a clip in whole frames, then seconds; 5 stereo samples make 2 frames.
 */
#include "platform/audio/Clip.h"

namespace kb::audio {

long long Clip::frames() const {
  if (!valid()) return 0;
  return static_cast<long long>(samples.size()) / channels;
}

double Clip::length() const {
  if (!valid()) return 0.0;
  return static_cast<double>(frames()) / sampleRate;
}

}  // namespace kb::audio
