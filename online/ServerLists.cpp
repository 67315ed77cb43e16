#include "online/ServerLists.h"

#include <charconv>

#include "platform/net/LinkOpener.h"

namespace kb::online {

std::vector<std::string_view> splitAt(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(separator, from);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(from));
      return pieces;
    }
    pieces.push_back(text.substr(from, at - from));
    from = at + 1;
  }
}

std::vector<std::string_view> listEntries(std::string_view body) {
  std::vector<std::string_view> entries = splitAt(body, ':');
  entries.pop_back();  // the piece after the last ':' (the whole body when there is no ':')
  return entries;
}

std::optional<int32_t> parseDecimal(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;  // out of range, or trailing bytes
  return value;
}

GiftLookup findGiftCode(std::string_view body, std::string_view typed) {
  GiftLookup result;
  for (std::string_view entry : listEntries(body)) {
    const std::vector<std::string_view> fields = splitAt(entry, '#');
    if (fields[0] != typed) continue;
    // a later entry with the same code replaces an earlier one, whole or not
    result = GiftLookup{GiftMatch::Malformed, std::string(typed), 0, 0};
    if (fields.size() < 3) continue;
    const auto kind = parseDecimal(fields[1]);
    const auto amount = parseDecimal(fields[2]);
    if (!kind || !amount || *amount <= 0) continue;
    result.match = GiftMatch::Found;
    result.kind = *kind;
    result.amount = *amount;
  }
  return result;
}

std::optional<ServerMessage> lastMessage(std::string_view body) {
  const std::vector<std::string_view> entries = listEntries(body);
  if (entries.empty()) return std::nullopt;
  for (std::string_view entry : entries)
    if (splitAt(entry, '#').size() < 3) return std::nullopt;  // a malformed list shows nothing
  const std::vector<std::string_view> fields = splitAt(entries.back(), '#');
  return ServerMessage{std::string(fields[1]), std::string(fields[2])};
}

std::vector<std::string> socialLinks(std::string_view body) {
  std::vector<std::string> links;
  for (std::string_view piece : splitAt(body, ';')) links.emplace_back(piece);
  return links;
}

namespace {
bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
}  // namespace

std::string safeLink(std::string_view link) {
  while (!link.empty() && isBlank(static_cast<unsigned char>(link.front()))) link.remove_prefix(1);
  while (!link.empty() && isBlank(static_cast<unsigned char>(link.back()))) link.remove_suffix(1);
  return net::isOpenableLink(link) ? std::string(link) : std::string();
}

}  // namespace kb::online
