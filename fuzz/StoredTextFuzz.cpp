// Stored strings the player sees, as a damaged store or an edited save may hold them: a car's
// plate text and the profile name. A plate shows a stored text only when it fits a plate (valid
// UTF-8, at most the plate's length, plate characters only); a text the workshop's editor accepts
// always fits, so a bought plate is never refused after it was paid for. A profile name of any
// bytes is shaped into valid UTF-8 for its label.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "customization/CarCustom.h"
#include "customization/plates/PlateChanger.h"
#include "platform/text/PersianText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (kb::CarCustom::plateTextFits(text)) {
    const std::u32string cps = kb::text::toUtf32(text);
    if (kb::text::toUtf8(cps) != text) std::abort();  // shown glyph by glyph: it must decode cleanly
    if (cps.size() > static_cast<std::size_t>(kb::CarCustom::kPlateTextLimit)) std::abort();
  }
  if (kb::PlateChanger::validPlateText(text) && !kb::CarCustom::plateTextFits(kb::text::display(text))) std::abort();

  const std::string name = kb::text::display(text);  // the profile panel's label of a stored name
  if (!kb::text::isShaped(text) && kb::text::toUtf8(kb::text::toUtf32(name)) != name) std::abort();
  return 0;
}
