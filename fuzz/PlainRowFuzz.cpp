// Any row of the plain store's table, with any storage class in each column, read back as the
// store reads it at open: refused, or a value of a type the game writes that binds and reads back
// to the same value.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/store/PlainFormat.h"

namespace {

// Binds bytes to column `col` with the storage class `kind` picks: NULL, integer, real, text, blob.
void bindAs(sqlite3_stmt* st, int col, unsigned kind, std::string_view bytes) {
  switch (kind % 5) {
    case 0: sqlite3_bind_null(st, col); break;
    case 1: {
      // little-endian, sign-extended from its last byte: short inputs give small numbers of both signs
      int64_t v = 0;
      const std::size_t n = std::min(bytes.size(), sizeof v);
      for (std::size_t i = 0; i < n; ++i) v |= int64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
      if (n > 0 && n < sizeof v && (static_cast<unsigned char>(bytes[n - 1]) & 0x80)) v |= -(int64_t(1) << (8 * n));
      sqlite3_bind_int64(st, col, v);
      break;
    }
    case 2: {
      double v = 0;
      std::memcpy(&v, bytes.data(), std::min(bytes.size(), sizeof v));
      sqlite3_bind_double(st, col, v);
      break;
    }
    case 3: sqlite3_bind_text64(st, col, bytes.data(), bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8); break;
    default: sqlite3_bind_blob64(st, col, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_TRANSIENT); break;
  }
}

struct Db {
  sqlite3* db = nullptr;
  sqlite3_stmt *insert = nullptr, *select = nullptr, *upsert = nullptr, *again = nullptr;
  Db() {
    kb::store::PlainFormat format;
    // the row under test goes into a table without constraints, so any class reaches the decoder
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_exec(db, "CREATE TABLE raw(key, type, value)", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, format.createSql(), nullptr, nullptr, nullptr) != SQLITE_OK)
      std::abort();
    sqlite3_prepare_v2(db, "INSERT INTO raw VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
    sqlite3_prepare_v2(db, "SELECT key, type, value FROM raw", -1, &select, nullptr);
    sqlite3_prepare_v2(db, format.upsertSql(), -1, &upsert, nullptr);
    sqlite3_prepare_v2(db, format.selectSql(), -1, &again, nullptr);
    if (!insert || !select || !upsert || !again) std::abort();
  }
};

bool sameEntry(const kb::store::StoredRow& a, const kb::store::StoredRow& b) {
  return a.key == b.key && a.value.type == b.value.type && a.value.bits == b.value.bits && a.value.text == b.value.text;
}

}  // namespace

// byte 0: the storage classes of key, type and value; bytes 1-2: the lengths of key and type;
// the rest: key | type | value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Db d;
  if (size < 3) return 0;
  const unsigned classes = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::string_view key = rest.substr(0, data[1]);
  const std::string_view type = rest.substr(key.size(), data[2]);
  const std::string_view value = rest.substr(key.size() + type.size());
  sqlite3_exec(d.db, "DELETE FROM raw; DELETE FROM prefs", nullptr, nullptr, nullptr);
  bindAs(d.insert, 1, classes % 5 == 0 ? 4 : classes % 5, key);  // a key is never NULL in the store
  bindAs(d.insert, 2, (classes / 5) % 5, type);
  bindAs(d.insert, 3, (classes / 25) % 5, value);
  if (sqlite3_step(d.insert) != SQLITE_DONE) std::abort();
  sqlite3_reset(d.insert);

  kb::store::PlainFormat format;
  if (sqlite3_step(d.select) != SQLITE_ROW) std::abort();
  const auto row = format.decode(d.select);
  sqlite3_reset(d.select);
  if (!row) return 0;
  const kb::store::ValueType t = row->value.type;
  if (t != kb::store::ValueType::Int && t != kb::store::ValueType::Float && t != kb::store::ValueType::String)
    std::abort();
  if (t != kb::store::ValueType::String && !row->value.text.empty()) std::abort();

  // what was read is written back as the store writes it and reads the same
  if (!format.bind(d.upsert, row->key, row->value) || sqlite3_step(d.upsert) != SQLITE_DONE) std::abort();
  sqlite3_reset(d.upsert);
  sqlite3_clear_bindings(d.upsert);
  if (sqlite3_step(d.again) != SQLITE_ROW) std::abort();
  const auto back = format.decode(d.again);
  sqlite3_reset(d.again);
  if (!back || !sameEntry(*row, *back)) std::abort();
  return 0;
}
