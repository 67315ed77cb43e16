#pragma once
// The set-up of one vehicle: single-value changes (suspension, camber, limits, kit flags, assists,
// colours) and its saving and loading in Prefs under the vehicle's object name followed by a fixed
// suffix ("Car1(Clone)_MaximumSpeed"). No state of its own: everything lives on the vehicle and in
// Prefs. Every operation that takes a vehicle first checks that there is one.
//
// Colours are kept as four float keys: KEY + "_r", "_g", "_b", "_a" (a float round-trips exactly);
// a colour counts as stored only when all four exist.
//
// The aftermarket parts add their km/h to the car while it is shown or driven (ItemProperty). The
// stored "_MaximumSpeed" is the car's own figure without that bonus: SaveStats leaves it out and
// LoadStats adds it back, so saving a car that carries its parts never counts them twice.
#include <string>
#include <string_view>

#include "platform/runtime/Math.h"
#include "platform/simulation/VehicleController.h"

namespace kb {

struct VehicleSetup {
  // [SECTION] persistence
  static bool CheckVehicle(VehicleController* vehicle);  // false (and "Vehicle is missing!" logged) without one
  static void SaveFuel(VehicleController* vehicle);
  static void LoadFuel(VehicleController* vehicle);
  static void SaveTurbo(VehicleController* vehicle);  // turbo on and stored as on
  static void LoadTurbo(VehicleController* vehicle);
  static void SaveNos(VehicleController* vehicle);
  static void LoadNos(VehicleController* vehicle);
  static void SaveFlame(VehicleController* vehicle);
  static void LoadFlame(VehicleController* vehicle);
  static void LoadSes(VehicleController* vehicle);    // suspension and camber only
  static void SaveStats(VehicleController* vehicle);  // the whole set-up
  static void LoadStats(VehicleController* vehicle);
  static void ResetStats(VehicleController* vehicle, VehicleController* defaultCar);

  // [SECTION] single values
  static void SetFrontCambers(VehicleController* vehicle, float camberAngle);  // degrees
  static void SetRearCambers(VehicleController* vehicle, float camberAngle);
  static void SetFrontSuspensionsDistances(VehicleController* vehicle, float distance);  // m; ≤ 0 becomes 0.05
  static void SetRearSuspensionsDistances(VehicleController* vehicle, float distance);
  static void SetFrontLeftSuspensionsDistances(VehicleController* vehicle, float distance);  // with the garage limits
  static void SetFrontRightSuspensionsDistances(VehicleController* vehicle, float distance);
  static void SetRearLeftSuspensionsDistances(VehicleController* vehicle, float distance);
  static void SetRearRightSuspensionsDistances(VehicleController* vehicle, float distance);
  static void SetFrontSuspensionsSpringForce(VehicleController* vehicle, float targetValue);
  static void SetRearSuspensionsSpringForce(VehicleController* vehicle, float targetValue);
  static void SetFrontSuspensionsSpringDamper(VehicleController* vehicle, float targetValue);
  static void SetRearSuspensionsSpringDamper(VehicleController* vehicle, float targetValue);
  static void SetFrontSuspensionsTargetPos(VehicleController* vehicle, float targetPosition);  // 1 - value, 0..1
  static void SetRearSuspensionsTargetPos(VehicleController* vehicle, float targetPosition);
  static void SetAllSuspensionsTargetPos(VehicleController* vehicle, float targetPosition);
  static void SetMaximumSpeed(VehicleController* vehicle, float targetValue);   // km/h, 10..400
  static void SetMaximumTorque(VehicleController* vehicle, float targetValue);  // 50..50000
  static void SetMaximumBrake(VehicleController* vehicle, float targetValue);   // 0..50000
  static void SetEngineCutoff(VehicleController* vehicle, float targetValue);   // rpm
  static void setEngineInertia(VehicleController* vehicle, float targetValue);  // registered as "SetEngineInerita"
  static void SetGearShiftingThreshold(VehicleController* vehicle, float targetValue);
  static void SetClutchThreshold(VehicleController* vehicle, float targetValue);
  static void SetDrivetrainMode(VehicleController* vehicle, int mode);  // FWD 0, RWD 1, AWD 2, BIASED 3
  static void SetCounterSteering(VehicleController* vehicle, bool state);
  static void SetRevLimiter(VehicleController* vehicle, bool state);
  static void SetNOS(VehicleController* vehicle, bool state);
  static void SetTurbo(VehicleController* vehicle, bool state);
  static void SetUseExhaustFlame(VehicleController* vehicle, bool state);
  static void SetABS(VehicleController* vehicle, bool state);
  static void SetESP(VehicleController* vehicle, bool state);
  static void SetTCS(VehicleController* vehicle, bool state);
  static void SetSH(VehicleController* vehicle, bool state);
  static void SetSHStrength(VehicleController* vehicle, float value);
  static void SetSmokeColor(VehicleController* vehicle, int indexOfGroundMaterial, Color color);
  static void SetHeadlightsColor(VehicleController* vehicle, Color color);
  static void SetDaylightsColor(VehicleController* vehicle, Color color);
  static void SetSmokeParticle(VehicleController* vehicle, bool state);  // garage preview of the wheel smoke
  static void SetExhaustFlame(VehicleController* vehicle, bool state);   // garage preview of the flames
  static void Repair(VehicleController* vehicle);
  // Fits the look of `wheel` (its first mesh renderer, found in its children too) on every wheel
  // of the car; with applyRadius the wheels also take that wheel's radius (half its height).
  static void ChangeWheels(VehicleController* vehicle, GameObject* wheel, bool applyRadius);
  static void SetCustomizationMode(VehicleController* vehicle, bool state);
  static void SetTransmission(bool automatic);  // the global automatic-gear setting, for every vehicle
  static bool automaticTransmission();          // default true

  // [SECTION] helpers
  static std::string key(VehicleController* vehicle, std::string_view suffix);  // object name + a suffix of keys::setup
};

void registerVehicleSetup(Registry& r);  // the static set "VehicleSetup" with the registry

}  // namespace kb
