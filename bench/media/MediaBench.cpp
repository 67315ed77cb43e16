// What the media features cost: decoding a player's four-minute MP3 (why the radio decodes off
// the frame), passing over a folder of broken files, rendering one garage loop (why the loops render once, in parallel), what the
// frame pays to poll the track loader while a decode runs, and saving a window-sized photo to
// the gallery (the frame of a capture pays it; the client prints its read-back time).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/Decode.h"
#include "platform/audio/Music.h"
#include "platform/audio/TrackLoader.h"
#include "platform/services/Gallery.h"

namespace fs = std::filesystem;
using namespace kb::audio;

namespace {

// A four-minute stereo song at 192 kbit/s, encoded once with the `lame` encoder; empty without it.
const fs::path& fourMinuteMp3() {
  static const fs::path path = [] {
    const fs::path dir = fs::temp_directory_path() / "kb-bench-media";
    fs::create_directories(dir);
    const fs::path mp3 = dir / "four-minutes.mp3";
    if (fs::exists(mp3)) return mp3;
    const fs::path wav = dir / "four-minutes.wav";
    const int rate = 44100, seconds = 240;
    std::ofstream o(wav, std::ios::binary);
    auto w32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto w16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = rate * seconds * 4;
    o << "RIFF"; w32(36 + bytes); o << "WAVEfmt "; w32(16); w16(1); w16(2); w32(rate); w32(rate * 4); w16(4); w16(16);
    o << "data"; w32(bytes);
    uint32_t x = 1;
    for (int i = 0; i < rate * seconds; ++i) {  // chords with some noise: a realistic bit rate
      const double t = static_cast<double>(i) / rate;
      x = x * 1664525u + 1013904223u;
      const double v = 0.2 * std::sin(2 * M_PI * 220 * t) + 0.15 * std::sin(2 * M_PI * 277 * t) +
                       0.1 * std::sin(2 * M_PI * 330 * t) + 0.05 * ((x >> 16) / 32768.0 - 1.0);
      w16(static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
      w16(static_cast<uint16_t>(static_cast<int16_t>(v * 30000)));
    }
    o.close();
    const std::string cmd = "lame --quiet -b 192 '" + wav.string() + "' '" + mp3.string() + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return fs::path();
    fs::remove(wav);
    return mp3;
  }();
  return path;
}

void BM_DecodeFourMinuteMp3(benchmark::State& state) {
  if (fourMinuteMp3().empty()) return state.SkipWithError("the lame encoder is not installed");
  for (auto _ : state) {
    DecodeResult r = decodeMp3File(fourMinuteMp3(), "song");
    if (!r.ok()) return state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r.clip);
  }
}
BENCHMARK(BM_DecodeFourMinuteMp3)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly();

void BM_RenderGarageLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(makeGarageLoop(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RenderGarageLoop)->DenseRange(0, kGarageLoopCount - 1)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly();

// The frame's share while the worker decodes: one poll per frame.
void BM_PollWhileDecoding(benchmark::State& state) {
  if (fourMinuteMp3().empty()) return state.SkipWithError("the lame encoder is not installed");
  TrackLoader loader;
  loader.request(fourMinuteMp3(), "song");
  for (auto _ : state) {
    if (loader.poll() || !loader.pending()) loader.request(fourMinuteMp3(), "song");
  }
}
BENCHMARK(BM_PollWhileDecoding)->Unit(benchmark::kNanosecond);

// The worker's pass over 9,990 empty "MP3" files: how long, off the frame, a radio in such a
// folder waits before the good track after them starts (or before it says nothing plays).
void BM_SkipBrokenFolder(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / "kb-bench-broken-folder";
  fs::create_directories(dir);
  std::vector<TrackLoader::Candidate> candidates;
  for (int i = 0; i < 9990; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "b%04d.mp3", i);
    std::ofstream(dir / name).flush();
    candidates.push_back({dir / name, name});
  }
  TrackLoader loader;
  for (auto _ : state) {
    loader.requestFirst(candidates);
    const TrackLoader::Result r = loader.wait();
    if (r.chosen != candidates.size()) return state.SkipWithError("an empty file decoded");
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SkipBrokenFolder)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly();

// A 1280x720 photo saved as a PNG into an album: shaded like a garage picture (smooth gradients
// with a little grain), since flat colour compresses far faster than a real frame.
void BM_SavePhoto(benchmark::State& state) {
  kb::services::Picture pic;
  pic.width = 1280;
  pic.height = 720;
  pic.rgb.resize(1280u * 720u * 3u);
  uint32_t grain = 7;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      grain = grain * 1664525u + 1013904223u;
      const int n = static_cast<int>(grain >> 29);
      uint8_t* p = &pic.rgb[(static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 3];
      p[0] = static_cast<uint8_t>(20 + y / 6 + n);
      p[1] = static_cast<uint8_t>(25 + y / 5 + (x / 40) % 8 + n);
      p[2] = static_cast<uint8_t>(40 + y / 4 + n);
    }
  const fs::path root = fs::temp_directory_path() / "kb-bench-photo";
  kb::services::FolderGallery gallery;
  gallery.root = root;
  gallery.background = state.range(0) != 0;  // 1: what the desktop's frame pays, the PNG written by a worker
  for (auto _ : state) {
    if (!gallery.saveImage(pic, "Khiaban", "Khiaban2026-01-01-12-00-00.png")) return state.SkipWithError("cannot write the photo");
    state.PauseTiming();
    gallery.finish();
    fs::remove_all(root);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SavePhoto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
