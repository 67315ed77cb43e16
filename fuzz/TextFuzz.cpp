// Any bytes as text from outside (the web server, the store, a typed name) through UTF-8
// decoding and the shaper: decoding never yields a surrogate or a value beyond Unicode, its
// encoding decodes to the same text, and what the shaper hands the UI is valid UTF-8 with the
// lines where they were.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/PersianText.h"

namespace {
bool validScalars(const std::u32string& s) {
  return std::all_of(s.begin(), s.end(), [](char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); });
}
bool validUtf8(const std::string& s) { return kb::text::toUtf8(kb::text::toUtf32(s)) == s; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::u32string decoded = kb::text::toUtf32(in);
  if (!validScalars(decoded) || decoded.size() > in.size()) std::abort();
  const std::string encoded = kb::text::toUtf8(decoded);
  if (kb::text::toUtf32(encoded) != decoded) std::abort();
  if (validUtf8(std::string(in)) != (encoded == in)) std::abort();

  const std::string shaped = kb::text::shape(in);
  if (!validUtf8(shaped)) std::abort();
  if (std::count(shaped.begin(), shaped.end(), '\n') != std::count(in.begin(), in.end(), '\n')) std::abort();
  const std::string shown = kb::text::display(in);
  if (kb::text::isShaped(in) ? shown != in : !validUtf8(shown)) std::abort();  // shaped text is shown as it is
  return 0;
}
