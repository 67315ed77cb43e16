#pragma once
// Reading a content table: every problem is a warning that names the file and the key path, is
// logged and kept with the table, and the reader goes on with what it uses instead.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

namespace kb::content {

struct TableReader {
  std::string file;
  std::vector<std::string>& warnings;

  void warn(const std::string& path, const std::string& what) {
    std::string msg = file + ": " + (path.empty() ? "" : path + ": ") + what;
    kb::log::line(msg);
    warnings.push_back(std::move(msg));
  }
  // The table's text as JSON; text that is not JSON warns and reads as null.
  nlohmann::json parse(std::string_view text) {
    try {
      return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
      warn("", std::string("not valid JSON: ") + e.what());
      return nullptr;
    }
  }
  // An optional number from lo to hi: an absent one reads as the fallback, and so does one that is
  // not a number or out of range, with a warning.
  float number(const nlohmann::json& o, const std::string& path, const char* key, float fallback, float lo, float hi) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    const double v = it->is_number() ? it->get<double>() : NAN;
    if (!std::isfinite(v) || v < lo || v > hi) {
      warn(path + "." + key, "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi) + "; the default is kept");
      return fallback;
    }
    return static_cast<float>(v);
  }
};

}  // namespace kb::content
