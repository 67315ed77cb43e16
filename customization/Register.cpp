#include "customization/Register.h"

#include "customization/RegisterCatalogue.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerCustomization(Registry& r) {
  (void)r;
  registerCatalogue(r);
}

}  // namespace kb
