#include "customization/Register.h"

#include "customization/RegisterCarCustom.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerCustomization(Registry& r) {
  registerCarCustomTypes(r);
}

}  // namespace kb
