#pragma once
// The car's dashboard in the interior view.
//
//   DashboardInputs  every frame: the clock ("hh:mm", 12-hour), the active player vehicle's state
//                    mirrored into its fields, and the turbo and nitrous gauges shown only for a
//                    car that has those kits (left as they are while the car cannot be driven)
//   TurboNeddle      every frame: the boost and nitrous needles, set absolutely from the figures
//   DashboardGauges  the displays that read DashboardInputs: speed and rev needles, the gear,
//                    the warning lights; and the detailed interior while the camera sits inside
//   VehicleInputs    the driver's record as plain fields, passed on to the car it sits on
//
// A needle turns clockwise as the driver sees it, about its own z axis: 0 at the start of its
// scale, −270° at the end.
#include <string>

#include "platform/runtime/Component.h"

namespace kb {

class VehicleController;

class DashboardInputs : public Component {
 public:
  GameObject* HitImg = nullptr;     // the hit indicator the police chase shows
  GameObject* Clock = nullptr;      // has a WorldText; looked up as "DashboadrClock" when not set
  std::string Time;                 // the last clock text
  GameObject* turboGauge = nullptr;
  GameObject* NOSGauge = nullptr;
  float RPM = 0;
  float KMH = 0;
  int32_t direction = 1;            // 1 forward, -1 reverse
  float Gear = 0;                   // -1 reverse, 0 neutral, 1..n
  bool changingGear = false;
  bool NGear = false;               // neutral
  bool ABS = false, ESP = false;    // acting at this moment
  bool Park = false;                // handbrake applied
  bool Headlights = false;          // low or high beam
  int32_t indicators = 0;           // 0 off, 1 left, 2 right, 3 all

  static std::string clockText(int hour, int minute);  // "hh:mm" on the 12-hour clock: 14:05 -> "02:05", 00:30 -> "12:30"

  void GetValues();
  void OnClock();
  void OffClock();
  void update() override { GetValues(); }
};

class TurboNeddle : public Component {
 public:
  GameObject* BoostNeedle = nullptr;
  GameObject* NoSNeedle = nullptr;
  float BoostNeedleRotation = 0;    // degrees
  float NoSNeedleRotation = 0;

  void GetValues();
  void update() override { GetValues(); }
};

class DashboardGauges : public Component {
 public:
  DashboardInputs* dashboard = nullptr;
  GameObject* SpeedNeedle = nullptr;
  GameObject* RpmNeedle = nullptr;
  GameObject* GearText = nullptr;   // has a WorldText: "R", "N", "1"...
  float speedScale = 240;           // km/h at the end of the dial
  float rpmScale = 8000;
  GameObject* AbsLight = nullptr;   // each lamp shown while its state is on
  GameObject* EspLight = nullptr;
  GameObject* ParkLight = nullptr;
  GameObject* HeadlightLight = nullptr;
  GameObject* LeftIndicator = nullptr;
  GameObject* RightIndicator = nullptr;
  GameObject* Interior = nullptr;     // the detailed cabin, shown while the camera is inside this car
  GameObject* InteriorLow = nullptr;  // the plain one, shown otherwise

  static std::string gearText(float gear, bool neutral);  // "R", "N" or the gear's number
  void update() override;

 private:
  void showInside();
};

class VehicleInputs : public Component {
 public:
  float throttleInput = 0, brakeInput = 0, steerInput = 0, clutchInput = 0, handbrakeInput = 0, boostInput = 0;
  int32_t gearInput = 0;

  void SetInput(float throttle, float brake, float steer, float clutch, float handbrake, float boost);
  void SetInput(float throttle, float brake, float steer, float clutch, float handbrake);
  void SetInput(float throttle, float brake, float steer, float handbrake);
  void SetInput(float throttle, float brake, float steer);

 private:
  void pass();  // the fields to the car this record sits on
};

void registerDashboard(Registry& r);

}  // namespace kb
