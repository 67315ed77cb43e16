// Reading the server's lists: what is found, what is refused, and the key names that a server
// text must never be allowed to take.
#include <gtest/gtest.h>

#include "core/StoredKeys.h"
#include "online/ServerLists.h"

using namespace kb;
using namespace kb::online;

TEST(ServerLists, AGiftCodeIsFoundOnlyWhenSpelledExactlyAndWhole) {
  const std::string list = "NOROOZ#0#500:GEM10#1#10:";
  const std::string longest(keys::kLongestDataKey, 'L'), tooLong(keys::kLongestDataKey + 1, 'L');
  std::string crowded;  // as many entries as a list may hold, the code in the last one
  for (std::size_t i = 1; i < kMostEntries; ++i) crowded += "x#0#1:";
  crowded += "A#0#5:";
  const struct {
    std::string body, typed;
    GiftMatch match;
    int32_t kind, amount;
  } cases[] = {
      {list, "GEM10", GiftMatch::Found, 1, 10},
      {list, "NOROOZ", GiftMatch::Found, 0, 500},
      {list, "gem10", GiftMatch::NotListed, 0, 0},   // case counts
      {list, "GEM10 ", GiftMatch::NotListed, 0, 0},  // so do spaces
      {list, "", GiftMatch::NotListed, 0, 0},
      {"NOROOZ#0#500:GEM10#1#10", "GEM10", GiftMatch::NotListed, 0, 0},  // no trailing ':': the last piece is ignored
      {"", "GEM10", GiftMatch::NotListed, 0, 0},
      {"A#7#3:", "A", GiftMatch::UnknownKind, 7, 3},             // kinds are 0 coins, 1 gems, nothing else
      {"A#-1#3:", "A", GiftMatch::UnknownKind, -1, 3},
      {"A#2#3:", "A", GiftMatch::UnknownKind, 2, 3},
      {"AAA#0#500:", "AAA", GiftMatch::Found, 0, 500},          // the code field is compared, not the entry's start
      {"AAA#0#500:", "AAA#0", GiftMatch::NotListed, 0, 0},
      {"AAA#0#500:", "AAA#0#500", GiftMatch::NotListed, 0, 0},
      {"AAA#0#500:", "AAA#", GiftMatch::NotListed, 0, 0},
      {"AAA#0#500:", "AA", GiftMatch::NotListed, 0, 0},
      {longest + "#1#4:", longest, GiftMatch::Found, 1, 4},
      {tooLong + "#1#4:", tooLong, GiftMatch::NotListed, 0, 0},  // too long to become a key: skipped
      {crowded, "A", GiftMatch::Found, 0, 5},
      {crowded + "y#0#1:", "A", GiftMatch::TooLong, 0, 0},       // one entry more: the list is refused whole
      {"A#0#5:A#1#9:", "A", GiftMatch::Found, 1, 9},             // the last entry wins
      {"A#0#5:A#1:", "A", GiftMatch::Malformed, 0, 0},           // even when it is broken
      {"A#1:", "A", GiftMatch::Malformed, 0, 0},
      {"A:", "A", GiftMatch::Malformed, 0, 0},
      {"A#x#5:", "A", GiftMatch::Malformed, 0, 0},
      {"A#1#-5:", "A", GiftMatch::Malformed, 0, 0},              // an amount must be positive
      {"A#1#0:", "A", GiftMatch::Malformed, 0, 0},
      {"A#1#2147483648:", "A", GiftMatch::Malformed, 0, 0},      // does not fit
      {"A#1# 5:", "A", GiftMatch::Malformed, 0, 0},
      {"A#1#5\r:", "A", GiftMatch::Malformed, 0, 0},
      {"A#1#2147483647#extra:", "A", GiftMatch::Found, 1, 2147483647},
  };
  for (const auto& c : cases) {
    const GiftLookup found = findGiftCode(c.body, c.typed);
    EXPECT_EQ(found.match, c.match) << c.body << " / " << c.typed;
    if (c.match == GiftMatch::Found || c.match == GiftMatch::UnknownKind) {
      EXPECT_EQ(found.code, c.typed);
      EXPECT_EQ(found.kind, c.kind) << c.body;
      EXPECT_EQ(found.amount, c.amount) << c.body;
    }
  }
}

TEST(ServerLists, DecimalsAreWholeNumbersThatFit) {
  const struct {
    std::string text;
    std::optional<int32_t> value;
  } cases[] = {{"0", 0},          {"42", 42},        {"-7", -7},          {"+7", 7},
               {"-2147483648", INT32_MIN},           {"2147483647", INT32_MAX},
               {"2147483648", {}}, {"", {}},         {"-", {}},           {"+", {}},
               {"+-1", {}},       {"1.5", {}},       {"0x10", {}},        {"1e3", {}},
               {" 1", {}},        {"1 ", {}},        {"١٢", {}}};  // Persian digits are not read as numbers
  for (const auto& c : cases) EXPECT_EQ(parseDecimal(c.text), c.value) << c.text;
}

