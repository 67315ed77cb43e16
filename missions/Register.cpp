#include "missions/Register.h"

#include "missions/ParkingLevel.h"
#include "missions/RegisterTestTimer.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerMissions(Registry& r) {
  registerParking(r);
  registerTestTimer(r);
}

}  // namespace kb
