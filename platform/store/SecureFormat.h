#pragma once
// Rows of SecurePrefs: secure(id BLOB, entry BLOB).
//
//   id     keyed BLAKE2b (32 bytes) of the key name, with a subkey of the install key: the file
//          shows no key names, and a key's row is found again without them
//   entry  version (1) | type (1) | nonce (24) | XChaCha20-Poly1305 ciphertext + tag (16)
//   plaintext  u32 name length | name | value (int and float: 4 bytes little-endian; string: the rest)
//   associated data  version | type | u32 id length | id
//
// A fresh random nonce per write. The associated data binds the entry to its row, hence to its key
// name (the id is a keyed hash of exactly the name's bytes, NULs included), and to its type; after
// opening, the id of the decrypted name must equal the row's id. An entry copied to another row,
// re-typed, cut short, of an unknown version or made with another install key fails to open and
// reads as missing.
#include <set>
#include <string>
#include <vector>

#include "platform/store/RowFormat.h"
#include "platform/store/SecretKey.h"

namespace kb::store {

class SecureFormat final : public RowFormat {
 public:
  static constexpr unsigned char kVersion = 1;
  explicit SecureFormat(const SecretKey& installKey);

  const char* label() const override { return "SecurePrefs"; }
  const char* table() const override { return "secure"; }
  const char* createSql() const override;
  const char* selectSql() const override { return "SELECT id, entry FROM secure"; }
  const char* upsertSql() const override { return "INSERT OR REPLACE INTO secure(id, entry) VALUES(?1, ?2)"; }
  std::optional<StoredRow> decode(sqlite3_stmt* row) override;
  bool bind(sqlite3_stmt* upsert, std::string_view key, const Entry& value) override;
  void missingRead(std::string_view key) override;
  void reportLoad() override;

  std::string rowId(std::string_view key) const;  // the row id of a key name

 private:
  SecretKey aeadKey_;             // encrypts the entries
  SecretKey idKey_;               // hashes key names into row ids
  std::set<std::string> badIds_;  // rows that failed to open at load
  std::set<std::string, std::less<>> checkedKeys_;  // missing keys already compared with badIds_ this session
  std::string idBuf_, entryBuf_;  // bound to the upsert until its step
  std::vector<unsigned char> plain_;
};

}  // namespace kb::store
