#pragma once
// The per-install key of SecurePrefs: 32 random bytes in DIR/keys/secure.key, made on first run,
// readable by the user only (file 0600, folder 0700). There is no built-in key. When the key
// and the store it encrypts no longer belong together, both are kept aside (never deleted) and
// started afresh:
//   - no key file and no store (or an empty one): a new key;
//   - no key file but a store with rows: the store is kept aside as secure.db.nokey-TIME, new key;
//   - a key file others may read: tightened to 0600, one log line;
//   - a key file of the wrong size or unreadable: it is kept aside as secure.key.bad-TIME with its
//     store as secure.db.badkey-TIME, new key, empty store.
#include <filesystem>
#include <memory>

#include "platform/store/SecretKey.h"

namespace kb::store {

// nullptr when no key can be read or made (the caller keeps values in memory only).
std::unique_ptr<SecretKey> prepareInstallKey(const std::filesystem::path& dataDir, const std::filesystem::path& store);

}  // namespace kb::store
