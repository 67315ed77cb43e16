// SecurePrefs keeps values out of the player's reach: a changed, moved or foreign entry reads
// as missing without hurting the others, and the install key is guarded.
#include <sys/stat.h>

#include <functional>

#include <sodium.h>

#include "StoreTest.h"
#include "platform/store/SecureFormat.h"

namespace kb::store::testing {
namespace {
using namespace std::string_literals;

// Members are public because the damage functions in Tamper work on a Secure from outside the
// class.
class Secure : public StoreTest {
 public:
  fs::path db() const { return dir / "secure.db"; }
  fs::path keyFile() const { return dir / "keys" / "secure.key"; }

  // Writes six entries and closes the store. A later test looks for that 6 in the log, and
  // "untouched" has to stay out of each damage case since it is read back after all of them.
  void writeSample() {
    auto s = openSecurePrefs(dir);
    s->setInt("a", 1);
    s->setInt("b", 2);
    s->setString("s", "secret-value-xyz");
    s->setInt("n", 5);
    s->setInt("n\0x"s, 6);
    s->setInt("untouched", 99);
  }
  // the row id of a key name under this folder's install key
  std::string rowId(std::string_view key) {
    // sodium_init returns 1 when it has already run and a negative number on failure, so 0 and 1
    // both pass.
    EXPECT_GE(sodium_init(), 0);
    // The id depends on the key file, so it matches a row only while the key that row was written
    // with is still in place.
    SecretKey k;
    std::string bytes = readFile(keyFile());
    EXPECT_EQ(bytes.size(), SecretKey::kSize);
    std::copy(bytes.begin(), bytes.end(), k.data());
    return SecureFormat(k).rowId(key);
  }
  std::string entryOf(RawDb& raw, std::string_view key) {
    std::string id = rowId(key);
    for (auto& r : raw.rows("SELECT id, entry FROM secure"))
      if (r[0] == id) return r[1];
    ADD_FAILURE() << "no row for " << printable(key);
    return {};
  }
  // An UPDATE changes only a row that exists; the id goes to ?1 and the entry to ?2, whatever
  // their order in the SQL text.
  void putEntry(RawDb& raw, std::string_view key, const std::string& entry) {
    raw.setBlob("UPDATE secure SET entry = ?2 WHERE id = ?1", rowId(key), entry);
  }
};

struct Tamper {
  const char* name;
  std::function<void(Secure&, RawDb&)> damage;
  std::vector<std::string> damaged;  // keys that must read as missing
};

TEST_F(Secure, ADamagedOrMovedEntryReadsAsMissingAndLeavesTheOthersReadable) {
  // at is a function because an offset may depend on the entry's length, as for the last byte. XOR
  // with 1 is sure to change the byte, while a fixed value could match what is there.
  auto flip = [](std::string key, std::function<std::size_t(const std::string&)> at) {
    return [key, at](Secure& t, RawDb& raw) {
      std::string e = t.entryOf(raw, key);
      e[at(e)] ^= 0x01;
      t.putEntry(raw, key, e);
    };
  };
  auto setByte = [](std::string key, std::size_t at, char value) {
    return [key, at, value](Secure& t, RawDb& raw) {
      std::string e = t.entryOf(raw, key);
      e[at] = value;
      t.putEntry(raw, key, e);
    };
  };
  // The offsets follow the entry's layout: version at 0, type at 1, nonce from 2, ciphertext from
  // 26 and the tag last. So 2 + 7 = 9 falls in the nonce and 26 + 4 = 30 in the ciphertext.
  const std::vector<Tamper> cases = {
      {"flipped nonce byte", flip("a", [](auto&) { return 2 + 7; }), {"a"}},
      {"flipped ciphertext byte", flip("s", [](auto&) { return 26 + 4; }), {"s"}},
      {"flipped tag byte", flip("a", [](auto& e) { return e.size() - 1; }), {"a"}},
      {"re-typed as float", setByte("a", 1, 2), {"a"}},
      {"re-typed as string", setByte("a", 1, 3), {"a"}},
      {"unknown version", setByte("a", 0, 2), {"a"}},
      {"truncated",
       [](Secure& t, RawDb& raw) { t.putEntry(raw, "s", t.entryOf(raw, "s").substr(0, 40)); }, {"s"}},
      {"values swapped between two keys",
       [](Secure& t, RawDb& raw) {
         // Both are read before either is written, or "b" would get its own entry back. Each entry
         // is genuine, so only its tie to the key name can give the swap away.
         std::string a = t.entryOf(raw, "a"), b = t.entryOf(raw, "b");
         t.putEntry(raw, "a", b);
         t.putEntry(raw, "b", a);
       },
       {"a", "b"}},
      {"copied onto a key that differs only after a NUL",
       [](Secure& t, RawDb& raw) { t.putEntry(raw, "n\0x"s, t.entryOf(raw, "n")); }, {"n\0x"s}},
  };
  for (const Tamper& c : cases) {
    SCOPED_TRACE(c.name);
    log::clear();
    fs::remove_all(dir);
    fs::create_directories(dir);
    writeSample();
    {
      RawDb raw(db());
      c.damage(*this, raw);
    }
    log::clear();
    auto s = openSecurePrefs(dir);
    for (const std::string& k : c.damaged) {
      EXPECT_FALSE(s->hasKey(k)) << printable(k);
      EXPECT_EQ(s->getInt(k), 0);
      EXPECT_EQ(s->getString(k), "");
      EXPECT_EQ(s->getFloat(k), 0.0f);
      // The four reads above share one line; the quotes keep a short name such as "a" from
      // matching inside other words.
      EXPECT_EQ(countLines("\"" + printable(k) + "\" failed"), 1) << printable(k);  // once per session
    }
    EXPECT_EQ(s->getInt("untouched"), 99);
    // The NUL case damages only the longer key, so "n" must still read 5 there although its entry
    // was copied.
    if (std::find(c.damaged.begin(), c.damaged.end(), "n") == c.damaged.end()) {
      EXPECT_EQ(s->getInt("n"), 5);
    }
    EXPECT_EQ(countLines("secret-value-xyz"), 0);
    EXPECT_EQ(countLines("untouched"), 0);
    // setting a damaged key again works as usual, now and after a restart
    for (const std::string& k : c.damaged) s->setInt(k, 77);
    // Closes the old store first; the assignment alone would open the new one while the old one
    // was still open.
    s.reset();
    s = openSecurePrefs(dir);
    for (const std::string& k : c.damaged) EXPECT_EQ(s->getInt(k), 77) << printable(k);
  }
}

TEST_F(Secure, AnotherInstallsKeyOpensNothingAndNewValuesWork) {
  writeSample();
  // The right length but other bytes: it is taken as a key, so nothing is set aside and the six
  // entries just fail their check.
  writeFile(keyFile(), std::string(32, '\x5a'));
  auto s = openSecurePrefs(dir);
  EXPECT_EQ(s->size(), 0u);
  EXPECT_EQ(s->getInt("untouched"), 0);
  EXPECT_EQ(countLines("6 saved entries failed their integrity check"), 1);
  EXPECT_TRUE(filesWith(dir, "corrupt").empty());
  s->setInt("untouched", 3);
  s.reset();
  EXPECT_EQ(openSecurePrefs(dir)->getInt("untouched"), 3);
}

TEST_F(Secure, TheFileShowsNeitherKeyNamesNorValues) {
  {
    auto s = openSecurePrefs(dir);
    s->setString("VisibleKeyName", "VisibleValueText");
    s->setString("User_Name", "بازیکن مهمان");
  }
  std::string bytes = readFile(db());
  // An empty read would let the searches below pass without proving anything.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("VisibleKeyName"), std::string::npos);
  EXPECT_EQ(bytes.find("VisibleValueText"), std::string::npos);
  EXPECT_EQ(bytes.find("User_Name"), std::string::npos);
  EXPECT_EQ(bytes.find("بازیکن"), std::string::npos);
}

mode_t modeOf(const fs::path& p) {
  struct stat sb {};
  EXPECT_EQ(::stat(p.c_str(), &sb), 0) << p;
  return sb.st_mode & 0777;
}

TEST_F(Secure, AFirstRunMakesAUserOnlyRandomKey) {
  openSecurePrefs(dir)->setInt("x", 1);
  EXPECT_EQ(fs::file_size(keyFile()), 32u);
  EXPECT_EQ(modeOf(keyFile()), 0600u);
  EXPECT_EQ(modeOf(dir / "keys"), 0700u);
  fs::path other = dir / "other";
  openSecurePrefs(other);
  EXPECT_NE(readFile(keyFile()), readFile(other / "keys" / "secure.key"));
  EXPECT_TRUE(log::lines().empty());
}

TEST_F(Secure, AMissingKeyKeepsAnExistingStoreAsideButReusesAnEmptyOne) {
  openSecurePrefs(dir).reset();  // a store without rows
  fs::remove(keyFile());
  EXPECT_EQ(openSecurePrefs(dir)->size(), 0u);
  EXPECT_TRUE(filesWith(dir, ".nokey-").empty());
  EXPECT_TRUE(log::lines().empty());

  // Now there is a row that only the lost key could open, so the store is moved aside instead of
  // reused.
  openSecurePrefs(dir)->setInt("RZC", 500);
  fs::remove(keyFile());
  {
    auto s = openSecurePrefs(dir);
    EXPECT_EQ(s->getInt("RZC"), 0);
    s->setInt("RZC", 7);
  }
  auto kept = filesWith(dir, "secure.db.nokey-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(countLines("kept the old store as " + kept[0].string()), 1);
  EXPECT_EQ(log::lines().size(), 1u);
  EXPECT_EQ(openSecurePrefs(dir)->getInt("RZC"), 7);  // the next start moves nothing
  EXPECT_EQ(filesWith(dir, ".nokey-").size(), 1u);
}

TEST_F(Secure, AKeyReadableByOthersIsTightened) {
  openSecurePrefs(dir)->setInt("x", 4);
  fs::permissions(keyFile(), fs::perms(0644));
  EXPECT_EQ(openSecurePrefs(dir)->getInt("x"), 4);
  EXPECT_EQ(modeOf(keyFile()), 0600u);
  EXPECT_EQ(countLines("tightened it to user-only"), 1);
  // The mode is already 0600 at this open, so the count stays at 1.
  openSecurePrefs(dir).reset();
  EXPECT_EQ(countLines("tightened"), 1);
}

TEST_F(Secure, AnUnusableKeyIsKeptAsideWithItsStore) {
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
      {"wrong size", [](const fs::path& k) { writeFile(k, std::string(31, 'k')); }},
      {"a folder in its place",
       [](const fs::path& k) {
         fs::remove(k);
         fs::create_directory(k);
       }},
  };
  for (auto& [name, spoil] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(dir);
    log::clear();
    openSecurePrefs(dir)->setInt("x", 4);
    spoil(keyFile());
    {
      auto s = openSecurePrefs(dir);
      EXPECT_EQ(s->getInt("x"), 0);
      s->setInt("x", 5);
    }
    auto keptKey = filesWith(dir, "secure.key.bad-");
    auto keptStore = filesWith(dir, "secure.db.badkey-");
    ASSERT_EQ(keptKey.size(), 1u);
    ASSERT_EQ(keptStore.size(), 1u);
    // Two things were moved, the key and the store, yet the log has one line.
    EXPECT_EQ(log::lines().size(), 1u);
    EXPECT_EQ(countLines(keptKey[0].string()), 1);
    EXPECT_EQ(openSecurePrefs(dir)->getInt("x"), 5);
    // "bad" is part of both tags, "bad-" and "badkey-", so 2 means the last start moved nothing
    // more.
    EXPECT_EQ(filesWith(dir, "bad").size(), 2u);
  }
}

}  // namespace
}  // namespace kb::store::testing
