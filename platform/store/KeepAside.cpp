/*
 * Renames files out of the way under a tagged, timed name. freeName() picks a target whose journal
 * names are free as well, because a POSIX rename silently replaces an existing file. Both
 * keepAside functions build on it and report failure through nullopt and the optional error text.
 */
#include "platform/store/KeepAside.h"

#include <cstdio>
#include <ctime>
#include <system_error>

namespace kb::store {
namespace fs = std::filesystem;

namespace {
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

// The tag counts whole seconds, so two moves within one second get the same text; freeName() tells
// them apart.
std::string timeTag() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &local);
  return buf;
}

bool taken(const fs::path& p) {
  std::error_code ec;
  // Anything but a definite "not found" counts as taken, including dangling links and paths that
  // cannot be examined.
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// NAME.TAG-TIME[-N] such that neither it nor any of its journal names exists yet.
fs::path freeName(const fs::path& file, std::string_view tag) {
  std::string base = file.string() + "." + std::string(tag) + "-" + timeTag();
  for (int n = 1;; ++n) {
    // The first try has no number; if it clashes, the next ones end in "-2", "-3" and so on.
    std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
    bool clash = taken(candidate);
    for (const char* s : kJournalSuffixes) clash = clash || taken(candidate + s);
    if (!clash) return candidate;
  }
}
}  // namespace

std::optional<fs::path> keepAsideWithJournals(const fs::path& file, std::string_view tag, std::string* error) {
  fs::path target = freeName(file, tag);
  bool movedAny = false;
  std::error_code ec;
  // The main file may be gone while journals remain; these are still moved, and the returned name
  // is then only their common stem.
  if (taken(file)) {
    fs::rename(file, target, ec);
    if (ec) {
      if (error) *error = "cannot rename " + file.string() + ": " + ec.message();
      return std::nullopt;
    }
    movedAny = true;
  }
  for (const char* s : kJournalSuffixes) {
    fs::path j = file.string() + s;
    if (!taken(j)) continue;
    fs::rename(j, target.string() + s, ec);
    if (ec) {
      if (error) *error = "cannot rename " + j.string() + ": " + ec.message();
      return std::nullopt;
    }
    movedAny = true;
  }
  if (!movedAny) {
    if (error) *error = "nothing to move at " + file.string();
    return std::nullopt;
  }
  return target;
}

std::optional<fs::path> keepAside(const fs::path& file, std::string_view tag, std::string* error) {
  fs::path target = freeName(file, tag);
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    if (error) *error = "cannot rename " + file.string() + ": " + ec.message();
    return std::nullopt;
  }
  return target;
}

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // unsigned char matters: as signed values, UTF-8 bytes from 0x80 up would be negative and get
  // escaped. The backslash is escaped too (\x5c), so a newline shown as \x0a cannot be confused
  // with those four characters typed in the text.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace kb::store
