// RIFF/WAVE reader. Every length read from the file is checked against the bytes actually there
// before it is used, so a lying header is refused instead of read past.
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/audio/Decode.h"

namespace kb::audio {
namespace {

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;

std::uint32_t u32(const std::uint8_t* p) {
  // The top byte is widened to unsigned first; as an int, a value of 0x80 or more shifted by 24
  // would run into the sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Raw values from the fmt chunk. decodeWavMemory checks them after its chunk loop, not while
// reading them.
struct Format {
  int code = 0;
  int channels = 0;
  std::uint32_t rate = 0;
  int blockAlign = 0;
  int bits = 0;
};

DecodeResult fail(const std::string& name, const std::string& why) {
  return DecodeResult{nullptr, name + ": " + why};
}

// Needs f.bits / 8 readable bytes at p and a format that passed decodeWavMemory's checks, because
// the default case reads four bytes for whatever width is not listed.
float sampleAt(const std::uint8_t* p, const Format& f) {
  if (f.code == kFormatFloat) {
    float v;
    std::memcpy(&v, p, 4);  // little-endian hosts only (x86, ARM Android)
    // NaN and infinity become silence; finite values beyond -1..1 pass through unchanged.
    return std::isfinite(v) ? v : 0.0f;
  }
  switch (f.bits) {
    // 0 gives -1, 128 gives 0 and 255 gives about 0.992.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
    case 16: return static_cast<std::int16_t>(u16(p)) / 32768.0f;
    case 24: {
      std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
      // Extends the sign by hand: bytes FF FF FF read as 0xFFFFFF, and subtracting 0x1000000 gives
      // -1.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<std::int32_t>(u32(p)) / 2147483648.0);
  }
}

}  // namespace

DecodeResult decodeWavMemory(std::span<const std::uint8_t> bytes, std::string name) {
  const std::size_t size = bytes.size();
  const std::uint8_t* b = bytes.data();
  // The size test comes first so that both comparisons stay inside the buffer.
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return fail(name, "not a WAV file (no RIFF/WAVE header)");

  std::optional<Format> fmt;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t at = 12;  // the RIFF size field is not trusted: writers often get it wrong
  // Fewer than 8 bytes cannot hold a chunk header, so a short leftover at the end is ignored.
  while (at + 8 <= size) {
    const std::uint8_t* id = b + at;
    const std::size_t chunk = u32(b + at + 4);
    at += 8;
    // The loop condition guarantees at <= size here, so the subtraction cannot wrap, while at +
    // chunk could where size_t is 32 bits.
    if (chunk > size - at)
      return fail(name, "chunk '" + std::string(reinterpret_cast<const char*>(id), 4) + "' claims " +
                            std::to_string(chunk) + " bytes but only " + std::to_string(size - at) +
                            " are left in the file");
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (chunk < 16) return fail(name, "fmt chunk too short (" + std::to_string(chunk) + " bytes)");
      const std::uint8_t* p = b + at;
      Format f{u16(p), u16(p + 2), u32(p + 4), u16(p + 12), u16(p + 14)};
      if (f.code == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format identifier.
        if (chunk < 40) return fail(name, "extensible fmt chunk too short");
        f.code = u16(p + 24);
      }
      // A later fmt chunk replaces an earlier one, whereas the first data chunk wins. Either may
      // come first, as the samples are read only after the loop.
      fmt = f;
    } else if (std::memcmp(id, "data", 4) == 0 && data == nullptr) {
      data = b + at;
      dataSize = chunk;
    }
    // A 5-byte chunk advances by 6. With the last pad missing, at ends one past size, which simply
    // ends the loop.
    at += chunk + (chunk & 1);  // chunks are padded to even sizes; a missing last pad is tolerated
  }

  if (!fmt) return fail(name, "no fmt chunk");
  if (data == nullptr) return fail(name, "no data chunk");
  const Format& f = *fmt;
  if (f.code != kFormatPcm && f.code != kFormatFloat)
    return fail(name, "format " + std::to_string(f.code) +
                          " is not supported (only PCM integer and 32-bit float)");
  if (f.channels != 1 && f.channels != 2)
    return fail(name, std::to_string(f.channels) + " channels (only mono and stereo)");
  if (f.rate < 1000 || f.rate > 384000)
    return fail(name, "sample rate " + std::to_string(f.rate) + " Hz is out of range");
  const bool intBits = f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
  if ((f.code == kFormatPcm && !intBits) || (f.code == kFormatFloat && f.bits != 32))
    return fail(name, std::to_string(f.bits) + "-bit samples are not supported for format " +
                          std::to_string(f.code));
  const int bytesPerSample = f.bits / 8;
  // Also rules out a block size of 0, as both factors are positive by now, so the division below
  // is defined. 16-bit stereo must say 4.
  if (f.blockAlign != bytesPerSample * f.channels)
    return fail(name, "block size " + std::to_string(f.blockAlign) + " does not match " +
                          std::to_string(f.channels) + " x " + std::to_string(f.bits) + " bits");

  const std::size_t frames = dataSize / f.blockAlign;  // a trailing partial frame is dropped
  // Checked before anything is allocated. The product cannot overflow, since it is at most
  // dataSize.
  if (frames * f.channels > kMaxClipSamples)
    return fail(name, "the sound is longer than a clip may be (" + std::to_string(kMaxClipSamples) +
                          " samples)");
  auto clip = std::make_shared<Clip>();
  // name is moved only here, after the last fail() that needs it.
  clip->name = std::move(name);
  clip->sampleRate = static_cast<int>(f.rate);
  clip->channels = f.channels;
  clip->samples.resize(frames * f.channels);
  // A data chunk of 0 bytes gets this far and yields a clip without samples, not an error.
  for (std::size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = sampleAt(data + i * bytesPerSample, f);
  return DecodeResult{std::move(clip), {}};
}

DecodeResult decodeWavFile(const std::filesystem::path& path, std::string name) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  // The error already holds the path; fail() puts the clip's name in front.
  if (!readSoundFile(path, bytes, error)) return fail(name, error);
  return decodeWavMemory(bytes, std::move(name));
}

}  // namespace kb::audio
