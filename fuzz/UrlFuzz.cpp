// Any configured base address and request path joined, and any text written as form fields:
// exactly one '/' between base and path, a form body every server decodes back to the fields,
// and the parts of an address (scheme, host, path) in the shapes the web client relies on.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/net/Url.h"

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // upper-case hex only
}

// The percent-encoded text decoded; aborts on anything but unreserved bytes and %XX.
std::string decode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto u = static_cast<unsigned char>(s[i]);
    const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                            u == '.' || u == '_' || u == '~';
    if (unreserved) {
      out += s[i];
    } else if (u == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
      i += 2;
    } else {
      std::abort();
    }
  }
  return out;
}

bool hasUpper(std::string_view s) {
  for (char c : s)
    if (c >= 'A' && c <= 'Z') return true;
  return false;
}

}  // namespace

// byte 0: the length of the base address; then base | path.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view in(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string_view base = in.substr(0, data[0]);
  const std::string_view path = in.substr(base.size());

  const std::string joined = kb::net::joinUrl(base, path);
  if (path.empty()) {
    if (joined != base) std::abort();
  } else {
    std::string_view tail = path;
    while (!tail.empty() && tail.front() == '/') tail.remove_prefix(1);
    const std::string_view j(joined);
    // the path follows one '/', and the base before it keeps its own text up to its trailing slashes
    if (j.size() < tail.size() + 1 || j.substr(j.size() - tail.size()) != tail || j[j.size() - tail.size() - 1] != '/')
      std::abort();
    const std::string_view head = j.substr(0, j.size() - tail.size() - 1);
    if (base.substr(0, head.size()) != head) std::abort();
    if (!head.empty() && head.back() == '/' && head.find("://") + 3 != head.size()) std::abort();
  }

  const std::string encodedName = kb::net::percentEncode(base), encodedValue = kb::net::percentEncode(path);
  if (decode(encodedName) != base || decode(encodedValue) != path) std::abort();
  if (kb::net::formEncode({{std::string(base), std::string(path)}}) != encodedName + "=" + encodedValue) std::abort();

  for (std::string_view url : {base, in}) {
    const std::string scheme = kb::net::urlScheme(url), host = kb::net::urlHost(url), p = kb::net::urlPath(url);
    if (hasUpper(scheme) || hasUpper(host) || scheme.find("://") != std::string::npos) std::abort();
    if (host.find_first_of("/?#@") != std::string::npos) std::abort();
    if (p.empty() || p[0] != '/' || p.find_first_of("?#") != std::string::npos) std::abort();
  }
  return 0;
}
