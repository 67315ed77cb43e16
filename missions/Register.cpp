#include "missions/Register.h"

#include "platform/runtime/Registry.h"

namespace kb {

void registerMissions(Registry& r) {
  (void)r;
}

}  // namespace kb
