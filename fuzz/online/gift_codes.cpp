// The gift-code list as a hostile server might send it, looked up with a typed code: the first
// byte says how many of the following bytes are the typed code, the rest is the list.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/ServerLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t typedLength = data[0] % 32 < size - 1 ? data[0] % 32 : size - 1;
  const std::string_view typed(reinterpret_cast<const char*>(data + 1), typedLength);
  const std::string_view body(reinterpret_cast<const char*>(data + 1 + typedLength), size - 1 - typedLength);
  const kb::online::GiftLookup found = kb::online::findGiftCode(body, typed);
  if (found.match == kb::online::GiftMatch::Found) {
    // only a whole entry with a positive amount is ever granted, and only for the typed code
    if (found.amount <= 0 || found.code != typed || typed.find(':') != std::string_view::npos) __builtin_trap();
  }
  for (std::string_view entry : kb::online::listEntries(body))
    if (entry.find(':') != std::string_view::npos) __builtin_trap();
  (void)kb::online::parseDecimal(body.substr(0, 16));
  return 0;
}
