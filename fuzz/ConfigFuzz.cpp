// Any bytes as the configuration file: read, or refused with one line that names the file, and
// then every setting keeps its default. What is read always lies within the documented ranges.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/config/Config.h"

namespace {
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kb::ConfigResult r = kb::parseConfig(text, "fuzz.toml");
  if (!r.ok) {
    if (!startsWith(r.error, "fuzz.toml: ") || r.error.find('\n') != std::string::npos) std::abort();
    if (!(r.config == kb::Config{})) std::abort();  // a refused file changes nothing
    return 0;
  }
  const kb::Config& c = r.config;
  if (!r.error.empty()) std::abort();
  if (c.windowWidth < 320 || c.windowWidth > 7680 || c.windowHeight < 240 || c.windowHeight > 4320) std::abort();
  if (!(c.masterVolume >= 0.0f && c.masterVolume <= 1.0f)) std::abort();  // NaN too
  if (c.photoName.empty() || c.musicFolder.empty() || c.musicFolder[0] != '/') std::abort();
  std::string scheme = c.webBaseUrl.substr(0, 8);
  for (char& ch : scheme) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  if (!startsWith(scheme, "https://") && !startsWith(scheme, "http://")) std::abort();
  return 0;
}
