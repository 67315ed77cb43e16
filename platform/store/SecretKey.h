#pragma once
// 32 secret bytes in guarded memory (locked, wiped when freed).
#include <cstddef>

namespace kb::store {

class SecretKey {
 public:
  static constexpr std::size_t kSize = 32;
  SecretKey();   // zeroed; libsodium must be initialised
  ~SecretKey();  // wipes and frees
  SecretKey(const SecretKey&) = delete;
  SecretKey& operator=(const SecretKey&) = delete;
  unsigned char* data() { return bytes_; }
  const unsigned char* data() const { return bytes_; }

 private:
  unsigned char* bytes_;
};

}  // namespace kb::store
