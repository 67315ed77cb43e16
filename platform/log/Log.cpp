/*
 * Writes each line to the outputs that are on and keeps a bounded history for lookups. One shared
 * Sink holds all the state, and each function takes its mutex first, so lines from different
 * threads do not mix.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace kb::log {
namespace {
struct Sink {
  std::mutex mutex;
  std::deque<std::string> kept;
  FILE* file = nullptr;
  bool echo = true;
  ~Sink() {
    if (file) std::fclose(file);
  }
};
// Built on the first call, so logging also works during static initialisation.
Sink& sink() {
  static Sink s;
  return s;
}
constexpr std::size_t kKeep = 10000;
}  // namespace

void line(std::string_view text) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  if (s.echo) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file) {
    std::fwrite(text.data(), 1, text.size(), s.file);
    std::fputc('\n', s.file);
    // Flushed after each line, so what was logged is already handed to the system if the program
    // crashes.
    std::fflush(s.file);
  }
  s.kept.emplace_back(text);
  if (s.kept.size() > kKeep) s.kept.pop_front();
}

bool setFile(const std::string& path) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  // The old file is closed before the new one opens; if that fails, lines go on to the other
  // outputs only.
  if (s.file) std::fclose(s.file);
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void setEcho(bool toStderr) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  s.echo = toStderr;
}

bool contains(std::string_view text) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  for (const auto& l : s.kept)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

std::vector<std::string> lines() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  return {s.kept.begin(), s.kept.end()};
}

void clear() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  s.kept.clear();
}

}  // namespace kb::log
