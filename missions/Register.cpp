/*
 * Registers the mission components and the script commands in one call, handing the same registry
 * to each group's own function in turn.
 */
#include "missions/Register.h"

#include "missions/LevelsRegister.h"
#include "missions/ParkingLevel.h"
#include "missions/RegisterTestTimer.h"
#include "missions/ScriptCommands.h"
#include "missions/StreetRace.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerMissions(Registry& r) {
  registerParking(r);
  registerTestTimer(r);
  registerStreetRaces(r);
  registerLevels(r);
  registerDriftMissions(r);
  registerMissionCommands(r);
}

}  // namespace kb
