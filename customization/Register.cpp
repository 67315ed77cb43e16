#include "customization/Register.h"

#include "platform/runtime/Registry.h"

namespace kb {

void registerCustomization(Registry& r) {
  (void)r;
}

}  // namespace kb