TEST(ServerLists, OnlyAWholeListGivesItsLastMessage) {
  const auto m = lastMessage("x#سلام#m1:y#خوش آمدید#m2:");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->text, "خوش آمدید");
  EXPECT_EQ(m->identifier, "m2");
  EXPECT_EQ(lastMessage("x#a#m1#more:")->identifier, "m1");  // extra fields are ignored

  const struct {
    std::string body;
    bool shows;
  } cases[] = {
      {"", false},
      {"x#a#m1", false},  // no ':' at all
      {":", false},
      {"x#a:", false},
      {"x#a#m1:y:", false},
      {"y#b:x#a#m1:", false},  // any short entry makes the list malformed
      {"x#a#m1:tail#b", true},  // the piece after the last ':' does not count
  };
  for (const auto& c : cases) EXPECT_EQ(lastMessage(c.body).has_value(), c.shows) << c.body;

  const std::string longest(keys::kLongestDataKey, 'i');
  std::string crowded;
  for (std::size_t i = 0; i < kMostEntries; ++i) crowded += "x#a#m:";
  const struct {
    std::string body;
    MessageFault fault;
  } faults[] = {
      {"x#a#" + longest + ":", MessageFault::None},
      {"x#a#" + longest + "i:", MessageFault::LongName},  // an identifier too long to become a key
      {"x#a#" + std::string(900'000, 'i') + ":y#b#m2:", MessageFault::None},  // only the last one counts
      {"", MessageFault::NoEntry},
      {"x:", MessageFault::Malformed},
      {crowded, MessageFault::None},
      {crowded + "x#a#m:", MessageFault::TooLong},
  };
  for (const auto& f : faults) {
    const MessageLookup found = readLastMessage(f.body);
    EXPECT_EQ(found.fault, f.fault) << f.body.substr(0, 80);
    EXPECT_EQ(found.message.has_value(), f.fault == MessageFault::None) << f.body.substr(0, 80);
  }
}

TEST(ServerLists, LinksAreSplitAtSemicolonsAndOnlyTrimmedHttpsOnesAreKept) {
  EXPECT_EQ(socialLinks("https://t.me/a;https://insta/b;https://third/c"),
            (std::vector<std::string>{"https://t.me/a", "https://insta/b"}));  // further pieces are ignored
  EXPECT_EQ(socialLinks("https://t.me/a"), (std::vector<std::string>{"https://t.me/a"}));
  EXPECT_EQ(socialLinks(";"), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(socialLinks(""), (std::vector<std::string>{""}));

  const struct {
    std::string link, safe;
  } cases[] = {
      {"https://t.me/khiaban", "https://t.me/khiaban"},
      {"  https://t.me/khiaban\r\n", "https://t.me/khiaban"},
      {"HTTPS://Example.org/x?a=1&b=2", "HTTPS://Example.org/x?a=1&b=2"},
      {"http://t.me/khiaban", ""},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"tg://resolve?domain=x", ""},
      {"https://", ""},
      {"https:///etc/passwd", ""},
      {"https://a b", ""},
      {"https://a\tb", ""},
      {"https://a\"; rm -rf ~", ""},
      {"https://a'b", ""},
      {"https://a\\b", ""},
      {"-https://a", ""},
      {"https://" + std::string(3000, 'a'), ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(safeLink(c.link), c.safe) << c.link;
}

// A gift code or a message identifier becomes a stored key: it may never be the name of another.
TEST(ServerLists, KeysNamedByServerDataRefuseTheGamesOwnKeys) {
  for (std::string name : {"", "RZC", "RZG", "CarN", "UserName", "FirstStart0", "Karvan", "EngineKarvan",
                           "HeadersNasim", "Up4", "Tel", "Insta", "Car1(Clone)_FuelTank", "Car1(Clone)_HeadlightsColor_r"}) {
    EXPECT_FALSE(keys::giftCodeKey(name)) << name;
    EXPECT_FALSE(keys::messageKey(name)) << name;
    EXPECT_FALSE(keys::buildNoticeKey(name)) << name;
  }
  for (std::size_t length : {keys::kLongestDataKey + 1, std::size_t{900'000}}) {
    EXPECT_FALSE(keys::giftCodeKey(std::string(length, 'g'))) << length;
    EXPECT_FALSE(keys::messageKey(std::string(length, 'm'))) << length;
  }
  EXPECT_TRUE(keys::giftCodeKey(std::string(keys::kLongestDataKey, 'g')));
  EXPECT_TRUE(keys::messageKey(std::string(keys::kLongestDataKey, 'm')));
  EXPECT_EQ(keys::giftCodeKey("NOROOZ1405"), "NOROOZ1405");
  EXPECT_EQ(keys::messageKey("msg-7"), "msg-7");
  EXPECT_EQ(keys::buildNoticeKey("1.4.0"), "1.4.0");
  // once let through, the name is a key of its own row, and still not one of the game's
  EXPECT_NE(keys::find(keys::Store::Secure, "NOROOZ1405"), nullptr);
  EXPECT_EQ(keys::find(keys::Store::Prefs, "NOROOZ1405"), nullptr);
  EXPECT_NE(keys::find(keys::Store::Prefs, "1.4.0"), nullptr);
  EXPECT_FALSE(keys::isListed("NOROOZ1405"));
  EXPECT_TRUE(keys::isListed("Karvan"));
}
