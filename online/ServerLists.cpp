/*
 * Turns the server's text bodies into small result structs or strings. The gift and message
 * readers first count the separators and refuse an oversized list, then walk the entries once as
 * views into the body, copying text only into the result. Bad input comes back as a match or fault
 * value, so callers can tell a missing entry from a broken one. Social links take a simpler path:
 * they are split first and checked one by one in safeLink.
 */
#include "online/ServerLists.h"

#include <charconv>

#include <algorithm>

#include "core/StoredKeys.h"
#include "platform/net/LinkOpener.h"

namespace kb::online {

// The views point into body and must not outlive it. Empty pieces are kept: "a::b:" gives "a", ""
// and "b".
std::vector<std::string_view> listEntries(std::string_view body) {
  std::vector<std::string_view> entries;
  forEachEntry(body, [&entries](std::string_view entry) { entries.push_back(entry); });
  return entries;
}

// Each ':' ends exactly one entry, so this equals the number of calls forEachEntry will make.
std::size_t entryCount(std::string_view body) {
  return static_cast<std::size_t>(std::count(body.begin(), body.end(), ':'));
}

// std::from_chars accepts a leading '-' but no '+', so the plus is removed by hand. Without the
// second check "+-5" would then pass as -5. "+", "12a" and "2147483648" all give nullopt.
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

namespace {
// How many '#'-fields an entry has, and one of them, without splitting the entry.
std::size_t fieldCount(std::string_view entry) {
  std::size_t n = 1;
  for (char c : entry) n += c == '#';
  return n;
}
// For "A#0#50" and index 1 the loop drops "A#" and the result is "0". A missing field and an empty
// one both give an empty view; fieldCount tells them apart.
std::string_view field(std::string_view entry, std::size_t index) {
  for (std::size_t i = 0; i < index; ++i) {
    const std::size_t at = entry.find('#');
    if (at == std::string_view::npos) return {};
    entry.remove_prefix(at + 1);
  }
  return entry.substr(0, entry.find('#'));
}
}  // namespace

GiftLookup findGiftCode(std::string_view body, std::string_view typed) {
  GiftLookup result;
  if (entryCount(body) > kMostEntries) {
    result.match = GiftMatch::TooLong;
    return result;
  }
  // Counted outside result, because each matching entry replaces result whole and would reset the
  // count.
  std::size_t longCodes = 0;
  forEachEntry(body, [&](std::string_view entry) {
    const std::string_view code = field(entry, 0);
    if (code.size() > keys::kLongestDataKey) {
      ++longCodes;
      return;
    }
    if (code != typed) return;
    // a later entry with the same code replaces an earlier one, whole or not
    result = GiftLookup{GiftMatch::Malformed, std::string(code), 0, 0};
    // Every early return from here leaves Malformed in place, so "A#0#50:A#1:" ends as Malformed
    // although its first entry was good. Fields after the third are ignored.
    if (fieldCount(entry) < 3) return;
    const auto kind = parseDecimal(field(entry, 1));
    const auto amount = parseDecimal(field(entry, 2));
    if (!kind || !amount || *amount <= 0) return;
    result.kind = *kind;
    result.amount = *amount;
    result.match = *kind == kGiftCoins || *kind == kGiftGems ? GiftMatch::Found : GiftMatch::UnknownKind;
  });
  result.longCodes = longCodes;
  return result;
}

MessageLookup readLastMessage(std::string_view body) {
  MessageLookup result;
  if (entryCount(body) > kMostEntries) {
    result.fault = MessageFault::TooLong;
    return result;
  }
  std::optional<std::string_view> last;
  // Unlike gift codes, a short entry anywhere spoils the list, even when the last entry is
  // complete.
  bool whole = true;
  forEachEntry(body, [&](std::string_view entry) {
    whole = whole && fieldCount(entry) >= 3;  // one short entry makes the list malformed
    last = entry;
  });
  if (!last) return result;
  if (!whole) {
    result.fault = MessageFault::Malformed;
    return result;
  }
  // All entries have three fields by now, so an empty identifier was sent empty, and it is
  // accepted.
  const std::string_view identifier = field(*last, 2);
  if (identifier.size() > keys::kLongestDataKey) {
    result.fault = MessageFault::LongName;
    return result;
  }
  result.fault = MessageFault::None;
  result.message = ServerMessage{std::string(field(*last, 1)), std::string(identifier)};
  return result;
}

std::optional<ServerMessage> lastMessage(std::string_view body) { return readLastMessage(body).message; }

// The piece after the last ';' counts here, unlike in the ':' lists. An empty body gives one empty
// string, so a caller must check the size before using index 1.
std::vector<std::string> socialLinks(std::string_view body, std::size_t most) {
  std::vector<std::string> links;
  std::size_t from = 0;
  while (links.size() < most) {
    const std::size_t at = body.find(';', from);
    links.emplace_back(body.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return links;
}

namespace {
bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
}  // namespace

// Trimming comes first because the check refuses blanks: a link followed by a line break passes,
// one with a space in the middle gives an empty string.
std::string safeLink(std::string_view link) {
  while (!link.empty() && isBlank(static_cast<unsigned char>(link.front()))) link.remove_prefix(1);
  while (!link.empty() && isBlank(static_cast<unsigned char>(link.back()))) link.remove_suffix(1);
  return net::isOpenableLink(link) ? std::string(link) : std::string();
}

}  // namespace kb::online
