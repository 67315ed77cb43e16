#include "customization/Register.h"

#include "customization/RegisterWorkshop.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerCustomization(Registry& r) {
  registerWorkshop(r);
}

}  // namespace kb
