#include "platform/store/StoreFile.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/store/KeepAside.h"
#include "platform/store/RowFormat.h"

namespace kb::store {
namespace fs = std::filesystem;

namespace {

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The first bytes of a file (fewer when it is shorter).
std::string head(const fs::path& p, std::size_t n) {
  std::ifstream in(p, std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), static_cast<std::streamsize>(n));
  s.resize(static_cast<std::size_t>(in.gcount()));
  return s;
}

// A journal file SQLite would silently discard or ignore: a rollback journal without its magic
// (or any rollback journal beside a WAL-mode file: ours never has one), or a WAL without a valid
// header. It is kept aside before SQLite sees it, because SQLite deletes or overwrites it.
bool strayJournal(const fs::path& file, const char* suffix) {
  fs::path j = file.string() + suffix;
  std::error_code ec;
  if (!fs::is_regular_file(j, ec) || fs::file_size(j, ec) == 0) return false;
  if (std::strcmp(suffix, "-journal") == 0) {
    static const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    std::string h = head(j, 8);
    std::string db = head(file, 20);
    bool walDb = db.size() == 20 && db[18] == 2 && db[19] == 2;
    return walDb || h.size() < 8 || std::memcmp(h.data(), kMagic, 8) != 0;
  }
  std::string h = head(j, 4);
  if (h.size() < 4) return true;
  auto b = [&](int i) { return static_cast<unsigned char>(h[i]); };
  return !(b(0) == 0x37 && b(1) == 0x7f && b(2) == 0x06 && (b(3) == 0x82 || b(3) == 0x83));
}

struct Attempt {
  sqlite3* db = nullptr;
  std::vector<StoredRow> rows;
  std::string damage;  // empty: the file is sound
};

// Reads every row; false (and the SQLite message) when the table cannot be read to its end.
bool loadRows(sqlite3* db, RowFormat& format, std::vector<StoredRow>& rows, std::string& why) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, format.selectSql(), -1, &st, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (auto r = format.decode(st)) rows.push_back(std::move(*r));
  }
  if (rc != SQLITE_DONE) why = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

// "": the file holds our table exactly, and the format's companion table if it has one (a file
// of an earlier version may lack that: *companion tells); otherwise what is wrong with it.
std::string checkSchema(sqlite3* db, RowFormat& format, bool& empty, bool& companion) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master", -1, &st, nullptr) != SQLITE_OK)
    return sqlite3_errmsg(db);
  int count = 0, ours = 0, theirs = 0;
  companion = false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    ++count;
    auto text = [&](int i) {
      const unsigned char* t = sqlite3_column_text(st, i);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    if (text(0) == "table" && text(1) == format.table() && text(2) == format.createSql())
      ++ours;
    else if (format.companionSql() && text(0) == "table" && text(2) == format.companionSql())
      companion = true;
    else
      ++theirs;
  }
  std::string why = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
  sqlite3_finalize(st);
  if (!why.empty()) return why;
  empty = count == 0;
  if (count == 0 || (ours == 1 && theirs == 0)) return "";
  return "it holds tables of another program or version";
}

