// Any bytes handed to the MP3 opening path: decoded or refused with a reason, never a crash,
// an overread or a clip that breaks its own rules.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/audio/Decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kb::audio::DecodeResult r = kb::audio::decodeMp3Memory(std::span(data, size), "fuzz.mp3");
  if (r.ok() == !r.error.empty()) std::abort();  // exactly one of clip and error
  if (r.ok() && (!r.clip->valid() || r.clip->samples.size() % r.clip->channels != 0)) std::abort();
  return 0;
}
