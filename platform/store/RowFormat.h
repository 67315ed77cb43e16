#pragma once
// How one store lays out its rows in its SQLite table. The plain and the secure store differ only
// here; the map, the writer thread and the file recovery are shared.
#include <optional>
#include <string_view>

#include "platform/store/Entry.h"

struct sqlite3_stmt;

namespace kb::store {

class RowFormat {
 public:
  virtual ~RowFormat() = default;
  virtual const char* label() const = 0;      // the store's name in log lines: "Prefs", "SecurePrefs"
  virtual const char* table() const = 0;      // the one table of the file
  virtual const char* createSql() const = 0;  // its exact schema; a file with anything else is not ours
  virtual const char* selectSql() const = 0;  // every row, read at open
  virtual const char* upsertSql() const = 0;  // writes one row
  // The exact schema of a second table of the file, or nullptr: the plain file's carry table
  // (Carry.h). A file of an earlier version without it gets it at open.
  virtual const char* companionSql() const { return nullptr; }

  // A row of selectSql; nullopt for a row that cannot be read back (it reads as missing).
  // Called at open, before the writer thread starts.
  virtual std::optional<StoredRow> decode(sqlite3_stmt* row) = 0;
  // Binds one key and value to upsertSql; false when the row cannot be made. Writer thread only.
  virtual bool bind(sqlite3_stmt* upsert, std::string_view key, const Entry& value) = 0;
  // A get or hasKey found nothing for key (called under the store's lock): the secure store
  // reports there, once per session, a saved entry of that key that failed its check.
  virtual void missingRead(std::string_view /*key*/) {}
  // Log lines about rows that failed to decode, once the whole file is read.
  virtual void reportLoad() {}
};

}  // namespace kb::store
