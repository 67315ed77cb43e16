/*
 * Joins, encodes and takes apart addresses by plain text search. formEncode runs names and values
 * through percentEncode, so the "&" and "=" left in its output are the separators it added. The
 * path and host readers both start from what authorityAndRest finds after "://", but without a
 * scheme urlPath falls back to the whole text while urlHost gives an empty string.
 */
#include "platform/net/Url.h"

namespace kb::net {

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The part after "scheme://", up to the path; empty when the address has no scheme.
std::string_view authorityAndRest(std::string_view url) {
  const auto sep = url.find("://");
  return sep == std::string_view::npos ? std::string_view() : url.substr(sep + 3);
}

}  // namespace

std::string joinUrl(std::string_view base, std::string_view path) {
  if (path.empty()) return std::string(base);
  // Keep the "//" of "https://": only slashes after the authority's start are trimmed.
  const auto sep = base.find("://");
  const std::size_t keep = sep == std::string_view::npos ? 0 : sep + 3;
  while (base.size() > keep && base.back() == '/') base.remove_suffix(1);
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::string out(base);
  out += '/';
  out += path;
  return out;
}

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // A plain char may be signed: byte 0xC3 would turn negative and index before kHex. As unsigned
    // it gives 12 and 3, written "%C3".
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
        u == '.' || u == '_' || u == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0x0F];
    }
  }
  return out;
}

std::string formEncode(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // Each field adds at least "=", so out is empty only before the first one.
    if (!out.empty()) out += '&';
    out += percentEncode(name);
    out += '=';
    out += percentEncode(value);
  }
  return out;
}

std::string urlPath(std::string_view url) {
  std::string_view rest = authorityAndRest(url);
  if (rest.empty()) rest = url;
  const auto slash = rest.find_first_of("/?#");
  if (slash == std::string_view::npos || rest[slash] != '/') return "/";
  std::string_view path = rest.substr(slash);
  return std::string(path.substr(0, path.find_first_of("?#")));
}

std::string urlHost(std::string_view url) {
  std::string_view authority = authorityAndRest(url);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // The path is already cut off, so an "@" found here ends the user part: "me@h:1" leaves "h:1".
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  if (!host.empty() && host.front() == '[') {
    // An IPv6 host has colons of its own, so it ends at the bracket: "[::1]:8443" gives "[::1]".
    // Without a closing bracket the rest is kept whole.
    host = host.substr(0, host.find(']') == std::string_view::npos ? host.size() : host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  std::string out;
  for (char c : host) out += lowerAscii(c);
  return out;
}

std::string urlScheme(std::string_view url) {
  const auto sep = url.find("://");
  if (sep == std::string_view::npos) return {};
  std::string out;
  for (char c : url.substr(0, sep)) out += lowerAscii(c);
  return out;
}

}  // namespace kb::net
