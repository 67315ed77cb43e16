#include "missions/Register.h"

#include "missions/RegisterTestTimer.h"
#include "missions/StreetRace.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerMissions(Registry& r) {
  (void)r;
  registerTestTimer(r);
  registerStreetRaces(r);
}

}  // namespace kb
