#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>

#include <atomic>
#include <bit>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/KeepAside.h"
#include "platform/store/RowFormat.h"
#include "platform/store/StoreFile.h"

namespace kb::store {

namespace {
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Slot {
  Entry value;
  bool open = false;     // set during the frame that is still running
  int readyIndex = -1;   // its place in Impl::ready, or -1
};

using Clock = std::chrono::steady_clock;
// The WAL is folded back into the database once it holds this many frames (about 1 MB).
constexpr int kCheckpointFrames = 1000;
}  // namespace

// [SECTION] state shared by the game's threads and the writer thread
//
// A set changes the map and puts the key on the open list. Closing the open list (endFrame, or
// the writer itself for a store nobody ends frames on) copies those values into ready: the
// writer commits ready as one transaction, so keys set together in one frame reach the file
// together or not at all.
struct KeyValueStore::Impl {
  using Node = std::pair<const std::string, Slot>;  // nodes of the map never move, keys are never erased
  using Batch = std::vector<std::pair<Node*, Entry>>;

  std::unique_ptr<RowFormat> format;
  std::filesystem::path file;
  StoreOptions options;

  mutable std::mutex mutex;
  std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>> map;
  std::vector<Node*> open;     // keys set since the last close
  Clock::time_point openSince{};
  Batch ready;                 // closed values waiting for the writer, one per key
  Clock::time_point readySince{};  // the oldest set among them: the commit is due commitAfter later
  bool framed = false;         // endFrame() was called: only whole frames are committed
  uint64_t flushWanted = 0;    // flush requests made
  uint64_t flushDone = 0;      // flush requests answered by the writer
  bool stopping = false;

  std::atomic<bool> watched{false};  // a watch is set: the fast path skips watchMutex
  std::mutex watchMutex;
  std::shared_ptr<const KeyWatch> watch;
  void notify(std::string_view key, KeyUse use) {
    if (!watched.load(std::memory_order_acquire)) return;
    std::shared_ptr<const KeyWatch> w;
    {
      std::lock_guard lock(watchMutex);
      w = watch;
    }
    if (w) (*w)(key, use);
  }
  bool closed = false;
  bool loggedClosedSet = false;
  std::condition_variable wake;     // the writer waits here
  std::condition_variable flushed;  // flush() waits here

  // writer thread only
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  bool failing = false;
  int walFrames = 0;  // frames in the WAL after the last commit (from the WAL hook)
  int pageSize = 4096;
  std::thread writer;

  std::atomic<uint64_t> commits{0}, rowsWritten{0}, bytesWritten{0}, failedCommits{0}, checkpoints{0};

  // checkpointer thread: folds the WAL back into the database on a connection of its own, so a
  // checkpoint waiting for a busy disk never holds up the next commit (both stores of a game
  // reach their checkpoint at about the same time)
  std::thread checkpointer;
  std::mutex checkpointMutex;
  std::condition_variable checkpointWake;
  bool checkpointWanted = false;
  bool checkpointStopping = false;
  void requestCheckpoint() {
    {
      std::lock_guard lock(checkpointMutex);
      checkpointWanted = true;
    }
    checkpointWake.notify_one();
  }
  void checkpointerLoop();
  void stopCheckpointer() {
    {
      std::lock_guard lock(checkpointMutex);
      checkpointStopping = true;
    }
    checkpointWake.notify_one();
    if (checkpointer.joinable()) checkpointer.join();
  }

  void markOpen(Node& n) {
    if (n.second.open) return;
    n.second.open = true;
    if (open.empty()) {
      openSince = Clock::now();
      if (!framed && ready.empty()) wake.notify_one();  // the writer starts counting the commit delay
    }
    open.push_back(&n);
  }

  void addReady(Node* n, const Entry& e) {
    Slot& s = n->second;
    if (s.readyIndex >= 0) {
      ready[static_cast<std::size_t>(s.readyIndex)].second = e;
    } else {
      s.readyIndex = static_cast<int>(ready.size());
      ready.emplace_back(n, e);
    }
  }

  // The values set since the last close become one unit for the writer.
  void closeOpen() {
    if (open.empty()) return;
    if (ready.empty()) {
      readySince = openSince;
      wake.notify_one();
    }
    for (Node* n : open) {
      n->second.open = false;
      addReady(n, n->second.value);
    }
    open.clear();
  }

  template <class Fill>
  void set(std::string_view key, Fill fill) {
    std::lock_guard lock(mutex);
    auto it = map.find(key);
    if (it == map.end()) it = map.emplace(std::string(key), Slot{}).first;
    fill(it->second.value);
    if (db) {
      markOpen(*it);
    } else if (closed && !loggedClosedSet) {
      loggedClosedSet = true;
      log::line(std::string(format->label()) + ": set after the store was closed; kept in memory only");
    }
  }

  const Entry* find(std::string_view key, ValueType type) const {
    auto it = map.find(key);
    if (it == map.end()) {
      format->missingRead(key);
      return nullptr;
    }
    return it->second.value.type == type ? &it->second.value : nullptr;
  }

