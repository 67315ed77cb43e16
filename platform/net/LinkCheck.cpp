#include "platform/net/LinkOpener.h"

// Kept apart from the opener so the server-answer parsers can use it without the log.
namespace kb::net {

bool isOpenableLink(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size() || url.size() > 2048) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != scheme[i]) return false;
  }
  const char first = url[scheme.size()];
  if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == '`') return false;
  return true;
}

}  // namespace kb::net
