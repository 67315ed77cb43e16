/*
 * Decodes small MP3 fixtures from disk and from memory, then checks the sound itself and not just
 * that decoding succeeded. Tone, length, rate and peak level are measured on the decoded samples.
 * Damaged variants are derived in memory from one good fixture and must come back as an error that
 * begins with the caller's label.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/Decode.h"

namespace kb::audio {
namespace {

const std::filesystem::path kData = KB_AUDIO_TEST_DATA;
constexpr long long kFrameSamples = 1152;  // one MPEG-1 layer III frame

std::vector<std::uint8_t> readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Frequency of one channel from its rising zero crossings: catches a wrong sample format or rate.
double frequency(const Clip& c, int channel) {
  // A crossing needs the previous sample below zero and this one at or above it, so each cycle
  // counts once. Dividing by the clip's length brings in its sample rate: a 440 Hz tone reported
  // at half its rate would seem twice as long and measure 220.
  int crossings = 0;
  const long long n = c.frames();
  for (long long i = 1; i < n; ++i)
    if (c.samples[(i - 1) * c.channels + channel] < 0 && c.samples[i * c.channels + channel] >= 0) ++crossings;
  return crossings / c.length();
}

TEST(Mp3, DecodesToTheEncodedLengthRateAndTone) {
  struct Case { const char* file; int rate, channels; long long frames; std::vector<double> hz; };
  for (const Case& c : {Case{"tone440-mono-44k-1s.mp3", 44100, 1, 44100, {440}},
                        Case{"tone-stereo-22k-0.5s.mp3", 22050, 2, 11025, {440, 660}}}) {
    const auto r = decodeMp3File(kData / c.file, c.file);
    ASSERT_TRUE(r.ok()) << r.error;
    const Clip& clip = *r.clip;
    EXPECT_EQ(clip.name, c.file);
    EXPECT_EQ(clip.sampleRate, c.rate) << c.file;
    EXPECT_EQ(clip.channels, c.channels) << c.file;
    EXPECT_NEAR(clip.frames(), c.frames, kFrameSamples) << c.file;
    // In the half-second clip one crossing more or less shifts the result by 2 Hz, so 6 Hz leaves
    // room for about three.
    for (int ch = 0; ch < c.channels; ++ch) EXPECT_NEAR(frequency(clip, ch), c.hz[ch], 6.0) << c.file << " " << ch;
    float peak = 0;
    for (float v : clip.samples) peak = std::max(peak, std::abs(v));
    // About 0.366 of full scale; samples left in integer units or scaled wrongly fall outside.
    EXPECT_NEAR(peak, 12000 / 32768.0, 0.05) << c.file;
  }
}

TEST(Mp3, RefusesCutAndGarbageDataWithoutCrashing) {
  const auto good = readBytes(kData / "tone440-mono-44k-1s.mp3");
  // An unreadable fixture gives an empty vector, and the subtractions below would then wrap to
  // huge sizes, so the test has to stop here.
  ASSERT_GT(good.size(), 4000u);
  auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + n); };
  std::vector<std::uint8_t> noise(6000);
  std::uint32_t seed = 12345;
  // Unsigned arithmetic wraps by definition, so the noise is the same in every run. The shift
  // takes higher bits, as the lowest bits of such a generator repeat quickly.
  for (auto& b : noise) b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  std::vector<std::uint8_t> hole = good;  // the middle third overwritten
  std::fill(hole.begin() + hole.size() / 3, hole.begin() + 2 * hole.size() / 3, 0);
  const std::vector<std::uint8_t> wavHeader = {'R', 'I', 'F', 'F', 0x24, 0, 0, 0, 'W', 'A', 'V', 'E'};

  struct Case { const char* what; std::vector<std::uint8_t> bytes; };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"last byte missing", cut(good.size() - 1)},
      {"cut inside the last frame", cut(good.size() - 100)},
      {"half the file", cut(good.size() / 2)},
      {"only the first frame header", cut(40)},
      {"seeded noise", noise},
      {"zeros", std::vector<std::uint8_t>(4000, 0)},
      {"a WAV header", wavHeader},
      {"a hole in the middle", hole},
  };
  for (const Case& c : cases) {
    const auto r = decodeMp3Memory(c.bytes, "radio.mp3");
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.error.rfind("radio.mp3: ", 0), 0u) << c.what << ": " << r.error;
  }
  // Cuts at many points, under the sanitizers, must never read out of bounds.
  for (std::size_t n = 0; n < good.size(); n += 97) (void)decodeMp3Memory(cut(n), "cut");
}

TEST(Mp3, NamesAMissingFile) {
  const auto r = decodeMp3File(kData / "no-such-track.mp3", "no-such-track");
  EXPECT_FALSE(r.ok());
  // The label passed in has no extension, so finding ".mp3" shows that the message carries the
  // path.
  EXPECT_NE(r.error.find("no-such-track.mp3"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace kb::audio
