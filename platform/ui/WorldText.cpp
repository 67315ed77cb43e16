/*
 * Makes world text known to the registry by name; registerWidgets() calls it last, after the
 * screen widgets.
 */
#include "platform/ui/WorldText.h"

#include "platform/runtime/Registry.h"

namespace kb::ui {

void registerWorldText(Registry& r) {
  r.add<WorldText>("WorldText")
      .field("text", &WorldText::text)
      .field("color", &WorldText::color)
      .field("characterSize", &WorldText::characterSize)
      .field("oneSided", &WorldText::oneSided);
}

}  // namespace kb::ui
