#pragma once
// The plain-text lists the game's web server sends, read without trusting a byte of them:
//   gift codes     "CODE#KIND#AMOUNT:CODE#KIND#AMOUNT:"  (the piece after the last ':' is ignored)
//   messages       "UNUSED#TEXT#ID:..."                   (only the last entry counts)
//   social links   "TELEGRAM;INSTAGRAM;..."               (further pieces ignored)
// Nothing here touches a store or the network; the components decide what to do with a result.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb::online {

// The entries of a ':'-list: every piece but the one after the last ':' (none without a ':').
// An answer may hold a million tiny entries within its size cap: the readers below count them
// first (refusing more than kMostEntries) and walk them without a copy or an allocation per entry.
template <class Fn>
void forEachEntry(std::string_view body, Fn&& fn) {
  std::size_t from = 0;
  for (std::size_t at = body.find(':'); at != std::string_view::npos; at = body.find(':', from)) {
    fn(body.substr(from, at - from));
    from = at + 1;
  }
}
std::vector<std::string_view> listEntries(std::string_view body);
std::size_t entryCount(std::string_view body);  // the number of ':' in it

// No list the server has reason to send comes near this many entries; a longer one is refused
// whole rather than read in part.
inline constexpr std::size_t kMostEntries = 10000;

// A whole decimal number that fits 32 bits: an optional '-' or '+' and digits, nothing else.
std::optional<int32_t> parseDecimal(std::string_view text);

// [SECTION] gift codes
enum class GiftMatch {
  Found,        // the last entry with the code is whole: kind 0 or 1 and a positive amount
  NotListed,    // no entry carries the code (an empty or failed download included)
  Malformed,    // the last entry with the code lacks a field, or its kind or amount is no number > 0
  UnknownKind,  // the last entry with the code is whole but pays neither coins nor gems
  TooLong,      // the list has more than kMostEntries entries: nothing in it is looked at
};
inline constexpr int32_t kGiftCoins = 0;  // the kinds of reward a gift code pays
inline constexpr int32_t kGiftGems = 1;
struct GiftLookup {
  GiftMatch match = GiftMatch::NotListed;
  std::string code;
  int32_t kind = 0;           // kGiftCoins or kGiftGems when found; as listed for UnknownKind
  int32_t amount = 0;         // > 0 when found
  std::size_t longCodes = 0;  // entries skipped for a code longer than keys::kLongestDataKey
};
// Looks the typed code up: each entry's code field (the text before its first '#') is compared
// with it byte for byte (case and spaces count), so no part of an entry passes for its code. The
// last entry with the code wins.
GiftLookup findGiftCode(std::string_view body, std::string_view typed);

// [SECTION] messages
struct ServerMessage {
  std::string text;        // logical order, shaped for display by the caller
  std::string identifier;  // shown once per device per identifier
};
enum class MessageFault {
  None,
  NoEntry,    // an empty or failed download, or a body without ':'
  Malformed,  // an entry has fewer than three fields
  TooLong,    // more than kMostEntries entries
  LongName,   // the last entry's identifier is longer than keys::kLongestDataKey
};
struct MessageLookup {
  std::optional<ServerMessage> message;  // set when fault is None
  MessageFault fault = MessageFault::NoEntry;
};
MessageLookup readLastMessage(std::string_view body);
// The message of readLastMessage; nullopt whatever the fault.
std::optional<ServerMessage> lastMessage(std::string_view body);

// [SECTION] social links
// The first `most` pieces of the body at ';', as sent (index 0 Telegram, 1 Instagram); further
// pieces are ignored.
std::vector<std::string> socialLinks(std::string_view body, std::size_t most = 2);
// The link trimmed of surrounding blanks when it may then be handed to the system
// (net::isOpenableLink: "https://", a host, no blank, control character or quote inside); empty
// otherwise.
std::string safeLink(std::string_view link);

}  // namespace kb::online
