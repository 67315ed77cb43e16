// Frame-thread cost of the stores and what they write to disk.
//   Get:         one read of an existing key among 1,000 (target <= 0.3 us)
//   SetStorm:    1,000 sets per frame, frames 16 ms apart; time = the frame thread's time in set
//                and endFrame;
//                counter persist_cpu_us_per_set = the whole process's CPU (writer thread, SQLite and
//                encryption included, flush at the end too) per set (target <= 20 us), and per
//                row actually written
//   OneKeyPerFrame: one set per frame at 60 fps for 5 s; worst_set_us = the worst frame's time in
//                set and endFrame (target < 1 ms); disk_bytes_per_min from the store's WAL and checkpoint
//                counters, syscall_bytes_per_min from /proc/self/io (everything the process wrote)
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {
namespace fs = std::filesystem;
using kb::store::KeyValueStore;
using Clock = std::chrono::steady_clock;

struct TempDir {
  fs::path path;
  TempDir() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("kb-bench-store-" + std::to_string(rd()));
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

std::unique_ptr<KeyValueStore> open(bool secure, const fs::path& dir) {
  kb::log::setEcho(false);
  return secure ? kb::store::openSecurePrefs(dir) : kb::store::openPrefs(dir);
}

std::vector<std::string> keyNames(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("Engine" + std::to_string(i) + "(Clone)_MaximumTorque");
  return keys;
}

double processCpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
}

uint64_t syscallBytesWritten() {
  std::ifstream io("/proc/self/io");
  std::string name;
  uint64_t value = 0;
  while (io >> name >> value)
    if (name == "wchar:") return value;
  return 0;
}

void Get(benchmark::State& state) {
  TempDir dir;
  auto s = open(state.range(0) != 0, dir.path);
  auto keys = keyNames(1000);
  for (std::size_t i = 0; i < keys.size(); ++i) s->setInt(keys[i], int32_t(i));
  s->flush();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s->getInt(keys[i]));
    i = i + 1 == keys.size() ? 0 : i + 1;
  }
}

void SetStorm(benchmark::State& state) {
  TempDir dir;
  auto s = open(state.range(0) != 0, dir.path);
  auto keys = keyNames(1000);
  int32_t v = 0;
  uint64_t sets = 0;
  double cpu0 = processCpuSeconds();
  auto next = Clock::now();
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (const std::string& k : keys) s->setInt(k, ++v);
    s->endFrame();
    auto t1 = Clock::now();
    sets += keys.size();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    next += std::chrono::milliseconds(16);
    std::this_thread::sleep_until(next);
  }
  s->flush();
  double cpu = processCpuSeconds() - cpu0;
  state.counters["persist_cpu_us_per_set"] = cpu * 1e6 / double(sets);
  state.counters["commits"] = double(s->stats().commits);
  // the same 1,000 keys every frame: a commit writes each once, so this is the cost per row written
  state.counters["persist_cpu_us_per_row"] = cpu * 1e6 / double(s->stats().rowsWritten);
  state.SetItemsProcessed(int64_t(sets));
}

void OneKeyPerFrame(benchmark::State& state) {
  TempDir dir;
  auto s = open(state.range(0) != 0, dir.path);
  double worst = 0;
  int32_t v = 0;
  uint64_t io0 = syscallBytesWritten();
  auto start = Clock::now();
  auto next = start;
  for (auto _ : state) {
    auto t0 = Clock::now();
    s->setFloat("Player(Clone)_FuelTank", float(++v) * 0.01f);
    s->endFrame();
    auto t1 = Clock::now();
    double d = std::chrono::duration<double>(t1 - t0).count();
    worst = std::max(worst, d);
    state.SetIterationTime(d);
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
  double minutes = std::chrono::duration<double>(Clock::now() - start).count() / 60.0;
  auto st = s->stats();
  state.counters["worst_set_us"] = worst * 1e6;
  state.counters["disk_bytes_per_min"] = double(st.bytesWritten) / minutes;
  state.counters["syscall_bytes_per_min"] = double(syscallBytesWritten() - io0) / minutes;
  state.counters["commits_per_min"] = double(st.commits) / minutes;
}

}  // namespace

BENCHMARK(Get)->ArgName("secure")->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(SetStorm)
    ->ArgName("secure")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(OneKeyPerFrame)
    ->ArgName("secure")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
