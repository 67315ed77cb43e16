#include "missions/Register.h"

#include "missions/LevelsRegister.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerMissions(Registry& r) {
  registerLevels(r);
  registerDriftMissions(r);
}

}  // namespace kb
