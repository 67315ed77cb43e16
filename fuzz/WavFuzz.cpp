// Any bytes handed to the WAV opening path: decoded or refused with a reason, never a crash,
// an overread or a clip that breaks its own rules.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/audio/Decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kb::audio::DecodeResult r = kb::audio::decodeWavMemory(std::span(data, size), "fuzz.wav");
  if (r.ok() == !r.error.empty()) std::abort();
  if (r.ok() && (!r.clip->valid() || r.clip->samples.size() % r.clip->channels != 0)) std::abort();
  return 0;
}
