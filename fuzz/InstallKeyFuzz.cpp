// Any bytes as the secure store's install key file, with or without a store beside it: the game
// always ends up with a 32-byte key in a key file only its user can read. A key file of the right size is
// used as it is; any other is kept aside, never deleted; a store the lost key made is kept aside
// too, never reused with a new key.
#include <sodium.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "fuzz/FuzzDir.h"
#include "platform/store/InstallKey.h"

namespace {
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

// byte 0: bit 0 no key file; bit 1 a store file (bytes 1-2 its length, its bytes after the key's);
// bits 2-3 the key file's mode (0600, 0644, 0400, 0666). The rest: the key file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = sodium_init() >= 0;
  if (!ready || size < 3) return 0;
  const bool keyFilePresent = (data[0] & 1) == 0;
  const bool storePresent = data[0] & 2;
  static const mode_t kModes[] = {0600, 0644, 0400, 0666};
  const mode_t mode = kModes[(data[0] >> 2) & 3];
  std::span<const std::uint8_t> keyBytes(data + 3, size - 3), storeBytes;
  if (storePresent) {
    const std::size_t storeSize = std::min<std::size_t>(data[1] | std::size_t(data[2]) << 8, keyBytes.size());
    storeBytes = keyBytes.last(storeSize);
    keyBytes = keyBytes.first(keyBytes.size() - storeSize);
  }

  const std::filesystem::path& dir = kb::fuzz::freshDir();
  const std::filesystem::path keys = dir / "keys", keyFile = keys / "secure.key", store = dir / "secure.db";
  if (keyFilePresent) {
    std::filesystem::create_directory(keys);
    kb::fuzz::writeFile(keyFile, keyBytes);
    ::chmod(keyFile.c_str(), mode);
  }
  if (storePresent) kb::fuzz::writeFile(store, storeBytes);

  const auto key = kb::store::prepareInstallKey(dir, store);
  if (!key) std::abort();  // the folder is writable: there is always a key
  struct stat sb {};
  if (::stat(keyFile.c_str(), &sb) != 0 || (sb.st_mode & 0177) != 0) std::abort();  // the user's alone (0400 too)
  const std::string onDisk = readAll(keyFile);
  if (onDisk.size() != kb::store::SecretKey::kSize || std::memcmp(onDisk.data(), key->data(), onDisk.size()) != 0)
    std::abort();
  const bool usable = keyFilePresent && keyBytes.size() == kb::store::SecretKey::kSize;
  if (usable && std::memcmp(keyBytes.data(), key->data(), keyBytes.size()) != 0) std::abort();  // the same key
  const int keptKeys = kb::fuzz::countStartingWith(keys, "secure.key.bad-");
  if (keptKeys != (keyFilePresent && !usable ? 1 : 0)) std::abort();
  if (keyFilePresent && !usable) {
    for (const auto& e : std::filesystem::directory_iterator(keys))
      if (e.path().filename().string().rfind("secure.key.bad-", 0) == 0 &&
          readAll(e.path()) != std::string(keyBytes.begin(), keyBytes.end()))
        std::abort();  // the unusable key is kept as it was
  }
  // a store made with a key the game no longer has is never opened with the new one
  if (keyFilePresent && !usable && storePresent &&
      (std::filesystem::exists(store) || kb::fuzz::countStartingWith(dir, "secure.db.badkey-") != 1))
    std::abort();
  return 0;
}
