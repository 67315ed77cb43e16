#pragma once
// Rows of Prefs: prefs(key BLOB, type INTEGER, value). The key and string values are blobs so
// every byte (embedded NULs, any Unicode) comes back as it was; ints and floats are stored as
// integers holding their 32 bits.
#include "platform/store/RowFormat.h"

namespace kb::store {

class PlainFormat final : public RowFormat {
 public:
  const char* label() const override { return "Prefs"; }
  const char* table() const override { return "prefs"; }
  const char* createSql() const override;
  const char* selectSql() const override { return "SELECT key, type, value FROM prefs"; }
  const char* upsertSql() const override { return "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"; }
  const char* companionSql() const override;
  std::optional<StoredRow> decode(sqlite3_stmt* row) override;
  bool bind(sqlite3_stmt* upsert, std::string_view key, const Entry& value) override;
  void reportLoad() override;

 private:
  int unreadable_ = 0;  // rows with a type or value this game never writes
};

}  // namespace kb::store
