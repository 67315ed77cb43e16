#pragma once
// The game's two persistent typed key-value stores: Prefs (plain) and SecurePrefs (values
// encrypted and authenticated, key names hidden). Each is one SQLite file in the data folder:
//
//   DIR/prefs.db          Prefs, table prefs(key, type, value), and carry(id, entry) (see Carry.h)
//   DIR/secure.db         SecurePrefs, table secure(id, entry)
//   DIR/keys/secure.key   the install key of SecurePrefs (32 random bytes, mode 0600, folder 0700)
//   DIR/khiaban.lock      the lock file of DataDirLock
//   DIR/NAME.corrupt-YYYYMMDDTHHMMSS[-N]   a damaged store kept aside (with its -wal/-shm/-journal)
//
// Reads come from memory (a hash map loaded at open); every set is visible at once. A writer
// thread commits the changed keys in one transaction within 250 ms of the first uncommitted set
// (whole frames once endFrame() is called), and at once on flush(). The frame thread never
// touches the disk. The two stores of a game (openStores) share one writer: the sets of a frame
// in both reach the files as one commit, so a purchase that takes coins from one store and puts
// the item in the other is never found half done.
// Safe to call from any thread.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kb::store {

class RowFormat;

struct StoreStats {
  uint64_t commits = 0;         // transactions committed
  uint64_t rowsWritten = 0;     // rows written by those commits (a key set many times between commits counts once)
  uint64_t bytesWritten = 0;    // bytes of WAL frames and checkpointed pages written to disk
  uint64_t failedCommits = 0;   // commits refused by the disk (disk full, I/O error); retried later
  uint64_t checkpoints = 0;     // WAL checkpoints run (by the store's checkpointer thread, beside the writer)
};

struct StoreOptions {
  std::chrono::milliseconds commitAfter{150};  // the writer commits this long after the oldest uncommitted set (100 ms left for a busy disk to finish within 250 ms)
  int maxPages = 0;                            // > 0 caps the database size in pages: the disk refuses more (tests of a full disk)
};

class KeyValueStore {
 public:
  // commitsWith: an open store whose writer this one joins, so their frames commit as one; the
  // first store of a writer whose format has a carry table carries the frames of both
  KeyValueStore(std::unique_ptr<RowFormat> format, const std::filesystem::path& file, const StoreOptions& options,
                KeyValueStore* commitsWith = nullptr);
  virtual ~KeyValueStore();  // close()
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // [SECTION] values: a read with another type than the stored one reads as missing
  int32_t getInt(std::string_view key, int32_t def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;  // bit-exact (NaN payloads, -0.0, denormals)
  std::string getString(std::string_view key, std::string_view def = {}) const;
  bool hasKey(std::string_view key) const;  // stored with any type
  void setInt(std::string_view key, int32_t v);
  void setFloat(std::string_view key, float v);
  void setString(std::string_view key, std::string_view v);  // any bytes, NULs included
  std::size_t size() const;                                  // number of keys

  // [SECTION] watching the keys
  // A watch sees the key of every get, hasKey and set before the store looks it up; it runs on the
  // caller's thread with no lock of the store held, so it may use the store itself. A watch may
  // throw to refuse the call: the value is then neither read nor written. Tools and tests use it
  // to learn which keys a program touches.
  enum class KeyUse { Read, Write };
  using KeyWatch = std::function<void(std::string_view key, KeyUse use)>;
  void watchKeys(KeyWatch watch);  // replaces the previous watch; an empty one removes it

  // [SECTION] persistence
  // The engine calls this at the end of every frame: the sets of one frame then reach the files
  // in one commit (a pair of keys set together is never found half written), in this store and
  // in the one sharing its writer. Until the first call (tools, tests) every set is a unit of its own.
  void endFrame();
  void flush();  // commit everything pending now (both stores of a writer) and wait until it is on disk (pause, quit, scene change)
  void close();  // flush and close; later sets stay in memory only
  bool persistent() const;  // false when the store works from memory only (its file could not be created)
  const std::filesystem::path& file() const;
  StoreStats stats() const;

 private:
  struct Impl;
  struct Writer;
  std::unique_ptr<Impl> impl_;
};

// The game's two stores, committing together.
struct Stores {
  std::unique_ptr<KeyValueStore> prefs;
  std::unique_ptr<KeyValueStore> secure;
};
Stores openStores(const std::filesystem::path& dataDir, const StoreOptions& options = {});
// One store on its own (tools, tests): its frames are its own.
std::unique_ptr<KeyValueStore> openPrefs(const std::filesystem::path& dataDir, const StoreOptions& options = {});
std::unique_ptr<KeyValueStore> openSecurePrefs(const std::filesystem::path& dataDir, const StoreOptions& options = {});
std::filesystem::path defaultDataDir();  // $XDG_DATA_HOME/khiaban, else $HOME/.local/share/khiaban

// One game per data folder: an exclusive advisory lock on DIR/khiaban.lock, held while the object lives.
class DataDirLock {
 public:
  DataDirLock() = default;
  ~DataDirLock();  // releases the lock
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // false and *message ("another Khiaban is already running with data folder DIR") when another game holds it
  bool lock(const std::filesystem::path& dataDir, std::string* message);
  bool locked() const { return fd_ >= 0; }
  // nullptr and *message when the folder is taken or cannot be locked
  static std::unique_ptr<DataDirLock> acquire(const std::filesystem::path& dataDir, std::string* message);

 private:
  int fd_ = -1;
};

}  // namespace kb::store
