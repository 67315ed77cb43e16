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
  bool dirty = false;
};

using Clock = std::chrono::steady_clock;
// The WAL is folded back into the database once it holds this many frames (about 2 MB).
constexpr int kCheckpointFrames = 500;
}  // namespace

// [SECTION] state shared by the game's threads and the writer thread
struct KeyValueStore::Impl {
  std::unique_ptr<RowFormat> format;
  std::filesystem::path file;
  StoreOptions options;

  mutable std::mutex mutex;
  std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>> map;
  std::vector<const std::string*> dirty;  // keys of the map (nodes never move, keys are never erased)
  Clock::time_point firstDirty{};
  uint64_t flushWanted = 0;  // flush requests made
  uint64_t flushDone = 0;    // flush requests answered by the writer
  bool stopping = false;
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

  void markDirty(Slot& s, const std::string* key) {
    if (s.dirty) return;
    s.dirty = true;
    if (dirty.empty()) {
      firstDirty = Clock::now();
      wake.notify_one();
    }
    dirty.push_back(key);
  }

  template <class Fill>
  void set(std::string_view key, Fill fill) {
    std::lock_guard lock(mutex);
    auto it = map.find(key);
    if (it == map.end()) it = map.emplace(std::string(key), Slot{}).first;
    fill(it->second.value);
    if (db) {
      markDirty(it->second, &it->first);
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
  bool commit(const std::vector<std::pair<std::string, Entry>>& rows, bool durable);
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

bool KeyValueStore::Impl::commit(const std::vector<std::pair<std::string, Entry>>& rows, bool durable) {
  // flush() is the moment the game may lose power next (pause, quit): that commit waits for the
  // disk itself, not only for the page cache.
  if (durable) sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (std::size_t i = 0; ok && i < rows.size(); ++i) {
    ok = format->bind(upsert, rows[i].first, rows[i].second) && sqlite3_step(upsert) == SQLITE_DONE;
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
  if (walFrames >= kCheckpointFrames) checkpoint(SQLITE_CHECKPOINT_PASSIVE);
  return true;
}

void KeyValueStore::Impl::writerLoop() {
  std::unique_lock lock(mutex);
  for (;;) {
    bool flushing = flushWanted > flushDone || stopping;
    if (!flushing) {
      if (dirty.empty()) {
        wake.wait(lock);
        continue;
      }
      auto due = firstDirty + options.commitAfter;
      if (Clock::now() < due) {
        wake.wait_until(lock, due);
        continue;
      }
    }
    uint64_t answering = flushWanted;
    std::vector<std::pair<std::string, Entry>> rows;
    rows.reserve(dirty.size());
    for (const std::string* k : dirty) {
      Slot& s = map.find(*k)->second;
      s.dirty = false;
      rows.emplace_back(*k, s.value);
    }
    dirty.clear();
    lock.unlock();
    bool ok = rows.empty() || commit(rows, flushing);
    lock.lock();
    if (!ok) {
      // the keys stay dirty with their newest values; the next try comes one commit delay later
      for (auto& r : rows) {
        auto it = map.find(r.first);
        markDirty(it->second, &it->first);
      }
      firstDirty = Clock::now();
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
  if (opened.rowsNeedWriting)
    for (auto& [k, slot] : s.map) s.markDirty(slot, &k);
  s.writer = std::thread([&s] { s.writerLoop(); });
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

// [SECTION] values
int32_t KeyValueStore::getInt(std::string_view key, int32_t def) const {
  std::lock_guard lock(impl_->mutex);
  const Entry* e = impl_->find(key, ValueType::Int);
  return e ? static_cast<int32_t>(e->bits) : def;
}

float KeyValueStore::getFloat(std::string_view key, float def) const {
  std::lock_guard lock(impl_->mutex);
  const Entry* e = impl_->find(key, ValueType::Float);
  return e ? std::bit_cast<float>(e->bits) : def;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view def) const {
  std::lock_guard lock(impl_->mutex);
  const Entry* e = impl_->find(key, ValueType::String);
  return e ? e->text : std::string(def);
}

bool KeyValueStore::hasKey(std::string_view key) const {
  std::lock_guard lock(impl_->mutex);
  if (impl_->map.find(key) != impl_->map.end()) return true;
  impl_->format->missingRead(key);
  return false;
}

void KeyValueStore::setInt(std::string_view key, int32_t v) {
  impl_->set(key, [v](Entry& e) {
    e.type = ValueType::Int;
    e.bits = static_cast<uint32_t>(v);
    e.text.clear();
  });
}

void KeyValueStore::setFloat(std::string_view key, float v) {
  impl_->set(key, [v](Entry& e) {
    e.type = ValueType::Float;
    e.bits = std::bit_cast<uint32_t>(v);
    e.text.clear();
  });
}

void KeyValueStore::setString(std::string_view key, std::string_view v) {
  impl_->set(key, [v](Entry& e) {
    e.type = ValueType::String;
    e.bits = 0;
    e.text.assign(v.data(), v.size());
  });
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