Attempt attempt(const fs::path& file, RowFormat& format, int maxPages) {
  Attempt a;
  std::error_code ec;
  fs::file_status status = fs::symlink_status(file, ec);
  bool existed = status.type() != fs::file_type::not_found;
  if (existed && status.type() != fs::file_type::regular) {
    a.damage = "something other than a file is in its place";
    return a;
  }
  int rc = sqlite3_open_v2(file.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    a.damage = a.db ? sqlite3_errmsg(a.db) : "cannot open";
    return a;
  }
  sqlite3_busy_timeout(a.db, 2000);
  sqlite3_extended_result_codes(a.db, 1);

  // quick_check reads every page: a bad header, a bad page or random bytes show up here.
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(a.db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) {
    a.damage = sqlite3_errmsg(a.db);
    return a;
  }
  rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) {
    a.damage = sqlite3_errmsg(a.db);
  } else {
    const unsigned char* t = sqlite3_column_text(st, 0);
    std::string verdict = t ? reinterpret_cast<const char*>(t) : "";
    if (verdict != "ok") a.damage = "integrity check: " + verdict;
  }
  sqlite3_finalize(st);
  if (!a.damage.empty()) {
    std::string ignored;
    loadRows(a.db, format, a.rows, ignored);  // rescue what can still be read
    return a;
  }
  bool empty = false, companion = false;
  a.damage = checkSchema(a.db, format, empty, companion);
  if (!a.damage.empty()) return a;

  // A read-only file would refuse every commit; as the owner we could write it anyway (root
  // ignores the mode), so the missing write bit is honoured as the player's or system's wish not
  // to touch that file: its rows are kept and carried into a fresh file.
  struct stat sb {};
  bool readOnly = sqlite3_db_readonly(a.db, "main") == 1 ||
                  (existed && ::stat(file.c_str(), &sb) == 0 && (sb.st_mode & S_IWUSR) == 0);
  std::string why;
  if (!loadRows(a.db, format, a.rows, why) && !empty) {
    a.damage = why;
    return a;
  }
  if (readOnly) {
    a.damage = "the file is read-only";
    return a;
  }

  // WAL: a commit is atomic under a kill and readers never block the writer. Automatic
  // checkpoints are off because they ran inside a commit and stalled the game's frame; the
  // store's checkpointer thread runs them on its own connection, which syncs the WAL and the
  // database there. OFF: a commit hands its WAL frames to the OS and waits for no disk, so a
  // commit is in the page cache (it survives a killed process) within milliseconds even while
  // other programs keep the disk busy; NORMAL still synced the WAL header each time the WAL
  // started over, and that one sync took up to 0.7 s on a busy disk, on the writer's deadline.
  // flush() follows its commit with a synced checkpoint to survive a power loss too. (NORMAL was
  // tried again: a purchase made just after the WAL started over was lost 480 ms later on a busy
  // CI disk. What OFF risks is a power cut or a system crash, never a killed game: the commits
  // since the last synced checkpoint may be lost, and SQLite promises no more for the file.)
  // Small pages for a new file: a commit of one changed key writes one page, and a phone's
  // flash sees a quarter of what the default 4 KB pages would write.
  if (empty && !exec(a.db, "PRAGMA page_size=1024")) {
    a.damage = sqlite3_errmsg(a.db);
    return a;
  }
  sqlite3_stmt* jm = nullptr;
  std::string mode;
  if (sqlite3_prepare_v2(a.db, "PRAGMA journal_mode=WAL", -1, &jm, nullptr) == SQLITE_OK &&
      sqlite3_step(jm) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(jm, 0);
    mode = t ? reinterpret_cast<const char*>(t) : "";
  }
  sqlite3_finalize(jm);
  if (mode != "wal") {
    a.damage = std::string("cannot switch to WAL mode: ") + sqlite3_errmsg(a.db);
    return a;
  }
  bool ok = exec(a.db, "PRAGMA wal_autocheckpoint=0") && exec(a.db, "PRAGMA synchronous=OFF");
  if (ok && maxPages > 0) ok = exec(a.db, ("PRAGMA max_page_count=" + std::to_string(maxPages)).c_str());
  if (ok && empty) ok = exec(a.db, format.createSql());
  if (ok && format.companionSql() && !companion) ok = exec(a.db, format.companionSql());
  if (!ok) a.damage = sqlite3_errmsg(a.db);
  return a;
}

}  // namespace

bool hasStrayJournal(const fs::path& file) { return strayJournal(file, "-journal") || strayJournal(file, "-wal"); }

OpenedFile openStoreFile(const fs::path& file, RowFormat& format, int maxPages) {
  OpenedFile out;
  const std::string label = format.label();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    log::line(label + ": cannot create the folder " + file.parent_path().string() + " (" + ec.message() +
              "); values are kept in memory only this session");
    return out;
  }
  for (const char* suffix : {"-journal", "-wal"}) {
    if (!strayJournal(file, suffix)) continue;
    std::string err;
    fs::path j = file.string() + suffix;
    if (auto kept = keepAside(j, "stray", &err))
      log::line(label + ": kept a damaged journal file as " + kept->string() + "; the store itself is read as it is");
    else
      log::line(label + ": a damaged journal file could not be moved aside (" + err + ")");
  }

  bool existed = fs::symlink_status(file, ec).type() != fs::file_type::not_found;
  Attempt a = attempt(file, format, maxPages);
  for (char& c : a.damage)
    if (c == '\n') c = ' ';  // SQLite's integrity report spans lines; the log wants one
  if (a.damage.empty()) {
    out.db = a.db;
    out.rows = std::move(a.rows);
    return out;
  }
  if (a.db) sqlite3_close(a.db);
  if (!existed) {
    log::line(label + ": cannot create " + file.string() + " (" + a.damage +
              "); values are kept in memory only this session");
    std::error_code ignored;
    fs::remove(file, ignored);  // an empty file SQLite may have left; there was nothing in it
    return out;
  }
  std::string err;
  auto kept = keepAsideWithJournals(file, "corrupt", &err);
  if (!kept) {
    log::line(label + ": " + file.string() + " is unusable (" + a.damage + ") and cannot be moved aside (" + err +
              "); values are kept in memory only this session");
    out.rows = std::move(a.rows);
    return out;
  }
  Attempt fresh = attempt(file, format, maxPages);
  if (!fresh.damage.empty()) {
    if (fresh.db) sqlite3_close(fresh.db);
    log::line(label + ": " + file.string() + " was unusable (" + a.damage + "), kept as " + kept->string() +
              "; a fresh file cannot be created either (" + fresh.damage + "); values are kept in memory only");
    out.rows = std::move(a.rows);
    return out;
  }
  log::line(label + ": " + file.string() + " was unusable (" + a.damage + "); kept it as " + kept->string() +
            " and started a fresh store" +
            (a.rows.empty() ? std::string() : " with the " + std::to_string(a.rows.size()) + " entries still readable"));
  out.db = fresh.db;
  out.rows = std::move(a.rows);
  out.rowsNeedWriting = !out.rows.empty();
  return out;
}

}  // namespace kb::store
