/*
 * Converts between rows of the prefs table and in-memory entries, and supplies the SQL that
 * creates its tables. At load, decode checks and unpacks one row at a time and counts the rejects,
 * which reportLoad then sums up in one log line. For writing, bind fills the upsert's three
 * parameters in the layout decode accepts, so the two must change together.
 */
#include "platform/store/PlainFormat.h"

#include <sqlite3.h>

#include <string>

#include "platform/log/Log.h"
#include "platform/store/Carry.h"

namespace kb::store {

const char* PlainFormat::createSql() const {
  return "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";
}

const char* PlainFormat::companionSql() const { return kCarryCreateSql; }

// SQLite returns a null pointer for a zero-length blob, which becomes an empty string here; the
// explicit length keeps embedded NULs.
static std::string blob(sqlite3_stmt* st, int col) {
  const void* p = sqlite3_column_blob(st, col);
  int n = sqlite3_column_bytes(st, col);
  return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

std::optional<StoredRow> PlainFormat::decode(sqlite3_stmt* st) {
  StoredRow r;
  r.key = blob(st, 0);
  // storage classes are read before any value, which could convert them
  bool ok = sqlite3_column_type(st, 1) == SQLITE_INTEGER;
  int valueClass = sqlite3_column_type(st, 2);
  int64_t type = ok ? sqlite3_column_int64(st, 1) : 0;
  if (ok && (type == int64_t(ValueType::Int) || type == int64_t(ValueType::Float))) {
    int64_t v = sqlite3_column_int64(st, 2);
    // Ints are stored signed, floats as unsigned bit patterns: -0.0 is 2147483648, valid for a
    // float but out of range for an int.
    ok = valueClass == SQLITE_INTEGER &&
         (type == int64_t(ValueType::Int) ? v >= INT32_MIN && v <= INT32_MAX : v >= 0 && v <= UINT32_MAX);
    r.value.type = static_cast<ValueType>(type);
    // Int -1 is kept as 0xFFFFFFFF, and bind casts it back to -1.
    r.value.bits = static_cast<uint32_t>(v);
  } else if (ok && type == int64_t(ValueType::String)) {
    ok = valueClass == SQLITE_BLOB || valueClass == SQLITE_TEXT;
    r.value.type = ValueType::String;
    r.value.text = blob(st, 2);
  } else {
    ok = false;
  }
  if (!ok) {
    ++unreadable_;
    return std::nullopt;
  }
  return r;
}

// SQLITE_STATIC makes SQLite keep the pointers without copying, so key and e.text must stay alive
// and unchanged until the statement has run.
bool PlainFormat::bind(sqlite3_stmt* st, std::string_view key, const Entry& e) {
  // an empty blob binds as a zero-length blob, not NULL (the pointer must not be null)
  static const char kEmpty = 0;
  bool ok = sqlite3_bind_blob64(st, 1, key.empty() ? &kEmpty : key.data(), key.size(), SQLITE_STATIC) == SQLITE_OK &&
            sqlite3_bind_int(st, 2, static_cast<int>(e.type)) == SQLITE_OK;
  switch (e.type) {
    case ValueType::Int:
      return ok && sqlite3_bind_int64(st, 3, static_cast<int32_t>(e.bits)) == SQLITE_OK;
    case ValueType::Float:
      return ok && sqlite3_bind_int64(st, 3, static_cast<int64_t>(e.bits)) == SQLITE_OK;
    case ValueType::String:
      return ok && sqlite3_bind_blob64(st, 3, e.text.empty() ? &kEmpty : e.text.data(), e.text.size(),
                                       SQLITE_STATIC) == SQLITE_OK;
  }
  // Reached only with a type outside the three cases; the row is refused.
  return false;
}

void PlainFormat::reportLoad() {
  if (unreadable_ > 0)
    log::line("Prefs: " + std::to_string(unreadable_) +
              " saved entries have a type or value this game does not write; they read as missing");
}

}  // namespace kb::store