  static int walHook(void* arg, sqlite3*, const char*, int frames);
  void writerLoop();
  bool commit(const Batch& rows, bool durable);
  void checkpoint(int mode);
};

// [SECTION] writer thread
int KeyValueStore::Impl::walHook(void* arg, sqlite3*, const char*, int frames) {
  auto* impl = static_cast<Impl*>(arg);
  int added = frames >= impl->walFrames ? frames - impl->walFrames : frames;  // a smaller count: the WAL restarted
  impl->bytesWritten += static_cast<uint64_t>(added) * static_cast<uint64_t>(impl->pageSize + 24);
  impl->walFrames = frames;
  return SQLITE_OK;
}

void KeyValueStore::Impl::checkpoint(int mode) {
  int logFrames = 0, copied = 0;
  if (sqlite3_wal_checkpoint_v2(db, nullptr, mode, &logFrames, &copied) == SQLITE_OK) {
    ++checkpoints;
    bytesWritten += static_cast<uint64_t>(copied > 0 ? copied : 0) * static_cast<uint64_t>(pageSize);
  }
}

bool KeyValueStore::Impl::commit(const Batch& rows, bool durable) {
  // flush() is the moment the game may lose power next (pause, quit): that commit waits for the
  // disk itself, not only for the page cache.
  if (durable) sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (std::size_t i = 0; ok && i < rows.size(); ++i) {
    ok = format->bind(upsert, rows[i].first->first, rows[i].second) && sqlite3_step(upsert) == SQLITE_DONE;
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
  }
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  std::string why = ok ? "" : sqlite3_errmsg(db);
  if (!ok && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  if (durable) sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (!ok) {
    ++failedCommits;
    if (!failing)
      log::line(std::string(format->label()) + ": cannot write " + file.string() + " (" + why +
                "); values stay in memory and are written when the disk accepts them again");
    failing = true;
    return false;
  }
  if (failing) log::line(std::string(format->label()) + ": " + file.string() + " accepts writes again");
  failing = false;
  ++commits;
  rowsWritten += rows.size();
  if (walFrames >= kCheckpointFrames) requestCheckpoint();
  return true;
}

void KeyValueStore::Impl::checkpointerLoop() {
  sqlite3* own = nullptr;
  for (;;) {
    std::unique_lock lock(checkpointMutex);
    checkpointWake.wait(lock, [&] { return checkpointWanted || checkpointStopping; });
    if (checkpointStopping) break;
    checkpointWanted = false;
    lock.unlock();
    if (!own && sqlite3_open_v2(file.c_str(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      sqlite3_close(own);  // tried again at the next request
      own = nullptr;
      continue;
    }
    int logFrames = 0, copied = 0;
    if (sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) == SQLITE_OK) {
      ++checkpoints;
      bytesWritten += static_cast<uint64_t>(copied > 0 ? copied : 0) * static_cast<uint64_t>(pageSize);
    }
  }
  if (own) sqlite3_close(own);
}

void KeyValueStore::Impl::writerLoop() {
  std::unique_lock lock(mutex);
  for (;;) {
    bool flushing = flushWanted > flushDone || stopping;
    if (flushing || !framed) closeOpen();  // flush and close come between frames
    if (!flushing) {
      if (ready.empty()) {  // (unframed, the open list was just closed into ready)
        wake.wait(lock);
        continue;
      }
      auto due = readySince + options.commitAfter;
      if (Clock::now() < due) {
        wake.wait_until(lock, due);
        continue;
      }
    }
    uint64_t answering = flushWanted;
    Batch batch;
    batch.swap(ready);
    for (auto& r : batch) r.first->second.readyIndex = -1;
    lock.unlock();
    bool ok = batch.empty() || commit(batch, flushing);
    lock.lock();
    if (!ok) {
      // back into ready unless newer values came meanwhile; the next try is one commit delay later
      for (auto& r : batch)
        if (r.first->second.readyIndex < 0) addReady(r.first, r.second);
      readySince = Clock::now();
    }
    flushDone = answering;
    flushed.notify_all();
    if (stopping) return;
  }
}

// [SECTION] construction and teardown
KeyValueStore::KeyValueStore(std::unique_ptr<RowFormat> format, const std::filesystem::path& file,
                             const StoreOptions& options)
    : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.format = std::move(format);
  s.file = file;
  s.options = options;
  if (file.empty()) return;  // memory only: the caller could not prepare what the file needs
  OpenedFile opened = openStoreFile(file, *s.format, options.maxPages);
  s.format->reportLoad();
  for (StoredRow& r : opened.rows) s.map.insert_or_assign(std::move(r.key), Slot{std::move(r.value), false});
  s.db = opened.db;
  if (!s.db) return;
  if (sqlite3_prepare_v3(s.db, s.format->upsertSql(), -1, SQLITE_PREPARE_PERSISTENT, &s.upsert, nullptr) != SQLITE_OK) {
    log::line(std::string(s.format->label()) + ": cannot prepare writes (" + sqlite3_errmsg(s.db) +
              "); values are kept in memory only");
    sqlite3_close(s.db);
    s.db = nullptr;
    return;
  }
  sqlite3_stmt* ps = nullptr;
  if (sqlite3_prepare_v2(s.db, "PRAGMA page_size", -1, &ps, nullptr) == SQLITE_OK && sqlite3_step(ps) == SQLITE_ROW)
    s.pageSize = sqlite3_column_int(ps, 0);
  sqlite3_finalize(ps);
  sqlite3_wal_hook(s.db, Impl::walHook, &s);
  if (opened.rowsNeedWriting) {
    for (auto& node : s.map) s.markOpen(node);
    s.closeOpen();
  }
  s.writer = std::thread([&s] { s.writerLoop(); });
  s.checkpointer = std::thread([&s] { s.checkpointerLoop(); });
}

KeyValueStore::~KeyValueStore() { close(); }

void KeyValueStore::close() {
  Impl& s = *impl_;
  {
    std::lock_guard lock(s.mutex);
    if (s.closed) return;
    s.closed = true;
    s.stopping = true;
    s.wake.notify_one();
  }
  if (s.writer.joinable()) s.writer.join();
  s.stopCheckpointer();
  if (!s.db) return;
  std::lock_guard lock(s.mutex);
  // fold the WAL back and empty it so the file stands alone between runs
  s.checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
  sqlite3_finalize(s.upsert);
  s.upsert = nullptr;
  sqlite3_close(s.db);
  s.db = nullptr;
}

void KeyValueStore::flush() {
  Impl& s = *impl_;
  std::unique_lock lock(s.mutex);
  if (!s.db || s.stopping) return;
  uint64_t ticket = ++s.flushWanted;
  s.wake.notify_one();
  s.flushed.wait(lock, [&] { return s.flushDone >= ticket || s.stopping; });
}

void KeyValueStore::endFrame() {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->db) return;
  impl_->framed = true;
  impl_->closeOpen();
}

// [SECTION] values
int32_t KeyValueStore::getInt(std::string_view key, int32_t def) const {
  impl_->notify(key, KeyUse::Read);
  std::lock_guard lock(impl_->mutex);
  const Entry* e = impl_->find(key, ValueType::Int);
  return e ? static_cast<int32_t>(e->bits) : def;
}

float KeyValueStore::getFloat(std::string_view key, float def) const {
  impl_->notify(key, KeyUse::Read);
  std::lock_guard lock(impl_->mutex);
  const Entry* e = impl_->find(key, ValueType::Float);
  return e ? std::bit_cast<float>(e->bits) : def;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view def) const {
  impl_->notify(key, KeyUse::Read);
  std::lock_guard lock(impl_->mutex);
  const Entry* e = impl_->find(key, ValueType::String);
  return e ? e->text : std::string(def);
}

bool KeyValueStore::hasKey(std::string_view key) const {
  impl_->notify(key, KeyUse::Read);
  std::lock_guard lock(impl_->mutex);
  if (impl_->map.find(key) != impl_->map.end()) return true;
  impl_->format->missingRead(key);
  return false;
}

void KeyValueStore::setInt(std::string_view key, int32_t v) {
  impl_->notify(key, KeyUse::Write);
  impl_->set(key, [v](Entry& e) {
    e.type = ValueType::Int;
    e.bits = static_cast<uint32_t>(v);
    e.text.clear();
  });
}

void KeyValueStore::setFloat(std::string_view key, float v) {
  impl_->notify(key, KeyUse::Write);
  impl_->set(key, [v](Entry& e) {
    e.type = ValueType::Float;
    e.bits = std::bit_cast<uint32_t>(v);
    e.text.clear();
  });
}

void KeyValueStore::setString(std::string_view key, std::string_view v) {
  impl_->notify(key, KeyUse::Write);
  impl_->set(key, [v](Entry& e) {
    e.type = ValueType::String;
    e.bits = 0;
    e.text.assign(v.data(), v.size());
  });
}

void KeyValueStore::watchKeys(KeyWatch watch) {
  std::lock_guard lock(impl_->watchMutex);
  impl_->watch = watch ? std::make_shared<const KeyWatch>(std::move(watch)) : nullptr;
  impl_->watched.store(impl_->watch != nullptr, std::memory_order_release);
}

std::size_t KeyValueStore::size() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->map.size();
}

bool KeyValueStore::persistent() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->db != nullptr;
}

const std::filesystem::path& KeyValueStore::file() const { return impl_->file; }

StoreStats KeyValueStore::stats() const {
  const Impl& s = *impl_;
  return {s.commits.load(), s.rowsWritten.load(), s.bytesWritten.load(), s.failedCommits.load(),
          s.checkpoints.load()};
}

}  // namespace kb::store
