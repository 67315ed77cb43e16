// Values come back exactly as they were set, in memory and after a restart, in both stores.
#include <bit>
#include <cfloat>
#include <climits>
#include <functional>
#include <stdexcept>

#include "StoreTest.h"
#include "platform/store/Prefs.h"

namespace kb::store::testing {
namespace {

using Opener = std::function<std::unique_ptr<KeyValueStore>(const fs::path&)>;
// Several tests use the name as a folder under dir, which gives each store a folder of its own.
const std::vector<std::pair<const char*, Opener>> kStores = {
    {"Prefs", [](const fs::path& d) { return openPrefs(d); }},
    {"SecurePrefs", [](const fs::path& d) { return openSecurePrefs(d); }},
};

// kind tells which of i, floatBits and s counts; the other two keep their empty values. Floats are
// held as bits so that NaN payloads and the sign of zero can be stated and compared exactly.
struct Value {
  std::string key;
  enum { Int, Float, String } kind;
  int32_t i = 0;
  uint32_t floatBits = 0;
  std::string s;
};

Value I(std::string key, int32_t v) { return {std::move(key), Value::Int, v, 0, {}}; }
Value F(std::string key, uint32_t bits) { return {std::move(key), Value::Float, 0, bits, {}}; }
Value S(std::string key, std::string v) { return {std::move(key), Value::String, 0, 0, std::move(v)}; }

// Keys must differ from each other, because expectAll compares the store's size with the number of
// entries here.
std::vector<Value> roundTripTable() {
  using namespace std::string_literals;
  // The s suffix keeps the text after a NUL: without it the keys with "after-nul" would end at
  // "key", and three entries would collapse into one.
  return {
      I("i0", 0),
      I("i-1", -1),
      I("imin", INT32_MIN),
      I("imax", INT32_MAX),
      F("f-0", 0x80000000u),
      F("f+0", 0x00000000u),
      F("fqnan", 0x7fc00001u),     // quiet NaN with a payload
      F("fsnan", 0x7f800001u),     // signalling NaN: must not be quietened
      F("fnegnan", 0xffffffffu),   // negative NaN, all payload bits
      F("finf", 0x7f800000u),
      F("f-inf", 0xff800000u),
      F("fdenorm", 0x00000001u),   // smallest denormal
      F("fmax", std::bit_cast<uint32_t>(FLT_MAX)),
      S("s-empty", ""),
      S("s-fa", "بازیکن مهمان"),
      S("s-emoji", "🚗💨 ok"),
      S("s-nul", "a\0b\0"s),
      S("s-1mb", std::string(1 << 20, 'x') + "end"),
      I("key", 41),
      I("key\0after-nul"s, 42),
      I("key\0after-nul-2"s, 43),  // differs from the previous key only after the NUL
      S("", "the empty key"),
      F("کلید", std::bit_cast<uint32_t>(1.5f)),
  };
}

void setAll(KeyValueStore& s, const std::vector<Value>& table) {
  for (const Value& v : table) {
    if (v.kind == Value::Int) s.setInt(v.key, v.i);
    // bit_cast takes the pattern as it is; a plain conversion would turn 0x3fc00000 into
    // 1069547520 instead of 1.5.
    if (v.kind == Value::Float) s.setFloat(v.key, std::bit_cast<float>(v.floatBits));
    if (v.kind == Value::String) s.setString(v.key, v.s);
  }
}

// The defaults passed here occur nowhere in the table, so a lost key cannot pass: with a default
// of 0, a missing "i0" would look right.
void expectAll(const KeyValueStore& s, const std::vector<Value>& table, const std::string& when) {
  EXPECT_EQ(s.size(), table.size()) << when;
  for (const Value& v : table) {
    SCOPED_TRACE(when + ", key " + printable(v.key));
    if (v.kind == Value::Int) {
      EXPECT_EQ(s.getInt(v.key, 12345), v.i);
    } else if (v.kind == Value::Float) {
      // Compared as bits because NaN is unequal to itself and -0.0 equals 0.0.
      EXPECT_EQ(std::bit_cast<uint32_t>(s.getFloat(v.key, 9.0f)), v.floatBits);
    } else {
      EXPECT_EQ(s.getString(v.key, "default"), v.s);
    }
  }
}

class RoundTrip : public StoreTest {};

TEST_F(RoundTrip, EveryValueComesBackBitExactInMemoryAndAfterReopen) {
  const auto table = roundTripTable();
  for (auto& [name, open] : kStores) {
    fs::path d = dir / name;
    {
      auto s = open(d);
      ASSERT_TRUE(s->persistent());
      // Nothing is flushed by hand, so the reopen also shows that closing the store writes out
      // what was set.
      setAll(*s, table);
      expectAll(*s, table, std::string(name) + " in memory");
    }
    auto s = open(d);
    expectAll(*s, table, std::string(name) + " after reopen");
  }
  EXPECT_TRUE(log::lines().empty()) << log::lines().front();
}

TEST_F(RoundTrip, ASetWithAnotherTypeReplacesTheValueAndOtherTypesReadAsMissing) {
  for (auto& [name, open] : kStores) {
    SCOPED_TRACE(name);
    fs::path d = dir / name;
    {
      auto s = open(d);
      s->setInt("k", 7);
      s->setString("k", "seven");
      EXPECT_EQ(s->getInt("k", -1), -1);
      // "k" is flushed here while "f" is left for the close, so both ways to disk are covered.
      s->flush();
      s->setFloat("f", 2.5f);
    }
    auto s = open(d);
    // Two, not three: "k" is one entry whatever types it has held.
    EXPECT_EQ(s->size(), 2u);
    EXPECT_EQ(s->getString("k"), "seven");
    EXPECT_EQ(s->getInt("k"), 0);
    EXPECT_EQ(s->getFloat("k", 3.0f), 3.0f);
    EXPECT_EQ(s->getInt("f", 5), 5);
    EXPECT_EQ(s->getString("f", "d"), "d");
    EXPECT_TRUE(s->hasKey("k"));
  }
}

TEST_F(RoundTrip, MissingKeysReadTheZeroValueOrTheCallersDefault) {
  for (auto& [name, open] : kStores) {
    SCOPED_TRACE(name);
    auto s = open(dir / name);
    EXPECT_FALSE(s->hasKey("LevelXp"));
    EXPECT_EQ(s->getInt("LevelXp"), 0);
    EXPECT_EQ(s->getInt("LevelXp", -3), -3);
    EXPECT_EQ(std::bit_cast<uint32_t>(s->getFloat("x")), 0u);
    EXPECT_EQ(s->getFloat("x", 6.0f), 6.0f);
    EXPECT_EQ(s->getString("x"), "");
    EXPECT_EQ(s->getString("x", "Guest"), "Guest");
    // Reading or asking for a missing key must not create it.
    EXPECT_EQ(s->size(), 0u);
  }
}

TEST_F(RoundTrip, TheTwoStoresAreSeparateKeySpaces) {
  {
    auto plain = openPrefs(dir);
    auto secure = openSecurePrefs(dir);
    secure->setInt("GearType", 2);
    plain->setFloat("CameraHeight", 2.0f);
    EXPECT_FALSE(plain->hasKey("GearType"));
    EXPECT_FALSE(secure->hasKey("CameraHeight"));
    plain->setInt("GearType", 9);
    // The same name holds 9 in one store and 2 in the other, though both were opened in one
    // folder.
    EXPECT_EQ(secure->getInt("GearType"), 2);
  }
  auto plain = openPrefs(dir);
  auto secure = openSecurePrefs(dir);
  EXPECT_EQ(secure->getInt("GearType"), 2);
  EXPECT_EQ(plain->getInt("GearType"), 9);
  EXPECT_FALSE(secure->hasKey("CameraHeight"));
  EXPECT_EQ(secure->size(), 1u);
  EXPECT_EQ(plain->size(), 2u);
}

TEST_F(RoundTrip, FacadesReachTheBoundStoresAndAreHarmlessUnbound) {
  auto plain = openPrefs(dir);
  auto secure = openSecurePrefs(dir);
  // bind gets a plain pointer and the unique_ptrs here keep ownership, so the facades must be
  // unbound before this test ends or they would point at destroyed stores.
  Prefs::bind(plain.get());
  SecurePrefs::bind(secure.get());
  SecurePrefs::SetInt("RZC", 7500);
  SecurePrefs::SetString("User_Name", "بازیکن");
  Prefs::SetFloat("CameraDistance", 6.0f);
  EXPECT_EQ(secure->getInt("RZC"), 7500);
  EXPECT_EQ(SecurePrefs::GetString("User_Name"), "بازیکن");
  EXPECT_EQ(Prefs::GetFloat("CameraDistance", 1.0f), 6.0f);
  EXPECT_EQ(Prefs::GetInt("Music", 1), 1);
  EXPECT_TRUE(Prefs::HasKey("CameraDistance"));
  EXPECT_FALSE(Prefs::HasKey("RZC"));

  Prefs::bind(nullptr);
  SecurePrefs::bind(nullptr);
  EXPECT_EQ(SecurePrefs::GetInt("RZC"), 0);
  EXPECT_EQ(Prefs::GetFloat("CameraDistance", 1.0f), 1.0f);
  EXPECT_EQ(Prefs::GetString("x", "d"), "d");
  EXPECT_FALSE(SecurePrefs::HasKey("RZC"));
  SecurePrefs::SetInt("RZC", 1);
  SecurePrefs::SetFloat("RZC", 1.0f);
  Prefs::SetString("a", "b");
  // The sets above came while nothing was bound, so the stores keep what they had.
  EXPECT_EQ(secure->getInt("RZC"), 7500);
  EXPECT_FALSE(plain->hasKey("a"));
  // Four calls on the unbound SecurePrefs leave one line, not four.
  EXPECT_EQ(countLines("SecurePrefs: no store is open"), 1);
  // The shorter text is also found inside the SecurePrefs line, so the raw count is 2 and the
  // difference, 2 - 1 = 1, is the line from Prefs.
  EXPECT_EQ(countLines("Prefs: no store is open") - countLines("SecurePrefs: no store is open"), 1);
}

// A watch sees every key asked of the store with its use, from any of the calls; one that throws
// keeps the value from being read or written; an empty one is removed.
TEST_F(RoundTrip, AWatchSeesEveryKeyAndCanRefuseOne) {
  for (const auto& [name, open] : kStores) {
    SCOPED_TRACE(name);
    fs::remove_all(dir);
    auto s = open(dir);
    std::vector<std::pair<std::string, KeyValueStore::KeyUse>> seen;
    // The watch holds seen by reference; it is removed below, before seen goes away.
    s->watchKeys([&](std::string_view key, KeyValueStore::KeyUse use) {
      // Throwing before the push keeps the refused key out of seen, which is why seven entries are
      // still expected at the end.
      if (key == "refused") throw std::runtime_error("refused");
      seen.emplace_back(key, use);
    });
    using U = KeyValueStore::KeyUse;
    s->setInt("i", 1);
    s->setFloat("f", 2);
    s->setString("s", "3");
    s->getInt("i");
    s->getFloat("f");
    s->getString("s");
    s->hasKey("h");
    // Order matters as well as content, and hasKey counts as a read.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, U>>{
                        {"i", U::Write}, {"f", U::Write}, {"s", U::Write}, {"i", U::Read}, {"f", U::Read}, {"s", U::Read}, {"h", U::Read}}));
    EXPECT_THROW(s->setInt("refused", 1), std::runtime_error);
    EXPECT_THROW(s->getInt("refused"), std::runtime_error);
    s->watchKeys({});
    // Asked without the watch, which shows that the refused setInt stored nothing.
    EXPECT_FALSE(s->hasKey("refused"));
    EXPECT_EQ(s->size(), 3u);
    EXPECT_EQ(seen.size(), 7u) << "a removed watch sees nothing";
  }
}

}  // namespace
}  // namespace kb::store::testing
