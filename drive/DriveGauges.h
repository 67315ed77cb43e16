#pragma once
// The chase view's gauges: road speed, the gear and the engine's revolutions of the active player
// vehicle, brought up to date once a frame after the physics and the updates.
#include <string>

#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

class DriveGauges : public Component {
 public:
  ui::Text* SpeedTxt = nullptr;  // whole km/h
  ui::Text* GearTxt = nullptr;   // "R", "N" or the gear's number
  ui::Image* RevBar = nullptr;   // filled to the revolutions' share of the cut-off
  Color revColor{1.0f, 0.62f, 0.10f, 1.0f};
  Color redlineColor{0.95f, 0.22f, 0.20f, 1.0f};
  float redline = 0.9f;          // share of the cut-off from which the bar shows red

  static std::string gearText(int gear);  // -1 "R", 0 "N", n "n"

  void lateUpdate() override;
};

void registerDriveGauges(Registry& r);

}  // namespace kb
