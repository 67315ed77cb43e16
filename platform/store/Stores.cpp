/*
 * Opens the game's two key-value stores, a plain one in prefs.db and an encrypted one in
 * secure.db, under one data directory. The plain store is opened first because the secure one
 * receives a pointer to it. The secure path starts libsodium, obtains the install key, takes over
 * carried entries and then opens its database; if either of the first two steps fails, it gets a
 * store without a file.
 */
#include <sodium.h>

#include <cstdlib>

#include "platform/log/Log.h"
#include "platform/store/Carry.h"
#include "platform/store/InstallKey.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/PlainFormat.h"
#include "platform/store/SecureFormat.h"

namespace kb::store {

namespace {
// A RowFormat for a store that never reaches a file: nothing is read, nothing is written.
class MemoryOnly final : public RowFormat {
 public:
  const char* label() const override { return "SecurePrefs"; }
  const char* table() const override { return "secure"; }
  const char* createSql() const override { return ""; }
  const char* selectSql() const override { return ""; }
  const char* upsertSql() const override { return ""; }
  std::optional<StoredRow> decode(sqlite3_stmt*) override { return std::nullopt; }
  bool bind(sqlite3_stmt*, std::string_view, const Entry&) override { return false; }
};
}  // namespace

std::unique_ptr<KeyValueStore> openPrefs(const std::filesystem::path& dataDir, const StoreOptions& options) {
  return std::make_unique<KeyValueStore>(std::make_unique<PlainFormat>(), dataDir / "prefs.db", options);
}

namespace {
std::unique_ptr<KeyValueStore> openSecure(const std::filesystem::path& dataDir, const StoreOptions& options,
                                          KeyValueStore* commitsWith) {
  std::filesystem::path file = dataDir / "secure.db";
  std::unique_ptr<SecretKey> key;
  // Has to come before any SecretKey exists, since that needs libsodium initialised. Repeated
  // calls are harmless: sodium_init then returns 1, and a negative result alone means failure.
  if (sodium_init() < 0)
    log::line("SecurePrefs: the crypto library cannot start; values are kept in memory only this session");
  else
    key = prepareInstallKey(dataDir, file);
  if (!key) {
    // no file: the store keeps everything in memory
    return std::make_unique<KeyValueStore>(std::make_unique<MemoryOnly>(), std::filesystem::path(), options);
  }
  // a frame the last game committed to the plain file but not yet to this one
  takeCarried(dataDir / "prefs.db", file, *key);
  // SecureFormat holds keys of its own, so the install key can be wiped when this function
  // returns.
  return std::make_unique<KeyValueStore>(std::make_unique<SecureFormat>(*key), file, options, commitsWith);
}
}  // namespace

Stores openStores(const std::filesystem::path& dataDir, const StoreOptions& options) {
  Stores s;
  s.prefs = openPrefs(dataDir, options);
  s.secure = openSecure(dataDir, options, s.prefs.get());
  return s;
}

std::unique_ptr<KeyValueStore> openSecurePrefs(const std::filesystem::path& dataDir, const StoreOptions& options) {
  return openSecure(dataDir, options, nullptr);
}

// An empty variable counts as unset. HOME=/home/u without XDG_DATA_HOME gives
// /home/u/.local/share/khiaban; with neither, the path is relative to the working directory.
std::filesystem::path defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::filesystem::path(xdg) / "khiaban";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "khiaban";
}

}  // namespace kb::store
