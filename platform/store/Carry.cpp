/*
 * Moves rows left in the plain database's carry table into the secure one. They are read and
 * checked first, then committed to the secure file, and only then deleted from carry. A stop
 * between the last two steps merely means that the same rows are written again, replacing
 * themselves. Failures end the call quietly, without a report to the caller.
 */
#include "platform/store/Carry.h"

#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/store/SecureFormat.h"
#include "platform/store/StoreFile.h"

namespace kb::store {
namespace fs = std::filesystem;

namespace {
std::string blob(sqlite3_stmt* st, int col) {
  const void* p = sqlite3_column_blob(st, col);
  // SQLite returns null for a zero-length blob as well as for NULL; both become an empty string.
  return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(st, col)))
           : std::string();
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

sqlite3* openExisting(const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    // SQLite may hand back a handle even when opening fails, and it still has to be closed.
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  return db;
}

// Every row of carry that opens with the key; false when there is no carry to read.
bool readCarried(sqlite3* db, const SecretKey& key, std::vector<std::pair<std::string, std::string>>& rows,
                 int& dropped) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT id, entry FROM carry", -1, &st, nullptr) != SQLITE_OK) return false;
  SecureFormat check(key);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (check.decode(st))
      rows.emplace_back(blob(st, 0), blob(st, 1));
    else
      ++dropped;
  }
  sqlite3_finalize(st);
  // An error partway through counts as failure, so a partial list never leads to carry being
  // emptied.
  return rc == SQLITE_DONE;
}

bool writeRows(const fs::path& secureFile, const std::vector<std::pair<std::string, std::string>>& rows) {
  sqlite3* db = openExisting(secureFile);
  if (!db) return false;
  sqlite3_stmt* st = nullptr;
  bool ok = exec(db, "BEGIN IMMEDIATE") &&
            sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO secure(id, entry) VALUES(?1, ?2)", -1, &st, nullptr) ==
                SQLITE_OK;
  for (std::size_t i = 0; ok && i < rows.size(); ++i) {
    // SQLITE_STATIC avoids a copy; it holds because rows outlives every step.
    ok = sqlite3_bind_blob64(st, 1, rows[i].first.data(), rows[i].first.size(), SQLITE_STATIC) == SQLITE_OK &&
         sqlite3_bind_blob64(st, 2, rows[i].second.data(), rows[i].second.size(), SQLITE_STATIC) == SQLITE_OK &&
         sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  ok = ok && exec(db, "COMMIT");
  // Autocommit is back on when BEGIN failed or SQLite has already rolled back, and then there is
  // nothing to undo.
  if (!ok && !sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
  sqlite3_close(db);
  return ok;
}
}  // namespace

void takeCarried(const fs::path& plainFile, const fs::path& secureFile, const SecretKey& installKey) {
  std::error_code ec;
  if (!fs::is_regular_file(plainFile, ec) || !fs::is_regular_file(secureFile, ec) || hasStrayJournal(plainFile) ||
      hasStrayJournal(secureFile))
    return;
  sqlite3* plain = openExisting(plainFile);
  if (!plain) return;
  std::vector<std::pair<std::string, std::string>> rows;
  int dropped = 0;
  // If every row was dropped there is nothing to write, but carry is still emptied.
  if (readCarried(plain, installKey, rows, dropped) && (!rows.empty() || dropped > 0) &&
      (rows.empty() || writeRows(secureFile, rows)))
    exec(plain, "DELETE FROM carry");
  sqlite3_close(plain);
}

}  // namespace kb::store
