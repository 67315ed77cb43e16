/*
 * Seals each SecurePrefs entry into an id and an encrypted blob, and opens them again at load.
 * Both directions rebuild the associated data and the row id from the same helpers, so a change to
 * either must keep them in step or saved rows stop opening. Ids of rows that fail go into badIds_,
 * which missingRead later consults to explain why a requested key is missing. decode and bind
 * share the scratch buffer plain_, which works because loading ends before the writer thread
 * starts.
 */
#include "platform/store/SecureFormat.h"

#include <sodium.h>
#include <sqlite3.h>

#include <cstring>

#include "platform/log/Log.h"
#include "platform/store/KeepAside.h"

namespace kb::store {

namespace {
constexpr std::size_t kIdSize = 32;
constexpr std::size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Version and type bytes, then the nonce: 2 + 24 = 26 bytes before the ciphertext.
constexpr std::size_t kHeader = 2 + kNonce;
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "KbSecure";

// Shifts fix the order as little-endian on any host: 0x12345678 is written as 78 56 34 12.
void putU32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint32_t getU32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// version | type | u32 id length | id
std::vector<unsigned char> associatedData(unsigned char version, unsigned char type, std::string_view id) {
  // With a 32-byte id this is 38 bytes. They are authenticated but not stored as such; decode
  // rebuilds them from the row.
  std::vector<unsigned char> ad(2 + 4 + id.size());
  ad[0] = version;
  ad[1] = type;
  putU32(ad.data() + 2, static_cast<uint32_t>(id.size()));
  std::memcpy(ad.data() + 6, id.data(), id.size());
  return ad;
}
}  // namespace

SecureFormat::SecureFormat(const SecretKey& installKey) {
  // Subkey numbers 1 and 2 give independent keys for encryption and hashing. Changing a number or
  // the context string makes every saved row unreadable.
  crypto_kdf_derive_from_key(aeadKey_.data(), SecretKey::kSize, 1, kKdfContext, installKey.data());
  crypto_kdf_derive_from_key(idKey_.data(), SecretKey::kSize, 2, kKdfContext, installKey.data());
}

const char* SecureFormat::createSql() const {
  // Compared as exact text when the file is opened, so any edit makes existing files count as
  // unusable.
  return "CREATE TABLE secure(id BLOB PRIMARY KEY NOT NULL, entry BLOB NOT NULL) WITHOUT ROWID";
}

// The hash has no random part, so the same name gives the same id each time and the upsert
// replaces that key's earlier row.
std::string SecureFormat::rowId(std::string_view key) const {
  std::string id(kIdSize, '\0');
  crypto_generichash(reinterpret_cast<unsigned char*>(id.data()), kIdSize,
                     reinterpret_cast<const unsigned char*>(key.data()), key.size(), idKey_.data(), SecretKey::kSize);
  return id;
}

std::optional<StoredRow> SecureFormat::decode(sqlite3_stmt* st) {
  auto blob = [&](int col) {
    const void* p = sqlite3_column_blob(st, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(st, col)))
             : std::string();
  };
  std::string id = blob(0);
  std::string entry = blob(1);
  auto fail = [&]() -> std::optional<StoredRow> {
    badIds_.insert(id);
    return std::nullopt;
  };
  // The shortest possible entry is 26 header + 16 tag + 4 name length = 46 bytes. This also keeps
  // the size subtractions below from wrapping.
  if (id.size() != kIdSize || entry.size() < kHeader + kTag + 4) return fail();
  auto* e = reinterpret_cast<const unsigned char*>(entry.data());
  unsigned char version = e[0], type = e[1];
  if (version != kVersion || type < 1 || type > 3) return fail();
  std::vector<unsigned char> ad = associatedData(version, type, id);
  std::size_t cipherLen = entry.size() - kHeader;
  plain_.resize(cipherLen - kTag);
  unsigned long long plainLen = 0;
  // The tag is checked here, so nothing in plain_ is used unless header, id and ciphertext all
  // match what was sealed.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain_.data(), &plainLen, nullptr, e + kHeader, cipherLen, ad.data(),
                                                 ad.size(), e + 2, aeadKey_.data()) != 0)
    return fail();
  StoredRow r;
  std::size_t nameLen = getU32(plain_.data());
  // plainLen is at least 4 thanks to the size check above. For an int under "RZC" it is 11, so
  // nameLen 3 passes against 7 and leaves 4 bytes of value.
  bool ok = nameLen <= plainLen - 4;
  if (ok) {
    r.key.assign(reinterpret_cast<const char*>(plain_.data() + 4), nameLen);
    std::size_t valueLen = plainLen - 4 - nameLen;
    const unsigned char* v = plain_.data() + 4 + nameLen;
    r.value.type = static_cast<ValueType>(type);
    if (r.value.type == ValueType::String) {
      r.value.text.assign(reinterpret_cast<const char*>(v), valueLen);
    } else {
      ok = valueLen == 4;
      if (ok) r.value.bits = getU32(v);
    }
    ok = ok && sodium_memcmp(rowId(r.key).data(), id.data(), kIdSize) == 0;
  }
  // Wiped before ok is tested, so the decrypted bytes are cleared on both outcomes.
  sodium_memzero(plain_.data(), plain_.size());
  if (!ok) return fail();
  return r;
}

