/*
 * Runs the four registration functions of the customization code on one Registry, so that a single
 * call registers all their types.
 */
#include "customization/Register.h"

#include "customization/RegisterCatalogue.h"
#include "customization/RegisterCarCustom.h"
#include "customization/RegisterWorkshop.h"
#include "customization/StickerRegister.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerCustomization(Registry& r) {
  registerCatalogue(r);
  registerCarCustomTypes(r);
  registerWorkshop(r);
  registerStickers(r);
}

}  // namespace kb
