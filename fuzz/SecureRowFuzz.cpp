// Rows of the secure store as a curious player or a damaged disk leaves them. Either any bytes as
// a row's id and entry, or a row the store itself wrote and then changed: a flipped byte, a cut
// entry or the entry moved to another key's row. Only an untouched row opens, and it gives back
// exactly the key and value written; nothing else crashes or reads past its bytes.
#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/store/SecureFormat.h"

namespace {

using kb::store::Entry;
using kb::store::SecretKey;
using kb::store::SecureFormat;
using kb::store::ValueType;

struct Db {
  sqlite3* db = nullptr;
  sqlite3_stmt *upsert = nullptr, *insert = nullptr, *select = nullptr;
  SecretKey* key = nullptr;
  Db() {
    if (sodium_init() < 0) std::abort();
    key = new SecretKey();
    for (std::size_t i = 0; i < SecretKey::kSize; ++i) key->data()[i] = static_cast<unsigned char>(i * 7 + 1);
    // the raw table takes any row; the store's own table gets the rows the store writes
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_exec(db, SecureFormat(*key).createSql(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "CREATE TABLE raw(id, entry)", nullptr, nullptr, nullptr) != SQLITE_OK)
      std::abort();
    sqlite3_prepare_v2(db, SecureFormat(*key).upsertSql(), -1, &upsert, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO raw VALUES(?1, ?2)", -1, &insert, nullptr);
    sqlite3_prepare_v2(db, "SELECT id, entry FROM raw", -1, &select, nullptr);
    if (!upsert || !insert || !select) std::abort();
  }
};

std::string column(sqlite3_stmt* st, int col) {
  const void* p = sqlite3_column_blob(st, col);
  return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(st, col))) : "";
}

}  // namespace

// byte 0 even: bytes 1..32 are the id, the rest the entry.
// byte 0 odd: byte 1 the type, byte 2 the key's length, bytes 3-4 where a byte is flipped, byte 5
// the flip (0: none), byte 6 how many bytes are cut off the end, then key | value; bit 1 of
// byte 0 moves the entry to the row of another key.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Db d;
  if (size < 1) return 0;
  SecureFormat format(*d.key);
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string id, entry;
  bool untouched = false;
  std::string key;
  Entry value;
  if ((data[0] & 1) == 0) {
    id = in.substr(1, 32);
    entry = in.substr(std::min<std::size_t>(size, 33));
  } else {
    if (size < 7) return 0;
    value.type = static_cast<ValueType>(1 + data[1] % 3);
    const std::string_view rest = in.substr(7);
    key = rest.substr(0, data[2]);
    const std::string_view v = rest.substr(key.size());
    if (value.type == ValueType::String) {
      value.text = v;
    } else {
      for (std::size_t i = 0; i < 4 && i < v.size(); ++i) value.bits |= uint32_t(static_cast<unsigned char>(v[i])) << (8 * i);
    }
    if (!format.bind(d.upsert, key, value)) std::abort();
    sqlite3_exec(d.db, "DELETE FROM secure", nullptr, nullptr, nullptr);
    if (sqlite3_step(d.upsert) != SQLITE_DONE) std::abort();
    sqlite3_reset(d.upsert);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.db, "SELECT id, entry FROM secure", -1, &st, nullptr);
    if (sqlite3_step(st) != SQLITE_ROW) std::abort();
    id = column(st, 0);
    entry = column(st, 1);
    sqlite3_finalize(st);
    if (id != format.rowId(key)) std::abort();
    const std::size_t flipAt = (data[3] | std::size_t(data[4]) << 8) % entry.size();
    entry[flipAt] = static_cast<char>(entry[flipAt] ^ data[5]);
    const std::size_t cut = data[6] % entry.size();
    entry.resize(entry.size() - cut);
    if (data[0] & 2) id = format.rowId(key + "~");
    untouched = data[5] == 0 && cut == 0 && (data[0] & 2) == 0;
  }

  sqlite3_exec(d.db, "DELETE FROM raw", nullptr, nullptr, nullptr);
  sqlite3_bind_blob64(d.insert, 1, id.data(), id.size(), SQLITE_STATIC);
  sqlite3_bind_blob64(d.insert, 2, entry.data(), entry.size(), SQLITE_STATIC);
  if (sqlite3_step(d.insert) != SQLITE_DONE) std::abort();
  sqlite3_reset(d.insert);
  if (sqlite3_step(d.select) != SQLITE_ROW) std::abort();
  const auto row = format.decode(d.select);
  sqlite3_reset(d.select);

  if ((data[0] & 1) == 0) {
    if (row && format.rowId(row->key) != id) std::abort();  // a row opens only under its own key's id
    return 0;
  }
  if (row.has_value() != untouched) std::abort();  // a changed row never opens, an untouched one always
  if (row && (row->key != key || row->value.type != value.type || row->value.bits != value.bits ||
              row->value.text != value.text))
    std::abort();
  return 0;
}