// Builds the plaintext, seals it and binds the result. An int under "RZC" takes 4 + 3 + 4 = 11
// plaintext bytes and becomes an entry of 26 + 11 + 16 = 53 bytes.
bool SecureFormat::bind(sqlite3_stmt* st, std::string_view key, const Entry& value) {
  idBuf_ = rowId(key);
  unsigned char type = static_cast<unsigned char>(value.type);
  std::size_t valueLen = value.type == ValueType::String ? value.text.size() : 4;
  plain_.resize(4 + key.size() + valueLen);
  putU32(plain_.data(), static_cast<uint32_t>(key.size()));
  if (!key.empty()) std::memcpy(plain_.data() + 4, key.data(), key.size());
  unsigned char* v = plain_.data() + 4 + key.size();
  if (value.type == ValueType::String) {
    if (!value.text.empty()) std::memcpy(v, value.text.data(), valueLen);
  } else {
    putU32(v, value.bits);
  }
  entryBuf_.assign(kHeader + plain_.size() + kTag, '\0');
  auto* e = reinterpret_cast<unsigned char*>(entryBuf_.data());
  e[0] = kVersion;
  e[1] = type;
  // The nonce must be new for every write, even of an unchanged value, because all entries share
  // one key.
  randombytes_buf(e + 2, kNonce);
  std::vector<unsigned char> ad = associatedData(kVersion, type, idBuf_);
  unsigned long long cipherLen = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(e + kHeader, &cipherLen, plain_.data(), plain_.size(), ad.data(),
                                             ad.size(), nullptr, e + 2, aeadKey_.data());
  sodium_memzero(plain_.data(), plain_.size());
  // SQLite does not copy SQLITE_STATIC data, so the buffers are members that outlive this call;
  // the next bind overwrites them, so the statement must be stepped first.
  return sqlite3_bind_blob64(st, 1, idBuf_.data(), idBuf_.size(), SQLITE_STATIC) == SQLITE_OK &&
         sqlite3_bind_blob64(st, 2, entryBuf_.data(), entryBuf_.size(), SQLITE_STATIC) == SQLITE_OK;
}

void SecureFormat::missingRead(std::string_view key) {
  // With no bad rows, or for a key already looked up, this returns before any hashing. The key is
  // recorded before the comparison, so a repeated miss is hashed and logged at most once.
  if (badIds_.empty() || checkedKeys_.count(key)) return;
  checkedKeys_.emplace(key);
  if (!badIds_.count(rowId(key))) return;
  // the key the game asked for, never the value nor other keys' names
  log::line("SecurePrefs: the saved value of \"" + printable(key) +
            "\" failed its integrity check (changed, moved or from another install); it reads as missing until set again");
}

void SecureFormat::reportLoad() {
  // Only the number is logged, since the key names of these rows could not be recovered.
  if (!badIds_.empty())
    log::line("SecurePrefs: " + std::to_string(badIds_.size()) +
              " saved entries failed their integrity check and read as missing");
}

}  // namespace kb::store
