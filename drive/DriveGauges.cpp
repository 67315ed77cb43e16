/*
 * Copies figures from the active player vehicle's model into the gauge widgets. Unset widgets are
 * skipped one by one, and without a vehicle or model the gauges keep what they last showed.
 */
#include "drive/DriveGauges.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/simulation/VehicleController.h"

namespace kb {

std::string DriveGauges::gearText(int gear) {
  if (gear < 0) return "R";
  if (gear == 0) return "N";
  return std::to_string(gear);
}

void DriveGauges::lateUpdate() {
  VehicleController* v = activePlayerVehicle(engine());
  if (!v || !v->model()) return;
  const vehicle::VehicleModel& m = *v->model();
  if (SpeedTxt) SpeedTxt->text = std::to_string(static_cast<int>(std::lround(m.speed())));
  if (GearTxt) GearTxt->text = gearText(m.currentGear());
  if (RevBar) {
    // The floor of 1 rules out a division by zero. With a maximum of 7000, 6650 rpm fill 0.95 of
    // the bar, past the default redline of 0.9, so it takes redlineColor.
    const float cutOff = std::max(1.0f, m.figures().maxEngineRPM);
    const float share = std::clamp(m.engineRPM() / cutOff, 0.0f, 1.0f);
    RevBar->fillAmount = share;
    RevBar->color = share >= redline ? redlineColor : revColor;
  }
}

void registerDriveGauges(Registry& r) {
  r.add<DriveGauges>("DriveGauges")
      .field("SpeedTxt", &DriveGauges::SpeedTxt)
      .field("GearTxt", &DriveGauges::GearTxt)
      .field("RevBar", &DriveGauges::RevBar)
      .field("redline", &DriveGauges::redline);
}

}  // namespace kb
