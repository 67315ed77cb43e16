// MP3 through libmpg123 in feed mode: the whole file is handed over from memory, decoded to
// 32-bit float, and checked for completeness. mpg123 skips junk silently and stops quietly at a
// cut-off frame, so the checks after decoding decide whether the file was whole.
#include <mpg123.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/Decode.h"

namespace kb::audio {
namespace {

DecodeResult fail(const std::string& name, const std::string& why) {
  return DecodeResult{nullptr, name + ": " + why};
}

struct HandleDeleter {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

std::string why(mpg123_handle* h, int code) {
  return code == MPG123_ERR ? mpg123_strerror(h) : mpg123_plain_strerror(code);
}

}  // namespace

DecodeResult decodeMp3Memory(std::span<const std::uint8_t> bytes, std::string name) {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });  // a no-op in new versions, required in old ones
  if (bytes.empty()) return fail(name, "empty MP3 data");
  if (bytes.size() > kMaxSoundFileBytes) return fail(name, "MP3 data too large");

  int err = MPG123_OK;
  Handle h(mpg123_new(nullptr, &err));
  if (!h) return fail(name, std::string("cannot start the MP3 decoder: ") + mpg123_plain_strerror(err));
  mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_format_none(h.get());
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i)
    mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  if (mpg123_open_feed(h.get()) != MPG123_OK) return fail(name, "cannot open the MP3 decoder: " + why(h.get(), MPG123_ERR));
  if (mpg123_feed(h.get(), bytes.data(), bytes.size()) != MPG123_OK)
    return fail(name, "the MP3 decoder refused the data: " + why(h.get(), MPG123_ERR));

  auto clip = std::make_shared<Clip>();
  clip->name = name;
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  bool haveFormat = false;
  std::vector<float> buffer(1 << 14);
  for (;;) {
    size_t got = 0;  // bytes
    const int r = mpg123_read(h.get(), reinterpret_cast<unsigned char*>(buffer.data()),
                              buffer.size() * sizeof(float), &got);
    if (r == MPG123_NEW_FORMAT) {
      long nr = 0;
      int nc = 0;
      mpg123_getformat(h.get(), &nr, &nc, &encoding);
      if (haveFormat && (nr != rate || nc != channels))
        return fail(name, "the stream changes format mid-way (" + std::to_string(rate) + " Hz, " +
                              std::to_string(channels) + " ch to " + std::to_string(nr) + " Hz, " +
                              std::to_string(nc) + " ch); joined files like this are not supported");
      rate = nr;
      channels = nc;
      haveFormat = true;
    }
    if (got > 0) {
      clip->samples.insert(clip->samples.end(), buffer.begin(), buffer.begin() + got / sizeof(float));
      if (clip->samples.size() > kMaxClipSamples)
        return fail(name, "the track is longer than a clip may be (about " +
                              std::to_string(kMaxClipSamples / (2 * 44100 * 60)) + " minutes of stereo)");
    }
    if (r == MPG123_OK || r == MPG123_NEW_FORMAT) continue;
    if (r == MPG123_NEED_MORE || r == MPG123_DONE) break;
    return fail(name, "MP3 decoding failed: " + why(h.get(), r));
  }
  if (!haveFormat || clip->samples.empty()) return fail(name, "no MP3 audio frames found");
  if (encoding != MPG123_ENC_FLOAT_32 || (channels != 1 && channels != 2))
    return fail(name, "unexpected decoder output format");
  clip->sampleRate = static_cast<int>(rate);
  clip->channels = channels;
  clip->samples.resize(clip->samples.size() - clip->samples.size() % channels);

  // Completeness. A length header (Xing/Info frame count) that promises more than was decoded
  // means the file was cut. Without such a header, a cut shows as bytes the decoder still holds
  // that begin with a frame header: the start of a frame whose end is missing. Held bytes that
  // are not a frame (a broken trailing tag) do not cost the player a whole track.
  const long long frames = clip->frames();
  const off_t promised = mpg123_length(h.get());
  const int frameSamples = std::max(1, mpg123_spf(h.get()));
  if (promised > 0 && frames + frameSamples < static_cast<long long>(promised))
    return fail(name, "the MP3 file is cut off: " + std::to_string(frames) + " of " +
                          std::to_string(static_cast<long long>(promised)) + " samples present");
  long held = 0;
  double heldAsDouble = 0;
  if (mpg123_getstate(h.get(), MPG123_BUFFERFILL, &held, &heldAsDouble) == MPG123_OK && held >= 2 &&
      static_cast<std::size_t>(held) <= bytes.size()) {
    const std::uint8_t* tail = bytes.data() + bytes.size() - held;
    if (tail[0] == 0xFF && (tail[1] & 0xE0) == 0xE0)
      return fail(name, "the MP3 file is cut off in the middle of a frame");
  }
  return DecodeResult{std::move(clip), {}};
}

DecodeResult decodeMp3File(const std::filesystem::path& path, std::string name) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!readSoundFile(path, bytes, error)) return fail(name, error);
  return decodeMp3Memory(bytes, std::move(name));
}

}  // namespace kb::audio
