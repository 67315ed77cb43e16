/*
 * Turns script words into numbers: parseInt narrows the result of parseWhole, which admits only
 * what isIntText accepts, while parseNumber takes whatever strtod reads.
 */
#include "platform/runtime/ScriptCommands.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace kb::script {

std::optional<double> parseNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use, so "1.5x" ends early and is refused.
  if (end != s.c_str() + s.size()) return std::nullopt;
  return d;
}

bool isIntText(const std::string& s) {
  if (s.empty()) return false;
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

std::optional<int64_t> parseWhole(const std::string& s) {
  if (!isIntText(s)) return std::nullopt;
  // from_chars accepts a minus but not a plus, so "+5" is read from the 5.
  const char* first = s.data() + (s[0] == '+' ? 1 : 0);
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(first, s.data() + s.size(), v);
  // Catches digits too large for int64_t, which isIntText lets through.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<int32_t> parseInt(const std::string& s) {
  const auto v = parseWhole(s);
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(*v);
}

}  // namespace kb::script
