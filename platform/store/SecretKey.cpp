/*
 * Allocates the key with libsodium's guarded allocator, zeroes it, and frees it through the
 * matching sodium_free.
 */
#include "platform/store/SecretKey.h"

#include <sodium.h>

#include <new>

namespace kb::store {

SecretKey::SecretKey() : bytes_(static_cast<unsigned char*>(sodium_malloc(kSize))) {
  if (!bytes_) throw std::bad_alloc();
  sodium_memzero(bytes_, kSize);
}

SecretKey::~SecretKey() { sodium_free(bytes_); }

}  // namespace kb::store
