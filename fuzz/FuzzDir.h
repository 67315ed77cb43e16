#pragma once
// A scratch data folder for the targets that read files: made once per process, emptied before
// every input, so one input never sees what another left behind.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "platform/log/Log.h"

namespace kb::fuzz {

inline const std::filesystem::path& scratchDir() {
  static const std::filesystem::path dir = [] {
    kb::log::setEcho(false);  // the stores' recovery lines would drown the fuzzer's own output
    // in memory where there is one: the stores sync to disk, and a disk makes that a thousand times slower
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string name = (base / "kb-fuzz-XXXXXX").string();
    if (!::mkdtemp(name.data())) std::abort();
    std::atexit([] { std::error_code ec; std::filesystem::remove_all(scratchDir(), ec); });
    return std::filesystem::path(name);
  }();
  return dir;
}

// The scratch folder, emptied (the log's kept lines too).
inline const std::filesystem::path& freshDir() {
  const std::filesystem::path& dir = scratchDir();
  for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
  kb::log::clear();
  return dir;
}

inline void writeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

// Names in dir that start with prefix.
inline int countStartingWith(const std::filesystem::path& dir, const std::string& prefix) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
  return n;
}

}  // namespace kb::fuzz
