/*
 * Builds WAV files byte by byte and feeds them to the decoder, so each test controls exactly which
 * header field or chunk is unusual. The builder's defaults describe a mono 16-bit file at 8000 Hz,
 * and a test changes fields before calling build. Good files are compared sample by sample. Broken
 * ones must return an error that starts with the caller's label and contains the expected reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/Decode.h"

namespace kb::audio {
namespace {

using Bytes = std::vector<std::uint8_t>;

// WAV numbers are little-endian, so the low byte goes first: 0x1234 becomes 0x34, 0x12. The casts
// drop the higher bits.
void put16(Bytes& b, unsigned v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
void put32(Bytes& b, std::uint32_t v) {
  b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}
// Reads exactly four characters, so shorter names need padding, as in "fmt " with its trailing
// space.
void tag(Bytes& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}

// Builds a WAV file; the fields left alone give a valid file, each test breaks one thing.
struct Wav {
  // 1 means integer PCM and 3 means float. In an extensible file this value moves into the
  // sub-format.
  int code = 1;
  int channels = 1;
  std::uint32_t rate = 8000;
  int bits = 16;
  int blockAlign = -1;            // -1: the right value
  bool extensible = false;
  Bytes data;
  // Lets the header claim a size that differs from the bytes really written. The wide type holds
  // the full 32-bit range as well as the -1 marker.
  long long dataSize = -1;        // -1: data.size()
  Bytes before;                   // chunks placed between fmt and data
  bool withFmt = true, withData = true;

  Bytes build() const {
    Bytes b;
    tag(b, "RIFF");
    put32(b, 0);  // the RIFF size is not trusted by the reader; patched below anyway
    tag(b, "WAVE");
    if (withFmt) {
      tag(b, "fmt ");
      // The extensible form adds 24 bytes to the basic 16: a 2-byte size field and the 22 bytes it
      // announces.
      put32(b, extensible ? 40 : 16);
      put16(b, extensible ? 0xFFFE : code);
      put16(b, channels);
      put32(b, rate);
      // Bytes per frame, so 16-bit stereo gives 4. The division drops fractions: 12-bit mono would
      // give 1, which is why that test sets the value by hand.
      const int align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
      put32(b, rate * align);
      put16(b, align);
      put16(b, bits);
      if (extensible) {
        put16(b, 22);
        put16(b, bits);
        put32(b, channels == 2 ? 3 : 4);
        put16(b, code);  // sub-format: the first two bytes carry the real format
        const std::uint8_t rest[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        b.insert(b.end(), rest, rest + 14);
      }
    }
    b.insert(b.end(), before.begin(), before.end());
    if (withData) {
      tag(b, "data");
      put32(b, static_cast<std::uint32_t>(dataSize >= 0 ? dataSize : data.size()));
      b.insert(b.end(), data.begin(), data.end());
    }
    // The RIFF size leaves out the 8 bytes of its own tag and size field. It can only be filled in
    // once all chunks have been written.
    const std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
  }
};

// Copies the floats in the machine's own byte order, which matches the file format on a
// little-endian machine.
Bytes floats(std::initializer_list<float> v) {
  Bytes b(v.size() * 4);
  std::memcpy(b.data(), std::data(v), b.size());
  return b;
}

TEST(Wav, DecodesEverySampleFormat) {
  struct Case { const char* what; int code, bits, channels; bool extensible; Bytes data; std::vector<float> expect; };
  // Integer samples are divided by half their range, so the lowest value is exactly -1 and the
  // highest falls just short of 1. 8-bit data is centred on 128: 192 gives 64 / 128 = 0.5. Wider
  // data is signed: the 24-bit bytes 00 00 C0 give -4194304 / 8388608 = -0.5.
  const std::vector<Case> cases = {
      {"8-bit unsigned", 1, 8, 1, false, {0, 128, 255, 192}, {-1.0f, 0.0f, 127 / 128.0f, 0.5f}},
      {"16-bit", 1, 16, 1, false, {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x40, 0xFF, 0xFF},
       {-1.0f, 32767 / 32768.0f, 0.5f, -1 / 32768.0f}},
      {"16-bit stereo", 1, 16, 2, false, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
      {"24-bit", 1, 24, 1, false, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0xC0},
       {-1.0f, 8388607 / 8388608.0f, -0.5f}},
      {"32-bit integer", 1, 32, 2, false, {0, 0, 0, 0x80, 0, 0, 0, 0x40}, {-1.0f, 0.5f}},
      {"32-bit float", 3, 32, 1, false, floats({0.25f, -0.75f, 1.0f}), {0.25f, -0.75f, 1.0f}},
      {"float, non-finite read as 0", 3, 32, 1, false, floats({INFINITY, NAN}), {0.0f, 0.0f}},
      {"extensible 16-bit", 1, 16, 2, true, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
      {"extensible float", 3, 32, 1, true, floats({0.125f}), {0.125f}},
  };
  for (const Case& c : cases) {
    Wav w;
    w.code = c.code;
    w.bits = c.bits;
    w.channels = c.channels;
    w.extensible = c.extensible;
    w.data = c.data;
    const auto r = decodeWavMemory(w.build(), "t");
    ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
    EXPECT_EQ(r.clip->channels, c.channels) << c.what;
    EXPECT_EQ(r.clip->sampleRate, 8000) << c.what;
    EXPECT_EQ(r.clip->name, "t");
    ASSERT_EQ(r.clip->samples.size(), c.expect.size()) << c.what;
    for (std::size_t i = 0; i < c.expect.size(); ++i)
      EXPECT_FLOAT_EQ(r.clip->samples[i], c.expect[i]) << c.what << " sample " << i;
  }
}

TEST(Wav, ChunkLayoutsTheReaderTolerates) {
  Wav w;
  w.channels = 2;
  // A 16-bit stereo frame takes 4 bytes, so these 11 bytes hold two frames with 3 left over.
  w.data = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6};  // two frames and a cut third: the partial one is dropped
  // An unknown odd-sized chunk with its pad byte is skipped; the last pad byte may be missing.
  w.before = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  auto r = decodeWavMemory(w.build(), "t");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.clip->frames(), 2);
  EXPECT_DOUBLE_EQ(r.clip->length(), 2.0 / 8000);

  Wav empty;  // a header without samples is a valid, silent clip
  r = decodeWavMemory(empty.build(), "t");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.clip->frames(), 0);
}

TEST(Wav, RefusesBrokenFilesWithAReason) {
  struct Case { const char* what; Bytes bytes; const char* reason; };
  // Starts from a valid file of two silent frames and applies one change, so a refusal can be
  // traced to that change.
  auto with = [](auto change) { Wav w; w.data = {0, 0, 0, 0}; change(w); return w.build(); };
  Bytes notRiff = with([](Wav&) {});
  std::memcpy(notRiff.data(), "RIFX", 4);
  Bytes notWave = with([](Wav&) {});
  std::memcpy(notWave.data() + 8, "AVI ", 4);
  Bytes fmtShort = with([](Wav&) {});
  // Byte 16 is the low byte of the fmt chunk's size, after the 12-byte RIFF header and the 4-byte
  // tag.
  fmtShort[16] = 12;  // fmt chunk claims 12 bytes
  Bytes extShort = with([](Wav& w) { w.extensible = true; });
  // 18 bytes cover the basic fields and the extension's size field but not the extension itself,
  // so this has to fail on a different check from the one above.
  extShort[16] = 18;
  const std::vector<Case> cases = {
      {"empty", {}, "not a WAV file"},
      {"too short", {'R', 'I', 'F', 'F'}, "not a WAV file"},
      {"other container", notRiff, "not a WAV file"},
      {"not WAVE", notWave, "not a WAV file"},
      {"no fmt", with([](Wav& w) { w.withFmt = false; }), "no fmt chunk"},
      {"no data", with([](Wav& w) { w.withData = false; }), "no data chunk"},
      {"fmt too short", fmtShort, "fmt chunk too short"},
      {"extensible too short", extShort, "extensible fmt chunk too short"},
      {"ADPCM", with([](Wav& w) { w.code = 2; w.bits = 4; w.blockAlign = 2; }), "format 2"},
      {"three channels", with([](Wav& w) { w.channels = 3; }), "3 channels"},
      {"no channels", with([](Wav& w) { w.channels = 0; }), "0 channels"},
      {"12-bit", with([](Wav& w) { w.bits = 12; w.blockAlign = 2; }), "12-bit"},
      {"64-bit float", with([](Wav& w) { w.code = 3; w.bits = 64; }), "64-bit"},
      {"16-bit float", with([](Wav& w) { w.code = 3; w.bits = 16; }), "16-bit"},
      {"block size lies", with([](Wav& w) { w.blockAlign = 3; }), "block size 3"},
      {"zero block size", with([](Wav& w) { w.bits = 0; }), "0-bit"},
      {"rate 0", with([](Wav& w) { w.rate = 0; }), "sample rate 0"},
      {"rate absurd", with([](Wav& w) { w.rate = 4000000000u; }), "out of range"},
      {"data beyond the file", with([](Wav& w) { w.dataSize = 1000; }), "chunk 'data' claims 1000 bytes"},
      {"data size near 4 GB", with([](Wav& w) { w.dataSize = 0xFFFFFFFFll; }), "claims 4294967295"},
      {"chunk beyond the file", with([](Wav& w) { w.before = {'L', 'I', 'S', 'T', 0xF0, 0xFF, 0xFF, 0x7F}; }),
       "chunk 'LIST'"},
  };
  for (const Case& c : cases) {
    const auto r = decodeWavMemory(c.bytes, "horn.wav");
    EXPECT_FALSE(r.ok()) << c.what;
    // Searching backwards from index 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(r.error.rfind("horn.wav: ", 0), 0u) << c.what << ": " << r.error;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
  }
  // Every cut of a valid file is either refused or decodes without reading past the end.
  Wav w;
  w.data.assign(64, 0x11);
  // 44 header bytes and 64 data bytes make 108, so the cuts fall inside every header field as well
  // as the samples.
  const Bytes good = w.build();
  for (std::size_t n = 0; n < good.size(); ++n) (void)decodeWavMemory(std::span(good.data(), n), "cut");
}

TEST(Wav, ReadsFilesAndNamesAMissingOne) {
  const auto dir = std::filesystem::temp_directory_path() / "kb_wav_test";
  std::filesystem::create_directories(dir);
  Wav w;
  // Little-endian 0x4000 is 16384, and 16384 / 32768 gives the 0.5 expected below.
  w.data = {0x00, 0x40};
  const Bytes b = w.build();
  // The stream is a temporary that closes at the end of this statement, so the bytes are written
  // out before the decoder opens the file.
  std::ofstream(dir / "a.wav", std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
  auto r = decodeWavFile(dir / "a.wav", "a");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_FLOAT_EQ(r.clip->samples.at(0), 0.5f);

  r = decodeWavFile(dir / "missing.wav", "missing");
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("cannot read"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("missing.wav"), std::string::npos) << r.error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kb::audio
