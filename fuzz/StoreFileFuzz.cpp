// Any bytes as a store's database file (and, when asked, its write-ahead log) in the data folder,
// opened as the game opens its stores: the file opens as it is, or it is kept aside and a fresh
// one started. Either way the store ends up with a file it can write, and every row it read is
// one of the types it writes.
#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "fuzz/FuzzDir.h"
#include "platform/store/PlainFormat.h"
#include "platform/store/SecureFormat.h"
#include "platform/store/StoreFile.h"

// byte 0, bit 0: the secure store (else the plain one); bit 1: bytes 1-2 give the length of the
// database, the rest is its "-wal" file. Then the database's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = sodium_init() >= 0;
  static kb::store::SecretKey* key = [] {
    auto* k = new kb::store::SecretKey();
    for (std::size_t i = 0; i < kb::store::SecretKey::kSize; ++i) k->data()[i] = static_cast<unsigned char>(i);
    return k;
  }();
  if (!ready || size < 1) return 0;
  const bool secure = data[0] & 1;
  std::span<const std::uint8_t> db(data + 1, size - 1), wal;
  if (data[0] & 2) {
    if (size < 3) return 0;
    const std::size_t dbSize = std::min<std::size_t>(data[1] | std::size_t(data[2]) << 8, size - 3);
    db = std::span(data + 3, dbSize);
    wal = std::span(data + 3 + dbSize, size - 3 - dbSize);
  }
  const std::filesystem::path& dir = kb::fuzz::freshDir();
  const std::filesystem::path file = dir / (secure ? "secure.db" : "prefs.db");
  kb::fuzz::writeFile(file, db);
  if (data[0] & 2) kb::fuzz::writeFile(file.string() + "-wal", wal);

  std::unique_ptr<kb::store::RowFormat> format;
  if (secure)
    format = std::make_unique<kb::store::SecureFormat>(*key);
  else
    format = std::make_unique<kb::store::PlainFormat>();
  kb::store::OpenedFile opened = kb::store::openStoreFile(file, *format, 0);
  if (!opened.db) std::abort();  // the folder is writable: a store always gets a file
  for (const kb::store::StoredRow& r : opened.rows) {
    const auto t = r.value.type;
    if (t != kb::store::ValueType::Int && t != kb::store::ValueType::Float && t != kb::store::ValueType::String)
      std::abort();
  }
  // rows rescued from a damaged file: that file was kept aside, not thrown away
  const std::string name = file.filename().string();
  if (opened.rowsNeedWriting && kb::fuzz::countStartingWith(dir, name + ".corrupt-") == 0) std::abort();

  // the opened file takes a row the way the writer writes one
  sqlite3_stmt* upsert = nullptr;
  kb::store::Entry e;
  e.type = kb::store::ValueType::String;
  e.text = "x";
  if (sqlite3_prepare_v2(opened.db, format->upsertSql(), -1, &upsert, nullptr) != SQLITE_OK ||
      !format->bind(upsert, "k", e) || sqlite3_step(upsert) != SQLITE_DONE)
    std::abort();
  sqlite3_finalize(upsert);
  sqlite3_close(opened.db);
  return 0;
}
