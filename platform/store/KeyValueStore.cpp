#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/Carry.h"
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
// The longest a set waits for its file: what a killed game may lose.
constexpr std::chrono::milliseconds kPromise{250};
}  // namespace

// [SECTION] state shared by the game's threads and the writer thread
//
// A set changes the map and puts the key on the open list. Closing the open lists (endFrame, or
// the writer itself for stores nobody ends frames on) copies those values into ready: the writer
// commits ready as one unit, so keys set together in one frame reach the files together or not
// at all. The stores opened together by openStores share one writer and one lock; a frame that
// changed both is committed by one transaction of the plain file that carries the secure rows as
// well (see Carry.h).
struct KeyValueStore::Writer {
  std::mutex mutex;                  // guards the maps, lists and flags of every member store
  std::condition_variable_any wake;  // the writer waits here
  std::condition_variable flushed;   // flush() and close() wait here
  std::vector<Impl*> stores;         // the open files it commits; the carrying one first
  Clock::time_point openSince{};     // the first set on the open lists
  Clock::time_point readySince{};    // the oldest set in ready: the commit is due delay() later
  bool framed = false;               // endFrame() was called: only whole frames are committed
  uint64_t flushWanted = 0;          // flush requests made
  uint64_t flushDone = 0;            // flush requests answered
  bool busy = false;                 // a commit is under way (without the lock)
  bool stopping = false;             // the last store left
  std::thread thread;

  // The lock as the game's threads take it. A thread that reads the stores in a tight loop (the
  // headless game runs frames back to back) otherwise keeps the mutex to itself: the writer,
  // woken with a commit due, lost every race for it for hundreds of milliseconds.
  std::atomic<bool> writerWaiting{false};  // the writer wants the lock: the game's calls step aside
  std::unique_lock<std::mutex> gameLock() {
    while (writerWaiting.load(std::memory_order_acquire)) std::this_thread::yield();
    return std::unique_lock<std::mutex>(mutex);
  }
  struct WriterSide {  // the lock as the writer takes it
    Writer& w;
    void lock() {
      w.writerWaiting.store(true, std::memory_order_release);
      w.mutex.lock();
      w.writerWaiting.store(false, std::memory_order_release);
    }
    void unlock() { w.mutex.unlock(); }
  };

  // writer thread only
  bool carryPending = false;          // the carry table may hold rows the secure file has too
  Clock::duration overrun{};          // how late recent commits finished past their due time (decaying maximum)

  bool nothingOpen() const;
  bool nothingReady() const;
  void closeOpen();
  Clock::duration delay() const;
  void loop();
};

struct KeyValueStore::Impl {
  using Node = std::pair<const std::string, Slot>;  // nodes of the map never move, keys are never erased
  using Batch = std::vector<std::pair<Node*, Entry>>;

  std::unique_ptr<RowFormat> format;
  std::filesystem::path file;
  StoreOptions options;
  std::shared_ptr<Writer> w = std::make_shared<Writer>();  // its mutex guards the fields up to db

  std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>> map;
  std::vector<Node*> open;     // keys set since the last close
  Batch ready;                 // closed values waiting for the writer, one per key
  bool closed = false;
  bool loggedClosedSet = false;
  sqlite3* db = nullptr;       // set and cleared under the lock; used by the writer thread while the store is a member

  std::atomic<bool> watched{false};  // a watch is set: the fast path skips watchMutex
  std::mutex watchMutex;
  std::shared_ptr<const KeyWatch> watch;
  void notify(std::string_view key, KeyUse use) {
    if (!watched.load(std::memory_order_acquire)) return;
    std::shared_ptr<const KeyWatch> wt;
    {
      std::lock_guard lock(watchMutex);
      wt = watch;
    }
    if (wt) (*wt)(key, use);
  }

