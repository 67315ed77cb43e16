#pragma once
// One stored value: its type and its bytes. Ints and floats keep their 32 bits as they are, so a
// float round-trips bit for bit (it never passes through text or double).
#include <cstdint>
#include <string>

namespace kb::store {

enum class ValueType : uint8_t { Int = 1, Float = 2, String = 3 };

struct Entry {
  ValueType type = ValueType::Int;
  uint32_t bits = 0;  // Int: the two's-complement bits; Float: the IEEE-754 bits
  std::string text;   // String only
};

struct StoredRow {
  std::string key;
  Entry value;
};

}  // namespace kb::store
