/*
 * Passes the registry on to registerCarCustom, which does the actual registering.
 */
#include "customization/RegisterCarCustom.h"

#include "customization/CarCustom.h"

namespace kb {

void registerCarCustomTypes(Registry& r) { registerCarCustom(r); }

}  // namespace kb
