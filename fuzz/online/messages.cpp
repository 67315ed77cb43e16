// The server's message list as a hostile server might send it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/ServerLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  if (const auto message = kb::online::lastMessage(body)) {
    // the fields come from one entry: neither holds a separator
    for (std::string_view field : {std::string_view(message->text), std::string_view(message->identifier)})
      if (field.find(':') != std::string_view::npos || field.find('#') != std::string_view::npos) __builtin_trap();
  }
  return 0;
}
