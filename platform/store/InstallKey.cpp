/*
 * Finds or makes the key that belongs to a store and keeps key and store matched.
 * prepareInstallKey() readies the key folder, then lets readKey() sort the key file into one of
 * three states. A readable key is returned as it is; otherwise a store that may depend on the lost
 * key is first renamed out of the way, and only then does makeKey() write a new one. If any of
 * those moves fails, the result is nullptr and no new key is written.
 */
#include "platform/store/InstallKey.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/store/KeepAside.h"

namespace kb::store {
namespace fs = std::filesystem;

namespace {

// True when the store file may hold entries made with the lost key: when in doubt (it cannot be
// read), it is treated as holding some, because it is then kept aside rather than reused.
bool storeHasRows(const fs::path& store) {
  std::error_code ec;
  // symlink_status looks at the name itself, so a dangling link still counts as present.
  if (!fs::exists(fs::symlink_status(store, ec))) return false;
  // An empty main file proves nothing while a "-wal" file exists, since committed rows may so far
  // be only there.
  if (fs::is_regular_file(store, ec) && fs::file_size(store, ec) == 0 && !fs::exists(store.string() + "-wal"))
    return false;
  sqlite3* db = nullptr;
  bool rows = true;
  // Opened without SQLITE_OPEN_CREATE, so the probe cannot create a store. rows starts as true, so
  // a failure to open or prepare leaves the cautious answer.
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    bool noTable = false;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      noTable = sqlite3_column_int(st, 0) == 0;
    sqlite3_finalize(st);
    st = nullptr;
    if (noTable) {
      rows = false;
    } else if (sqlite3_prepare_v2(db, "SELECT 1 FROM secure LIMIT 1", -1, &st, nullptr) == SQLITE_OK) {
      int rc = sqlite3_step(st);
      // Only SQLITE_DONE shows the table to be empty; a row and an error both count as holding
      // rows.
      rows = rc != SQLITE_DONE;
    }
    sqlite3_finalize(st);
  }
  // SQLite wants the handle closed even when opening it failed.
  sqlite3_close(db);
  return rows;
}

// The new name of the kept store ("" when there was none); false when it could not be moved.
bool keepStore(const fs::path& store, const char* tag, std::string& keptAs) {
  std::error_code ec;
  keptAs.clear();
  if (!fs::exists(fs::symlink_status(store, ec))) return true;
  std::string err;
  auto kept = keepAsideWithJournals(store, tag, &err);
  // On failure this carries the reason in brackets, so callers can put it into their log line
  // either way.
  keptAs = kept ? kept->string() : "(could not be moved: " + err + ")";
  return kept.has_value();
}

// Writes a fresh key under a temporary name and renames it into place, so a crash never leaves
// a half-written key file.
bool makeKey(const fs::path& keyFile, SecretKey& key) {
  randombytes_buf(key.data(), SecretKey::kSize);
  fs::path tmp = keyFile.string() + ".new";
  ::unlink(tmp.c_str());
  // O_EXCL refuses an existing name, which is why a leftover from an interrupted run is unlinked
  // first.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // The data is synced before the rename, otherwise a power loss could leave the final name on a
  // file without its bytes.
  bool ok = ::fchmod(fd, 0600) == 0 &&
            ::write(fd, key.data(), SecretKey::kSize) == static_cast<ssize_t>(SecretKey::kSize) && ::fsync(fd) == 0;
  // close() comes first in the expression so that it runs even after a failed write.
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(tmp.c_str(), keyFile.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Syncing the folder makes the rename itself last through a power loss. It is best effort: the
  // key is already in place, so a failure here does not fail the call.
  int dir = ::open(keyFile.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

enum class KeyState { Missing, Read, Bad };

// Only ENOENT means Missing. Any other trouble is Bad with a reason in why, so a key that exists
// but cannot be used is never mistaken for a first run. lstat does not follow links, so a symlink
// ends up as Bad too.
KeyState readKey(const fs::path& keyFile, SecretKey& key, std::string& why) {
  struct stat sb {};
  if (::lstat(keyFile.c_str(), &sb) != 0) {
    if (errno == ENOENT) return KeyState::Missing;
    why = std::strerror(errno);
    return KeyState::Bad;
  }
  if (!S_ISREG(sb.st_mode)) {
    why = "it is not a regular file";
    return KeyState::Bad;
  }
  if (sb.st_size != static_cast<off_t>(SecretKey::kSize)) {
    why = "it holds " + std::to_string(sb.st_size) + " bytes instead of " + std::to_string(SecretKey::kSize);
    return KeyState::Bad;
  }
  int fd = ::open(keyFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    why = std::strerror(errno);
    return KeyState::Bad;
  }
  // For example 0644 & 0177 is 0044, so the mode is tightened, while 0600 gives 0. The key is used
  // even if tightening fails.
  if ((sb.st_mode & 0177) != 0) {  // anything wider than 0600
    bool tightened = ::fchmod(fd, 0600) == 0;
    log::line(std::string("SecurePrefs: the install key ") + keyFile.string() + " was readable by others; " +
              (tightened ? "tightened it to user-only (0600)" : "it could not be tightened: " + std::string(std::strerror(errno))));
  }
  ssize_t n = ::read(fd, key.data(), SecretKey::kSize);
  ::close(fd);
  if (n != static_cast<ssize_t>(SecretKey::kSize)) {
    why = n < 0 ? std::strerror(errno) : "it is shorter than expected";
    return KeyState::Bad;
  }
  return KeyState::Read;
}

}  // namespace

std::unique_ptr<SecretKey> prepareInstallKey(const fs::path& dataDir, const fs::path& store) {
  fs::path keysDir = dataDir / "keys";
  fs::path keyFile = keysDir / "secure.key";
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (::mkdir(keysDir.c_str(), 0700) != 0 && errno != EEXIST) {
    log::line("SecurePrefs: cannot create the key folder " + keysDir.string() + " (" + std::strerror(errno) +
              "); values are kept in memory only this session");
    return nullptr;
  }
  struct stat sb {};
  // An existing folder keeps its old mode through mkdir, so 0755 (0755 & 0077 is 0055) is narrowed
  // here. The S_ISDIR test on lstat's result keeps chmod from following a link.
  if (::lstat(keysDir.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode) && (sb.st_mode & 0077) != 0) ::chmod(keysDir.c_str(), 0700);

  auto key = std::make_unique<SecretKey>();
  std::string why;
  switch (readKey(keyFile, *key, why)) {
    case KeyState::Read:
      return key;
    case KeyState::Missing:
      // A store without rows stays where it is and is used with the new key.
      if (storeHasRows(store)) {
        // never a new key over old entries: they would all read as missing and be lost
        std::string kept;
        bool moved = keepStore(store, "nokey", kept);
        log::line("SecurePrefs: the install key " + keyFile.string() + " is missing but a store exists; " +
                  (moved ? "kept the old store as " + kept + " and started a fresh one"
                         : "the old store " + kept + "; values are kept in memory only this session"));
        if (!moved) return nullptr;
      }
      break;
    case KeyState::Bad: {
      std::string err;
      auto keptKey = keepAside(keyFile, "bad", &err);
      std::string keptStore;
      bool storeMoved = keepStore(store, "badkey", keptStore);
      log::line("SecurePrefs: the install key " + keyFile.string() + " is unusable (" + why + "); kept it as " +
                (keptKey ? keptKey->string() : "(could not be moved: " + err + ")") +
                (keptStore.empty() ? std::string() : " and its store as " + keptStore) + ", and started afresh");
      // Both moves must succeed: makeKey() renames over whatever has the key's name, and a store
      // left behind would hold entries the new key cannot read.
      if (!keptKey || !storeMoved) return nullptr;
      break;
    }
  }
  if (!makeKey(keyFile, *key)) {
    log::line("SecurePrefs: cannot write a new install key " + keyFile.string() + " (" + std::strerror(errno) +
              "); values are kept in memory only this session");
    return nullptr;
  }
  return key;
}

}  // namespace kb::store
