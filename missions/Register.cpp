#include "missions/Register.h"

#include "missions/StreetRace.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerMissions(Registry& r) {
  (void)r;
  registerStreetRaces(r);
}

}  // namespace kb
