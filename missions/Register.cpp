#include "missions/Register.h"

#include "missions/ParkingLevel.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerMissions(Registry& r) {
  registerParking(r);
}

}  // namespace kb
