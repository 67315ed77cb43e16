#include "missions/Register.h"

#include "missions/RegisterTestTimer.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerMissions(Registry& r) {
  (void)r;
  registerTestTimer(r);
}

}  // namespace kb