  // writer thread only
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* carryInsert = nullptr;  // the plain file's carry table, when the format has one
  bool failing = false;
  int walFrames = 0;  // frames in the WAL after the last commit (from the WAL hook)
  int pageSize = 4096;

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
    if (w->nothingOpen()) {
      w->openSince = Clock::now();
      if (!w->framed && w->nothingReady()) w->wake.notify_one();  // the writer starts counting the commit delay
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

  void moveOpenToReady() {
    for (Node* n : open) {
      n->second.open = false;
      addReady(n, n->second.value);
    }
    open.clear();
  }

  template <class Fill>
  void set(std::string_view key, Fill fill) {
    auto lock = w->gameLock();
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
  bool commit(const Batch& rows, bool durable, RowFormat* carriedFormat, const Batch* carried);
  void checkpoint(int mode);
};

// [SECTION] the writer: when a commit is due and what it holds
bool KeyValueStore::Writer::nothingOpen() const {
  for (const Impl* s : stores)
    if (!s->open.empty()) return false;
  return true;
}

bool KeyValueStore::Writer::nothingReady() const {
  for (const Impl* s : stores)
    if (!s->ready.empty()) return false;
  return true;
}

// The values set since the last close, in every member store, become one unit for the writer.
void KeyValueStore::Writer::closeOpen() {
  if (nothingOpen()) return;
  if (nothingReady()) {
    readySince = openSince;
    wake.notify_one();
  }
  for (Impl* s : stores) s->moveOpenToReady();
}

// The commit waits commitAfter from the oldest set, so a key set every frame is written a few
// times a second rather than sixty. When recent commits finished late (a loaded machine wakes
// the writer late and runs it slowly), it starts earlier by twice that lateness beyond the
// slack commitAfter leaves, so the set still reaches the file within kPromise.
Clock::duration KeyValueStore::Writer::delay() const {
  Clock::duration nominal = stores.empty() ? Clock::duration{} : Clock::duration(stores.front()->options.commitAfter);
  Clock::duration early = 2 * overrun - (Clock::duration(kPromise) - nominal);
  return nominal - std::clamp(early, Clock::duration{}, nominal);
}

// The writer sleeps most of the time and has a deadline when it wakes: where the system lets it,
// it runs ahead of the game's busy threads and of other programs.
namespace {
void raiseWriterPriority() { ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), -10); }
}  // namespace

void KeyValueStore::Writer::loop() {
  raiseWriterPriority();
  WriterSide side{*this};
  std::unique_lock lock(side);
  for (;;) {
    bool flushing = flushWanted > flushDone || stopping;
    if (flushing || !framed) closeOpen();  // flush and close come between frames
    if (!flushing) {
      if (nothingReady()) {  // (unframed, the open lists were just closed into ready)
        wake.wait(lock);
        continue;
      }
      if (Clock::now() < readySince + delay()) {
        wake.wait_until(lock, readySince + delay());
        continue;
      }
    }
    Clock::time_point due = readySince + delay();
    uint64_t answering = flushWanted;
    std::vector<Impl*> members = stores;
    std::vector<Impl::Batch> batches(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
      batches[i].swap(members[i]->ready);
      for (auto& r : batches[i]) r.first->second.readyIndex = -1;
    }
    busy = true;
    lock.unlock();
    std::vector<char> ok(members.size(), 1);
    bool pair = members.size() == 2 && members[0]->carryInsert;
    if (!pair || (!carryPending && (batches[0].empty() || batches[1].empty()))) {
      for (std::size_t i = 0; i < members.size(); ++i)
        ok[i] = batches[i].empty() || members[i]->commit(batches[i], flushing, nullptr, nullptr);
    } else if (!members[0]->commit(batches[0], flushing, members[1]->format.get(), &batches[1])) {
      ok[0] = ok[1] = 0;  // nothing of the frame is in
    } else {
      // the frame is in; the secure file gets its rows, then the carried copy goes
      carryPending = true;
      ok[1] = members[1]->commit(batches[1], flushing, nullptr, nullptr);
      if (ok[1] && sqlite3_exec(members[0]->db, "DELETE FROM carry", nullptr, nullptr, nullptr) == SQLITE_OK)
        carryPending = false;
    }
    Clock::duration late = Clock::now() - due;
    if (!flushing) overrun = std::max(late, overrun - overrun / 8);
    lock.lock();
    busy = false;
    bool failed = false;
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (ok[i]) continue;
      // back into ready unless newer values came meanwhile; the next try is one commit delay later
      failed = true;
      for (auto& r : batches[i])
        if (r.first->second.readyIndex < 0) members[i]->addReady(r.first, r.second);
    }
    if (failed) readySince = Clock::now();
    flushDone = answering;
    flushed.notify_all();
    if (stopping) return;
  }
}

