// Whatever is found in place of a store file, the game starts: damaged files are kept aside
// (never deleted) with one log line, and the store goes on with what is still intact.
#include <sys/stat.h>

#include <functional>

#include "StoreTest.h"

namespace kb::store::testing {
namespace {

using Opener = std::function<std::unique_ptr<KeyValueStore>(const fs::path&)>;
// file is the name the store uses inside the folder that open gets, so a damage case changes the
// very file the next open will read.
struct Kind {
  const char* name;
  const char* file;
  Opener open;
};
const std::vector<Kind> kKinds = {
    {"Prefs", "prefs.db", [](const fs::path& d) { return openPrefs(d); }},
    {"SecurePrefs", "secure.db", [](const fs::path& d) { return openSecurePrefs(d); }},
};

// The values alone take 200 * 100 = 20000 bytes, so once written the file reaches past byte 16384,
// where the bad page case ends.
constexpr int kRows = 200;  // enough for a few dozen pages

// Leaves 201 keys, x and row0 to row199, and closes the store on return, so the damage is done
// while no store has the file open.
void writeSample(const Kind& k, const fs::path& dir) {
  auto s = k.open(dir);
  s->setInt("x", 1);
  for (int i = 0; i < kRows; ++i) s->setString("row" + std::to_string(i), std::string(100, char('a' + i % 26)));
}

// Opening for both in and out keeps the rest of the file; out alone would empty it first.
void overwrite(const fs::path& p, std::size_t at, const std::string& bytes) {
  std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(static_cast<std::streamoff>(at));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
std::string noise(std::size_t n) {
  std::mt19937 rng(7);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

struct Damage {
  const char* name;
  std::function<void(const fs::path& file)> apply;
  const char* keptTag;  // the kept copy's name contains this
  bool intact;          // every row still reads afterwards
};

class DamagedFile : public StoreTest {};

TEST_F(DamagedFile, IsKeptAsideAndTheStoreStartsWithWhatIsIntact) {
  const std::vector<Damage> cases = {
      {"bad header", [](const fs::path& f) { overwrite(f, 0, "Not a database!"); }, ".corrupt-", false},
      {"bad page", [](const fs::path& f) { overwrite(f, 4096 * 3, noise(4096)); }, ".corrupt-", false},
      {"random bytes", [](const fs::path& f) { writeFile(f, noise(20000)); }, ".corrupt-", false},
      {"stray rollback journal", [](const fs::path& f) { writeFile(f.string() + "-journal", noise(3000)); },
       "-journal.stray-", true},
      {"stray WAL", [](const fs::path& f) { writeFile(f.string() + "-wal", noise(5000)); }, "-wal.stray-", true},
      {"a folder in its place",
       [](const fs::path& f) {
         // The file has to go first, since no folder can be made over it; the inner folder keeps
         // the new one from being empty.
         fs::remove(f);
         fs::create_directories(f / "inside");
       },
       ".corrupt-", false},
      {"a read-only file", [](const fs::path& f) { fs::permissions(f, fs::perms(0444)); }, ".corrupt-", true},
      {"tables of another program",
       [](const fs::path& f) {
         fs::remove(f);
         RawDb(f, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).exec("CREATE TABLE other(a); INSERT INTO other VALUES(1)");
       },
       ".corrupt-", false},
  };
  for (const Kind& k : kKinds) {
    for (const Damage& c : cases) {
      SCOPED_TRACE(std::string(k.name) + ": " + c.name);
      // A copy kept by the previous case would break the count of exactly one below.
      fs::remove_all(dir);
      writeSample(k, dir);
      fs::path file = dir / k.file;
      c.apply(file);
      log::clear();
      std::size_t readable = 0;
      {
        auto s = k.open(dir);
        EXPECT_TRUE(s->persistent());
        // Taken before "after" is set, so the next start must show one more: in an intact case 201
        // here becomes 202 there.
        readable = s->size();
        // Where the damage reaches the data, no number of rescued rows is demanded, only that the
        // store opens on disk and takes new values.
        if (c.intact) {
          EXPECT_EQ(s->getInt("x"), 1);
          EXPECT_EQ(readable, kRows + 1u);
        }
        s->setInt("after", 2);
      }
      auto kept = filesWith(dir, c.keptTag);
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(countLines(kept[0].string()), 1);
      EXPECT_EQ(countLines("kept"), 1);
      // the next start moves nothing and still has what was rescued and what was set since
      log::clear();
      auto s = k.open(dir);
      EXPECT_EQ(filesWith(dir, c.keptTag).size(), 1u);
      EXPECT_TRUE(log::lines().empty()) << log::lines().front();
      EXPECT_EQ(s->getInt("after"), 2);
      EXPECT_EQ(s->size(), readable + 1);
    }
  }
}

TEST_F(DamagedFile, AnEmptyFileIsAFreshStore) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    writeFile(dir / k.file, "");
    // The temporary store closes at the end of the statement, so the next line reads from disk.
    k.open(dir)->setInt("x", 3);
    EXPECT_EQ(k.open(dir)->getInt("x"), 3);
  }
  EXPECT_TRUE(filesWith(dir, ".corrupt-").empty());
  EXPECT_TRUE(log::lines().empty());
}

TEST_F(DamagedFile, WithoutAWritableFolderTheStoresWorkFromMemory) {
  // A regular file as a parent stops the folder from being created even for root, which permission
  // bits would not.
  writeFile(dir / "file", "a file where a folder should be");
  fs::path unusable = dir / "file" / "khiaban";
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    log::clear();
    auto s = k.open(unusable);
    EXPECT_FALSE(s->persistent());
    s->setString("k", "v");
    s->flush();
    EXPECT_EQ(s->getString("k"), "v");
    EXPECT_EQ(countLines("memory only"), 1);
  }
  std::string message;
  EXPECT_FALSE(DataDirLock::acquire(unusable, &message));
  EXPECT_NE(message.find("cannot lock the data folder"), std::string::npos) << message;
}

TEST_F(DamagedFile, AFullDiskKeepsValuesInMemoryAndWritesThemOnceThereIsRoom) {
  {
    StoreOptions small;
    small.maxPages = 16;  // 64 KB
    auto s = openPrefs(dir, small);
    s->setInt("before", 1);
    s->flush();
    // 200000 bytes need about 49 pages of 4096, more than the 16 allowed, so this commit fails and
    // the value lives on in memory.
    s->setString("big", std::string(200000, 'b'));
    s->flush();
    EXPECT_EQ(s->getString("big").size(), 200000u);
    s->setInt("small", 5);
    s->flush();
    // The flush after "small" fails as well because "big" is still waiting; the repeated failures
    // give one log line.
    EXPECT_GE(s->stats().failedCommits, 2u);
    EXPECT_EQ(countLines("cannot write"), 1);
    s->setString("big", "fits now");  // room again: the still-dirty keys go out with it
    s->flush();
    EXPECT_EQ(countLines("accepts writes again"), 1);
  }
  auto s = openPrefs(dir);
  EXPECT_EQ(s->getInt("before"), 1);
  EXPECT_EQ(s->getString("big"), "fits now");
  EXPECT_EQ(s->getInt("small"), 5);
}

}  // namespace
}  // namespace kb::store::testing
