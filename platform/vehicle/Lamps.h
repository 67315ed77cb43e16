#pragma once
// Lamp switching: low beam, high beam, daytime low beam, indicators, and the dashboard light button.

#include "platform/vehicle/VehicleFigures.h"

namespace kb::vehicle {

enum class Indicators { Off, Left, Right, All };

class LampsState {
 public:
  bool lowBeam = false;
  bool highBeam = false;
  bool daytimeLowBeam = false;
  Indicators indicators = Indicators::Off;

  // The dashboard light button: off -> low -> low + high -> off.
  void cycle() {
    if (!lowBeam) { lowBeam = true; highBeam = false; }
    else if (!highBeam) highBeam = true;
    else LightsOff();
  }
  void LightsOff() { lowBeam = false; highBeam = false; }

  bool lit(LampKind kind) const {
    switch (kind) {
      case LampKind::Headlight: return lowBeam;
      case LampKind::ParkLight: return lowBeam || highBeam;
      case LampKind::HighBeamHeadlight: return highBeam;
      case LampKind::Daylight: return daytimeLowBeam || lowBeam;
      case LampKind::HighBeamDaylight: return highBeam;
    }
    return false;
  }
  // Indicator lamps blink at 1.5 Hz; `time` is any running clock in seconds.
  static bool blinkOn(float time) { return static_cast<int>(time * 3.0f) % 2 == 0; }
};

}  // namespace kb::vehicle
