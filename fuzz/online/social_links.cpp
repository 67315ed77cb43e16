// The social links as a hostile server might send them: whatever comes, only a clean https://
// address is ever let through to the system.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "online/ServerLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  for (const std::string& link : kb::online::socialLinks(body)) {
    const std::string safe = kb::online::safeLink(link);
    if (safe.empty()) continue;
    if (safe.size() <= 8) __builtin_trap();
    for (unsigned char c : safe)
      if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == ';') __builtin_trap();
    std::string scheme = safe.substr(0, 8);
    for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (scheme != "https://") __builtin_trap();
  }
  return 0;
}
