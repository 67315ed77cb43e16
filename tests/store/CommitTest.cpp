// When values reach the disk: changed keys go out together, once each, within 250 ms of the
// first change, and at once on flush().
#include <chrono>
#include <thread>

#include "StoreTest.h"

namespace kb::store::testing {
namespace {

class Commit : public StoreTest {};

TEST_F(Commit, ManySetsOfAKeyBeforeACommitWriteItOnceInOneTransaction) {
  StoreOptions slow;
  slow.commitAfter = std::chrono::seconds(30);  // only flush() commits here
  int round = 0;
  for (auto open : {openPrefs, openSecurePrefs}) {
    fs::path d = dir / std::to_string(++round);
    {
      auto s = open(d, slow);
      for (int i = 0; i < 1000; ++i) s->setInt("n", i);
      s->setString("m", "x");
      s->flush();
      EXPECT_EQ(s->stats().commits, 1u);
      EXPECT_EQ(s->stats().rowsWritten, 2u);
      s->flush();  // nothing pending: no empty transaction
      EXPECT_EQ(s->stats().commits, 1u);
      s->setInt("n", 1000);
    }
    EXPECT_EQ(open(d, {})->getInt("n", -1), 1000);  // close committed the last set
  }
}

TEST_F(Commit, FlushPutsPendingValuesInTheFileAtOnce) {
  StoreOptions slow;
  slow.commitAfter = std::chrono::seconds(30);
  auto plain = openPrefs(dir, slow);
  auto secure = openSecurePrefs(dir, slow);
  plain->setInt("n", 7);
  secure->setInt("n", 7);
  RawDb rawPlain(dir / "prefs.db"), rawSecure(dir / "secure.db");
  EXPECT_TRUE(rawPlain.rows("SELECT value FROM prefs").empty());
  EXPECT_TRUE(rawSecure.rows("SELECT id FROM secure").empty());
  plain->flush();
  secure->flush();
  EXPECT_EQ(rawPlain.rows("SELECT value FROM prefs").size(), 1u);
  EXPECT_EQ(rawSecure.rows("SELECT id FROM secure").size(), 1u);
}

TEST_F(Commit, ASetReachesTheFileWithin250MsWithoutFlush) {
  auto plain = openPrefs(dir);
  auto secure = openSecurePrefs(dir);
  RawDb rawPlain(dir / "prefs.db"), rawSecure(dir / "secure.db");
  auto t0 = std::chrono::steady_clock::now();
  plain->setInt("n", 1);
  secure->setInt("n", 1);
  bool plainSeen = false, secureSeen = false;
  auto elapsed = std::chrono::milliseconds(0);
  // 250 ms is the promise; the margin is for a loaded test machine, not for the store
  while (!(plainSeen && secureSeen) && elapsed < std::chrono::milliseconds(2000)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    plainSeen = plainSeen || !rawPlain.rows("SELECT value FROM prefs").empty();
    secureSeen = secureSeen || !rawSecure.rows("SELECT id FROM secure").empty();
    elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
  }
  EXPECT_TRUE(plainSeen && secureSeen);
  EXPECT_LT(elapsed.count(), 250 + 150);
  plain->flush();  // the writer has counted the commit a reader may already see (nothing is left to commit)
  EXPECT_EQ(plain->stats().commits, 1u);
}

TEST_F(Commit, OnceFramesAreEndedOnlyWholeFramesAreCommitted) {
  StoreOptions eager;
  eager.commitAfter = std::chrono::milliseconds(1);
  auto s = openPrefs(dir, eager);
  RawDb raw(dir / "prefs.db");
  s->endFrame();
  s->setInt("a", 1);  // a frame that runs long: its first half must not reach the file alone
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_TRUE(raw.rows("SELECT key FROM prefs").empty());
  s->setInt("b", 1);
  s->endFrame();
  for (int i = 0; i < 1000 && s->stats().commits == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(raw.rows("SELECT key FROM prefs").size(), 2u);
  EXPECT_EQ(s->stats().commits, 1u);
  EXPECT_EQ(s->stats().rowsWritten, 2u);
}

TEST_F(Commit, ALongWalIsFoldedBackBesideTheWriter) {
  // one commit of more than a thousand pages asks for a checkpoint; it runs on the store's own
  // checkpointer while later commits go on, and every value reads back after a reopen
  {
    auto s = openSecurePrefs(dir);
    const std::string big(3000, 'x');
    for (int i = 0; i < 400; ++i) s->setString("k" + std::to_string(i), big + std::to_string(i));
    s->flush();
    s->setInt("after", 7);
    s->flush();
    for (int i = 0; i < 200 && s->stats().checkpoints == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(s->stats().checkpoints, 1u);
  }
  auto again = openSecurePrefs(dir);
  EXPECT_EQ(again->getString("k399"), std::string(3000, 'x') + "399");
  EXPECT_EQ(again->getInt("after"), 7);
}

TEST_F(Commit, OneGamePerDataFolder) {
  std::string message;
  auto first = DataDirLock::acquire(dir, &message);
  ASSERT_TRUE(first) << message;
  DataDirLock second;
  EXPECT_FALSE(second.lock(dir, &message));
  EXPECT_EQ(message, "another Khiaban is already running with data folder " + dir.string());
  first.reset();
  EXPECT_TRUE(second.lock(dir, &message));
  EXPECT_TRUE(second.locked());
}

}  // namespace
}  // namespace kb::store::testing
