// The game's two stores commit together: the keys a frame sets in Prefs and in SecurePrefs reach
// their files as one change, a frame a killed game left half applied is finished at the next
// start, and the files an earlier version of the game wrote still open with every value.
#include <sodium.h>

#include <bit>
#include <cmath>

#include "StoreTest.h"
#include "platform/store/Carry.h"
#include "platform/store/SecureFormat.h"

namespace kb::store::testing {
namespace {
using namespace std::string_literals;

class TwoStores : public StoreTest {
 public:
  // A secure entry of key and value put straight into the plain file's carry table, as a game
  // killed between the two files' transactions leaves it.
  void carry(const fs::path& keyFile, std::string_view key, int32_t value) {
    ASSERT_GE(sodium_init(), 0);
    SecretKey k;
    std::string bytes = readFile(keyFile);
    ASSERT_EQ(bytes.size(), SecretKey::kSize);
    std::copy(bytes.begin(), bytes.end(), k.data());
    SecureFormat format(k);
    RawDb raw(dir / "prefs.db");
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw.get(), kCarryInsertSql, -1, &st, nullptr), SQLITE_OK);
    Entry e;
    e.bits = static_cast<uint32_t>(value);
    ASSERT_TRUE(format.bind(st, key, e));
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
  }
  std::size_t carried() { return RawDb(dir / "prefs.db").rows("SELECT id FROM carry").size(); }
};

TEST_F(TwoStores, AFrameSetInBothStoresIsOneChangeOfBothFiles) {
  StoreOptions slow;
  slow.commitAfter = std::chrono::seconds(30);  // only flush() commits here
  Stores s = openStores(dir, slow);
  RawDb plain(dir / "prefs.db"), secure(dir / "secure.db");
  s.prefs->endFrame();
  s.secure->setInt("RZC", 7350);  // a sticker bought: coins from one store, the list in the other
  s.prefs->setString("StickersNasim", "3");
  s.prefs->endFrame();
  EXPECT_TRUE(plain.rows("SELECT key FROM prefs").empty());
  EXPECT_TRUE(secure.rows("SELECT id FROM secure").empty());
  s.prefs->flush();  // one store's flush commits the frame of both
  EXPECT_EQ(plain.rows("SELECT key FROM prefs").size(), 1u);
  EXPECT_EQ(secure.rows("SELECT id FROM secure").size(), 1u);
  EXPECT_TRUE(plain.rows("SELECT id FROM carry").empty()) << "the carried copy outlived the frame";
  // a frame of one store leaves the other file alone
  s.secure->setInt("RZG", 4);
  s.secure->endFrame();
  s.secure->flush();
  EXPECT_EQ(s.prefs->stats().commits, 1u);
  EXPECT_EQ(s.secure->stats().commits, 2u);
  s.prefs.reset();  // the plain store closes first, as the game's does; the secure one goes on alone
  s.secure->setInt("RZG", 5);
  s.secure->flush();
  s.secure.reset();
  Stores again = openStores(dir);
  EXPECT_EQ(again.secure->getInt("RZC"), 7350);
  EXPECT_EQ(again.secure->getInt("RZG"), 5);
  EXPECT_EQ(again.prefs->getString("StickersNasim"), "3");
}

TEST_F(TwoStores, AFrameLeftInTheCarryTableIsFinishedAtTheNextStart) {
  struct Case {
    const char* name;
    bool sameKey;       // carried with this install's key
    int32_t expected;   // RZC after the start
  };
  const std::vector<Case> cases = {
      {"carried by this install", true, 7350},
      {"carried under an install key since replaced", false, 7500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    openStores(dir).secure->setInt("RZC", 7500);
    fs::path keyFile = dir / "keys" / "secure.key";
    if (c.sameKey) {
      carry(keyFile, "RZC", 7350);
    } else {
      fs::path other = dir / "other.key";
      writeFile(other, std::string(SecretKey::kSize, 'k'));
      carry(other, "RZC", 1);
    }
    log::clear();
    for (auto open : {+[](const fs::path& d) { return openStores(d).secure; },
                      +[](const fs::path& d) { return openSecurePrefs(d); }}) {
      EXPECT_EQ(open(dir)->getInt("RZC"), c.expected);
      EXPECT_EQ(carried(), 0u);
    }
    EXPECT_TRUE(log::lines().empty()) << log::lines().front();
  }
}

TEST_F(TwoStores, FilesOfTheEarlierLayoutOpenWithEveryValue) {
  // written by the game before the stores committed together: two files, one table each
  const fs::path fixture = fs::path(KB_STORE_FIXTURES) / "two-files";
  fs::copy(fixture, dir, fs::copy_options::recursive);
  fs::permissions(dir / "keys" / "secure.key", fs::perms(0600));
  fs::permissions(dir / "keys", fs::perms(0700));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Stores s = openStores(dir);
    for (KeyValueStore* st : {s.prefs.get(), s.secure.get()}) {
      EXPECT_EQ(st->getInt("RZC"), run == 0 ? 12345 : 12346);
      EXPECT_EQ(st->getInt("min"), INT32_MIN);
      EXPECT_EQ(st->getFloat("CameraHeight"), 2.5f);
      EXPECT_EQ(std::bit_cast<uint32_t>(st->getFloat("nan")), 0x7fc01234u);
      EXPECT_TRUE(std::signbit(st->getFloat("negzero")));
      EXPECT_EQ(st->getString("User_Name"), "\xd8\xb9\xd9\x84\xdb\x8c");
      EXPECT_EQ(st->getString("nul\0key"s), "a\0b"s);
      EXPECT_TRUE(st->hasKey("empty"));
      st->setInt("RZC", 12346);
      st->endFrame();
    }
    EXPECT_EQ(s.prefs->getString("StickersCar1"), "1,2,3");
    EXPECT_EQ(s.secure->getInt("Car1"), 1);
    EXPECT_EQ(s.prefs->size(), 9u);
    EXPECT_EQ(s.secure->size(), 9u);
  }
  EXPECT_TRUE(filesWith(dir, ".corrupt-").empty());
  EXPECT_EQ(countLines(""), 0);
}

}  // namespace
}  // namespace kb::store::testing
