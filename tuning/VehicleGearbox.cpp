// The gearbox of VehicleCustomizer: automatic or manual from the stored "GearType".
#include "tuning/VehicleCustomizer.h"

#include "core/StoredKeys.h"
#include "platform/store/Prefs.h"
#include "tuning/VehicleCustomizerParts.h"
#include "tuning/VehicleSetup.h"

namespace kb {

using namespace customizer;

void VehicleCustomizer::CheckGear() {
  // 1 is the manual box; 0 and 2 are automatic, and so is a value outside the settings' list of
  // three (a hand-edited store), since only 1 shows the gear-shift buttons a manual box needs
  const int32_t type = SecurePrefs::GetInt(keys::GearType);
  const bool automatic = type != 1;
  setToggle(transmission, automatic);
  VehicleSetup::SetTransmission(automatic);
}

}  // namespace kb