// [SECTION] writing one file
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

// One transaction of this file: its rows, and (for the carrying file) the other store's rows of
// the same frame in place of whatever the carry table held.
bool KeyValueStore::Impl::commit(const Batch& rows, bool durable, RowFormat* carriedFormat, const Batch* carried) {
  bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  auto put = [&ok](sqlite3_stmt* st, RowFormat& f, const Batch& batch) {
    for (std::size_t i = 0; ok && i < batch.size(); ++i) {
      ok = f.bind(st, batch[i].first->first, batch[i].second) && sqlite3_step(st) == SQLITE_DONE;
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
  };
  put(upsert, *format, rows);
  if (carriedFormat) {
    ok = ok && sqlite3_exec(db, "DELETE FROM carry", nullptr, nullptr, nullptr) == SQLITE_OK;
    put(carryInsert, *carriedFormat, *carried);
  }
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  std::string why = ok ? "" : sqlite3_errmsg(db);
  if (!ok && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  if (ok && durable) {
    // flush() is the moment the game may lose power next (pause, quit): the commit is in the page
    // cache first, as every commit (a game killed during a slow sync keeps it), then a synced
    // checkpoint puts the WAL and the database on the disk itself
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    checkpoint(SQLITE_CHECKPOINT_PASSIVE);
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
  }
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

// [SECTION] construction and teardown
KeyValueStore::KeyValueStore(std::unique_ptr<RowFormat> format, const std::filesystem::path& file,
                             const StoreOptions& options, KeyValueStore* commitsWith)
    : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.format = std::move(format);
  s.file = file;
  s.options = options;
  if (file.empty()) return;  // memory only: the caller could not prepare what the file needs
  OpenedFile opened = openStoreFile(file, *s.format, options.maxPages);
  s.format->reportLoad();
  for (StoredRow& r : opened.rows) s.map.insert_or_assign(std::move(r.key), Slot{std::move(r.value), false});
  if (!opened.db) return;
  if (sqlite3_prepare_v3(opened.db, s.format->upsertSql(), -1, SQLITE_PREPARE_PERSISTENT, &s.upsert, nullptr) !=
          SQLITE_OK ||
      (s.format->companionSql() && sqlite3_prepare_v3(opened.db, kCarryInsertSql, -1, SQLITE_PREPARE_PERSISTENT,
                                                      &s.carryInsert, nullptr) != SQLITE_OK)) {
    log::line(std::string(s.format->label()) + ": cannot prepare writes (" + sqlite3_errmsg(opened.db) +
              "); values are kept in memory only");
    sqlite3_finalize(s.upsert);
    s.upsert = nullptr;
    sqlite3_close(opened.db);
    return;
  }
  sqlite3_stmt* ps = nullptr;
  if (sqlite3_prepare_v2(opened.db, "PRAGMA page_size", -1, &ps, nullptr) == SQLITE_OK && sqlite3_step(ps) == SQLITE_ROW)
    s.pageSize = sqlite3_column_int(ps, 0);
  sqlite3_finalize(ps);
  sqlite3_wal_hook(opened.db, Impl::walHook, &s);
  if (commitsWith && commitsWith->persistent()) s.w = commitsWith->impl_->w;
  Writer& w = *s.w;
  {
    auto lock = w.gameLock();
    s.db = opened.db;
    w.stores.push_back(&s);
    if (opened.rowsNeedWriting) {
      for (auto& node : s.map) s.markOpen(node);
      w.closeOpen();
    }
    if (!w.thread.joinable()) w.thread = std::thread([&w] { w.loop(); });
  }
  s.checkpointer = std::thread([&s] { s.checkpointerLoop(); });
}

KeyValueStore::~KeyValueStore() { close(); }

void KeyValueStore::close() {
  Impl& s = *impl_;
  Writer& w = *s.w;
  sqlite3* db = nullptr;
  bool last = false;
  {
    auto lock = w.gameLock();
    if (s.closed) return;
    s.closed = true;
    if (!s.db) return;
    // what is pending goes out (the other store's too: a frame is one commit), then the store
    // leaves its writer; later sets stay in memory
    uint64_t ticket = ++w.flushWanted;
    w.wake.notify_one();
    w.flushed.wait(lock, [&] { return w.flushDone >= ticket && !w.busy; });
    w.stores.erase(std::find(w.stores.begin(), w.stores.end(), &s));
    for (Impl::Node* n : s.open) n->second.open = false;
    s.open.clear();
    for (auto& r : s.ready) r.first->second.readyIndex = -1;
    s.ready.clear();
    db = s.db;
    s.db = nullptr;
    last = w.stores.empty();
    if (last) {
      w.stopping = true;
      w.wake.notify_one();
    }
  }
  if (last && w.thread.joinable()) w.thread.join();
  s.stopCheckpointer();
  // fold the WAL back and empty it so the file stands alone between runs; synced, since the
  // WAL it empties is all a power cut would leave otherwise
  s.db = db;
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  s.checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
  s.db = nullptr;
  sqlite3_finalize(s.upsert);
  sqlite3_finalize(s.carryInsert);
  s.upsert = s.carryInsert = nullptr;
  sqlite3_close(db);
}

void KeyValueStore::flush() {
  Writer& w = *impl_->w;
  auto lock = w.gameLock();
  if (!impl_->db || w.stopping) return;
  uint64_t ticket = ++w.flushWanted;
  w.wake.notify_one();
  w.flushed.wait(lock, [&] { return w.flushDone >= ticket || w.stopping; });
}

void KeyValueStore::endFrame() {
  Writer& w = *impl_->w;
  auto lock = w.gameLock();
  if (!impl_->db) return;
  w.framed = true;
  w.closeOpen();
}

// [SECTION] values
int32_t KeyValueStore::getInt(std::string_view key, int32_t def) const {
  impl_->notify(key, KeyUse::Read);
  auto lock = impl_->w->gameLock();
  const Entry* e = impl_->find(key, ValueType::Int);
  return e ? static_cast<int32_t>(e->bits) : def;
}

float KeyValueStore::getFloat(std::string_view key, float def) const {
  impl_->notify(key, KeyUse::Read);
  auto lock = impl_->w->gameLock();
  const Entry* e = impl_->find(key, ValueType::Float);
  return e ? std::bit_cast<float>(e->bits) : def;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view def) const {
  impl_->notify(key, KeyUse::Read);
  auto lock = impl_->w->gameLock();
  const Entry* e = impl_->find(key, ValueType::String);
  return e ? e->text : std::string(def);
}

bool KeyValueStore::hasKey(std::string_view key) const {
  impl_->notify(key, KeyUse::Read);
  auto lock = impl_->w->gameLock();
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
  auto lock = impl_->w->gameLock();
  return impl_->map.size();
}

bool KeyValueStore::persistent() const {
  auto lock = impl_->w->gameLock();
  return impl_->db != nullptr;
}

const std::filesystem::path& KeyValueStore::file() const { return impl_->file; }

StoreStats KeyValueStore::stats() const {
  const Impl& s = *impl_;
  return {s.commits.load(), s.rowsWritten.load(), s.bytesWritten.load(), s.failedCommits.load(),
          s.checkpoints.load()};
}

}  // namespace kb::store
