#pragma once
// Turning sound files into clips. Every decoder refuses what it cannot read whole with an error
// text that names the clip and the reason, and never reads past the bytes it was given.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/Clip.h"

namespace kb::audio {

struct DecodeResult {
  ClipPtr clip;        // set on success
  std::string error;   // set on failure: "<name>: <reason>"
  bool ok() const { return clip != nullptr; }
};

inline constexpr std::uintmax_t kMaxSoundFileBytes = 256u << 20;  // larger files are refused
// Clips are decoded whole into memory; longer sounds are refused rather than exhausting a phone's
// memory (2^27 samples = 512 MB of floats, about 25 minutes of 44.1 kHz stereo).
inline constexpr std::size_t kMaxClipSamples = std::size_t{1} << 27;

// MP3 (MPEG 1/2/2.5 layer III) through libmpg123. A file whose frames stop early (cut off, or a
// length header promising more than is there) or that holds no frames is refused.
DecodeResult decodeMp3File(const std::filesystem::path& path, std::string name);
DecodeResult decodeMp3Memory(std::span<const std::uint8_t> bytes, std::string name);

// WAV (RIFF): PCM 8/16/24/32-bit integer and 32-bit float, mono or stereo, also in the
// extensible format. Chunks are bounds-checked against the bytes.
DecodeResult decodeWavFile(const std::filesystem::path& path, std::string name);
DecodeResult decodeWavMemory(std::span<const std::uint8_t> bytes, std::string name);

// Reads a whole file for a decoder; false with error set when missing, unreadable or too large.
bool readSoundFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                   std::string& error);

}  // namespace kb::audio
