#include "tuning/VehicleSetup.h"

#include "platform/graphics/Components.h"
#include "platform/runtime/Scene.h"

#include "platform/log/Log.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"
#include "platform/store/Prefs.h"
#include "tuning/ItemProperty.h"

namespace kb {

namespace {

using vehicle::Colour;
using vehicle::VehicleModel;

VehicleModel& model(VehicleController* v) { return *v->model(); }
vehicle::VehicleFigures& figs(VehicleController* v) { return v->model()->figures(); }

// The front or rear value of a per-wheel figure is read from the left wheel of that axle.
// `index` is the car's wheel (FL, FR, RL, RR); the model keeps them in mirror order.
const vehicle::WheelFigures* wheel(VehicleController* v, int carWheel) {
  auto& w = figs(v).wheels;
  const int index = VehicleController::modelWheel(carWheel);
  return index < static_cast<int>(w.size()) ? &w[index] : nullptr;
}
float wheelValue(VehicleController* v, int index, float vehicle::WheelFigures::*f) {
  const auto* w = wheel(v, index);
  return w ? w->*f : 0.0f;
}

// A flag stored as int 1/0: on when the stored int (or the current flag when missing) is 1.
bool loadFlag(const std::string& key, bool current) { return Prefs::GetInt(key, current ? 1 : 0) == 1; }
void saveFlag(const std::string& key, bool on) { Prefs::SetInt(key, on ? 1 : 0); }

bool hasColour(const std::string& key) {
  return Prefs::HasKey(key + "_r") && Prefs::HasKey(key + "_g") && Prefs::HasKey(key + "_b") && Prefs::HasKey(key + "_a");
}
Color loadColour(const std::string& key) {
  return {Prefs::GetFloat(key + "_r"), Prefs::GetFloat(key + "_g"), Prefs::GetFloat(key + "_b"), Prefs::GetFloat(key + "_a")};
}
void saveColour(const std::string& key, const Colour& c) {
  Prefs::SetFloat(key + "_r", c.r);
  Prefs::SetFloat(key + "_g", c.g);
  Prefs::SetFloat(key + "_b", c.b);
  Prefs::SetFloat(key + "_a", c.a);
}
Colour toColour(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// km/h the aftermarket parts add to this car right now (0 for a car without a record).
float aftermarketBonus(VehicleController* v) {
  auto* item = v->gameObject().GetComponent<ItemProperty>();
  return item ? item->speedBonus() : 0.0f;
}

}  // namespace

std::string VehicleSetup::key(VehicleController* vehicle, const char* suffix) {
  return vehicle->gameObject().name + suffix;
}

bool VehicleSetup::CheckVehicle(VehicleController* vehicle) {
  if (vehicle && vehicle->model()) return true;
  log::line("Vehicle is missing!");
  return false;
}

// [SECTION] persistence

void VehicleSetup::SaveFuel(VehicleController* v) {
  if (!CheckVehicle(v)) return;
  Prefs::SetFloat(key(v, "_FuelTank"), model(v).fuelLevel());
}

void VehicleSetup::LoadFuel(VehicleController* v) {
  if (!CheckVehicle(v)) return;
  const std::string k = key(v, "_FuelTank");
  if (Prefs::HasKey(k)) model(v).setFuelLevel(Prefs::GetFloat(k));
}

void VehicleSetup::SaveTurbo(VehicleController* v) {
  if (!CheckVehicle(v)) return;
  figs(v).turbo = true;
  Prefs::SetInt(key(v, "Turbo"), 1);
  SetTurbo(v, true);
}
void VehicleSetup::LoadTurbo(VehicleController* v) {
  if (!CheckVehicle(v)) return;
  SetTurbo(v, loadFlag(key(v, "Turbo"), figs(v).turbo));
}
void VehicleSetup::SaveNos(VehicleController* v) {
  if (!CheckVehicle(v)) return;
  figs(v).nos = true;
  Prefs::SetInt(key(v, "NOS"), 1);
  SetNOS(v, true);
}
void VehicleSetup::LoadNos(VehicleController* v) {
  if (!CheckVehicle(v)) return;
  SetNOS(v, loadFlag(key(v, "NOS"), figs(v).nos));
}
void VehicleSetup::SaveFlame(VehicleController* v) {
  if (!CheckVehicle(v)) return;
  figs(v).exhaustFlame = true;
  Prefs::SetInt(key(v, "ExhaustFlame"), 1);
  SetUseExhaustFlame(v, true);
}
void VehicleSetup::LoadFlame(VehicleController* v) {
  if (!CheckVehicle(v)) return;
  SetUseExhaustFlame(v, loadFlag(key(v, "ExhaustFlame"), figs(v).exhaustFlame));
}

void VehicleSetup::LoadSes(VehicleController* v) {
  if (!CheckVehicle(v)) return;
  using W = vehicle::WheelFigures;
  SetFrontCambers(v, Prefs::GetFloat(key(v, "_FrontCamber"), wheelValue(v, vehicle::FL, &W::camber)));
  SetRearCambers(v, Prefs::GetFloat(key(v, "_RearCamber"), wheelValue(v, vehicle::RL, &W::camber)));
  SetFrontSuspensionsDistances(
      v, Prefs::GetFloat(key(v, "_FrontSuspensionsDistance"), wheelValue(v, vehicle::FL, &W::suspensionDistance)));
  SetRearSuspensionsDistances(
      v, Prefs::GetFloat(key(v, "_RearSuspensionsDistance"), wheelValue(v, vehicle::RL, &W::suspensionDistance)));
  SetFrontSuspensionsSpringForce(v, Prefs::GetFloat(key(v, "_FrontSuspensionsSpring"), wheelValue(v, vehicle::FL, &W::spring)));
  SetRearSuspensionsSpringForce(v, Prefs::GetFloat(key(v, "_RearSuspensionsSpring"), wheelValue(v, vehicle::RL, &W::spring)));
  SetFrontSuspensionsSpringDamper(v, Prefs::GetFloat(key(v, "_FrontSuspensionsDamper"), wheelValue(v, vehicle::FL, &W::damper)));
  SetRearSuspensionsSpringDamper(v, Prefs::GetFloat(key(v, "_RearSuspensionsDamper"), wheelValue(v, vehicle::RL, &W::damper)));
}

void VehicleSetup::LoadStats(VehicleController* v) {
  if (!CheckVehicle(v)) return;
  LoadSes(v);
  auto& f = figs(v);
  const float bonus = aftermarketBonus(v);
  SetMaximumSpeed(v, Prefs::GetFloat(key(v, "_MaximumSpeed"), f.maxSpeed - bonus) + bonus);
  SetMaximumBrake(v, Prefs::GetFloat(key(v, "_MaximumBrake"), f.brakeTorque));
  SetMaximumTorque(v, Prefs::GetFloat(key(v, "_MaximumTorque"), f.maxEngineTorque));
  SetEngineCutoff(v, Prefs::GetFloat(key(v, "_MaxEngineRpm"), f.maxEngineRPM));
  SetGearShiftingThreshold(v, Prefs::GetFloat(key(v, "_GearShiftingThreshold"), f.gearShiftingThreshold));
  SetClutchThreshold(v, Prefs::GetFloat(key(v, "_ClutchingThreshold"), f.clutchInertia));
  SetEngineInerita(v, Prefs::GetFloat(key(v, "_EngineInteria"), f.engineInertia));
  SetCounterSteering(v, loadFlag(key(v, "_CounterSteering"), f.counterSteering));
  SetNOS(v, loadFlag(key(v, "NOS"), f.nos));
  SetTurbo(v, loadFlag(key(v, "Turbo"), f.turbo));
  SetUseExhaustFlame(v, loadFlag(key(v, "ExhaustFlame"), f.exhaustFlame));
  SetRevLimiter(v, loadFlag(key(v, "RevLimiter"), f.revLimiter));
  if (const std::string k = key(v, "_WheelsSmokeColor"); hasColour(k)) SetSmokeColor(v, 0, loadColour(k));
  if (const std::string k = key(v, "_HeadlightsColor"); hasColour(k)) SetHeadlightsColor(v, loadColour(k));
  if (const std::string k = key(v, "_DaylightsColor"); hasColour(k)) SetDaylightsColor(v, loadColour(k));
}

void VehicleSetup::SaveStats(VehicleController* v) {
  if (!CheckVehicle(v)) return;
  using W = vehicle::WheelFigures;
  const auto& f = figs(v);
  Prefs::SetFloat(key(v, "_FrontCamber"), wheelValue(v, vehicle::FL, &W::camber));
  Prefs::SetFloat(key(v, "_RearCamber"), wheelValue(v, vehicle::RL, &W::camber));
  Prefs::SetFloat(key(v, "_FrontSuspensionsDistance"), wheelValue(v, vehicle::FL, &W::suspensionDistance));
  Prefs::SetFloat(key(v, "_RearSuspensionsDistance"), wheelValue(v, vehicle::RL, &W::suspensionDistance));
  Prefs::SetFloat(key(v, "_FrontSuspensionsSpring"), wheelValue(v, vehicle::FL, &W::spring));
  Prefs::SetFloat(key(v, "_RearSuspensionsSpring"), wheelValue(v, vehicle::RL, &W::spring));
  Prefs::SetFloat(key(v, "_FrontSuspensionsDamper"), wheelValue(v, vehicle::FL, &W::damper));
  Prefs::SetFloat(key(v, "_RearSuspensionsDamper"), wheelValue(v, vehicle::RL, &W::damper));
  Prefs::SetFloat(key(v, "_MaximumSpeed"), f.maxSpeed - aftermarketBonus(v));
  Prefs::SetFloat(key(v, "_MaximumBrake"), f.brakeTorque);
  Prefs::SetFloat(key(v, "_MaximumTorque"), f.maxEngineTorque);
  Prefs::SetFloat(key(v, "_GearShiftingThreshold"), f.gearShiftingThreshold);
  Prefs::SetFloat(key(v, "_ClutchingThreshold"), f.clutchInertia);
  Prefs::SetFloat(key(v, "_EngineInteria"), f.engineInertia);
  Prefs::SetFloat(key(v, "_MaxEngineRpm"), f.maxEngineRPM);
  saveFlag(key(v, "_CounterSteering"), f.counterSteering);
  if (const auto* lamp = model(v).firstLamp(vehicle::LampKind::Headlight)) saveColour(key(v, "_HeadlightsColor"), lamp->colour);
  if (const auto* lamp = model(v).firstLamp(vehicle::LampKind::Daylight)) saveColour(key(v, "_DaylightsColor"), lamp->colour);
  if (const auto* w = wheel(v, vehicle::RL)) saveColour(key(v, "_WheelsSmokeColor"), w->smokeColour);
  saveFlag(key(v, "NOS"), f.nos);
  saveFlag(key(v, "Turbo"), f.turbo);
  saveFlag(key(v, "ExhaustFlame"), f.exhaustFlame);
  saveFlag(key(v, "RevLimiter"), f.revLimiter);
}

void VehicleSetup::ResetStats(VehicleController* v, VehicleController* defaultCar) {
  if (!CheckVehicle(v) || !CheckVehicle(defaultCar)) return;
  using W = vehicle::WheelFigures;
  VehicleController* d = defaultCar;
  const auto& f = figs(d);
  SetFrontCambers(v, wheelValue(d, vehicle::FL, &W::camber));
  SetRearCambers(v, wheelValue(d, vehicle::RL, &W::camber));
  SetFrontSuspensionsDistances(v, wheelValue(d, vehicle::FL, &W::suspensionDistance));
  SetRearSuspensionsDistances(v, wheelValue(d, vehicle::RL, &W::suspensionDistance));
  SetFrontSuspensionsSpringForce(v, wheelValue(d, vehicle::FL, &W::spring));
  SetRearSuspensionsSpringForce(v, wheelValue(d, vehicle::RL, &W::spring));
  SetFrontSuspensionsSpringDamper(v, wheelValue(d, vehicle::FL, &W::damper));
  SetRearSuspensionsSpringDamper(v, wheelValue(d, vehicle::RL, &W::damper));
  SetMaximumSpeed(v, f.maxSpeed);
  SetMaximumBrake(v, f.brakeTorque);
  SetMaximumTorque(v, f.maxEngineTorque);
  // Only the three plain drivetrains are copied by name; a biased one is left as it is.
  if (f.drivetrain == vehicle::Drivetrain::FWD || f.drivetrain == vehicle::Drivetrain::RWD ||
      f.drivetrain == vehicle::Drivetrain::AWD)
    SetDrivetrainMode(v, static_cast<int>(f.drivetrain));
  SetGearShiftingThreshold(v, f.gearShiftingThreshold);
  SetClutchThreshold(v, f.clutchInertia);
  SetCounterSteering(v, f.counterSteering);
  SetABS(v, f.abs);
  SetESP(v, f.esp);
  SetTCS(v, f.tcs);
  SetSH(v, f.steeringHelper);
  SetNOS(v, f.nos);
  SetTurbo(v, f.turbo);
  SetUseExhaustFlame(v, f.exhaustFlame);
  SetRevLimiter(v, f.revLimiter);
  SetSmokeColor(v, 0, Color::white());
  SetHeadlightsColor(v, Color::white());
  SaveStats(v);
}

// [SECTION] single values

void VehicleSetup::SetFrontCambers(VehicleController* v, float a) { if (CheckVehicle(v)) model(v).setFrontCambers(a); }
void VehicleSetup::SetRearCambers(VehicleController* v, float a) { if (CheckVehicle(v)) model(v).setRearCambers(a); }
void VehicleSetup::SetFrontSuspensionsDistances(VehicleController* v, float d) {
  if (CheckVehicle(v)) model(v).setFrontSuspensionsDistances(d);
}
void VehicleSetup::SetRearSuspensionsDistances(VehicleController* v, float d) {
  if (CheckVehicle(v)) model(v).setRearSuspensionsDistances(d);
}
void VehicleSetup::SetFrontLeftSuspensionsDistances(VehicleController* v, float d) {
  if (CheckVehicle(v)) model(v).setWheelSuspensionDistance(VehicleController::modelWheel(vehicle::FL), d);
}
void VehicleSetup::SetFrontRightSuspensionsDistances(VehicleController* v, float d) {
  if (CheckVehicle(v)) model(v).setWheelSuspensionDistance(VehicleController::modelWheel(vehicle::FR), d);
}
void VehicleSetup::SetRearLeftSuspensionsDistances(VehicleController* v, float d) {
  if (CheckVehicle(v)) model(v).setWheelSuspensionDistance(VehicleController::modelWheel(vehicle::RL), d);
}
void VehicleSetup::SetRearRightSuspensionsDistances(VehicleController* v, float d) {
  if (CheckVehicle(v)) model(v).setWheelSuspensionDistance(VehicleController::modelWheel(vehicle::RR), d);
}
void VehicleSetup::SetFrontSuspensionsSpringForce(VehicleController* v, float x) {
  if (CheckVehicle(v)) model(v).setFrontSuspensionsSpringForce(x);
}
void VehicleSetup::SetRearSuspensionsSpringForce(VehicleController* v, float x) {
  if (CheckVehicle(v)) model(v).setRearSuspensionsSpringForce(x);
}
void VehicleSetup::SetFrontSuspensionsSpringDamper(VehicleController* v, float x) {
  if (CheckVehicle(v)) model(v).setFrontSuspensionsSpringDamper(x);
}
void VehicleSetup::SetRearSuspensionsSpringDamper(VehicleController* v, float x) {
  if (CheckVehicle(v)) model(v).setRearSuspensionsSpringDamper(x);
}
void VehicleSetup::SetFrontSuspensionsTargetPos(VehicleController* v, float x) {
  if (CheckVehicle(v)) model(v).setFrontSuspensionsTargetPos(x);
}
void VehicleSetup::SetRearSuspensionsTargetPos(VehicleController* v, float x) {
  if (CheckVehicle(v)) model(v).setRearSuspensionsTargetPos(x);
}
void VehicleSetup::SetAllSuspensionsTargetPos(VehicleController* v, float x) {
  if (CheckVehicle(v)) model(v).setAllSuspensionsTargetPos(x);
}
void VehicleSetup::SetMaximumSpeed(VehicleController* v, float x) { if (CheckVehicle(v)) model(v).setMaximumSpeed(x); }
void VehicleSetup::SetMaximumTorque(VehicleController* v, float x) { if (CheckVehicle(v)) model(v).setMaximumTorque(x); }
void VehicleSetup::SetMaximumBrake(VehicleController* v, float x) { if (CheckVehicle(v)) model(v).setMaximumBrake(x); }
void VehicleSetup::SetEngineCutoff(VehicleController* v, float x) { if (CheckVehicle(v)) model(v).setEngineCutoff(x); }
void VehicleSetup::SetEngineInerita(VehicleController* v, float x) { if (CheckVehicle(v)) model(v).setEngineInertia(x); }
void VehicleSetup::SetGearShiftingThreshold(VehicleController* v, float x) {
  if (CheckVehicle(v)) model(v).setGearShiftingThreshold(x);
}
void VehicleSetup::SetClutchThreshold(VehicleController* v, float x) { if (CheckVehicle(v)) model(v).setClutchThreshold(x); }
void VehicleSetup::SetDrivetrainMode(VehicleController* v, int mode) {
  if (!CheckVehicle(v)) return;
  if (mode < 0 || mode > 3) return;  // not a drivetrain: left as it is
  model(v).setDrivetrainMode(static_cast<vehicle::Drivetrain>(mode));
}
void VehicleSetup::SetCounterSteering(VehicleController* v, bool s) { if (CheckVehicle(v)) model(v).setCounterSteering(s); }
void VehicleSetup::SetRevLimiter(VehicleController* v, bool s) { if (CheckVehicle(v)) model(v).setRevLimiter(s); }
void VehicleSetup::SetNOS(VehicleController* v, bool s) { if (CheckVehicle(v)) model(v).setNOS(s); }
void VehicleSetup::SetTurbo(VehicleController* v, bool s) { if (CheckVehicle(v)) model(v).setTurbo(s); }
void VehicleSetup::SetUseExhaustFlame(VehicleController* v, bool s) { if (CheckVehicle(v)) model(v).setUseExhaustFlame(s); }
void VehicleSetup::SetABS(VehicleController* v, bool s) { if (CheckVehicle(v)) model(v).setABS(s); }
void VehicleSetup::SetESP(VehicleController* v, bool s) { if (CheckVehicle(v)) model(v).setESP(s); }
void VehicleSetup::SetTCS(VehicleController* v, bool s) { if (CheckVehicle(v)) model(v).setTCS(s); }
void VehicleSetup::SetSH(VehicleController* v, bool s) { if (CheckVehicle(v)) model(v).setSH(s); }
void VehicleSetup::SetSHStrength(VehicleController* v, float x) { if (CheckVehicle(v)) model(v).setSHStrength(x); }
void VehicleSetup::SetSmokeColor(VehicleController* v, int /*indexOfGroundMaterial*/, Color c) {
  // One smoke colour for every ground: the index names the ground material of the emitter set.
  if (CheckVehicle(v)) model(v).setSmokeColor(toColour(c));
}
void VehicleSetup::SetHeadlightsColor(VehicleController* v, Color c) {
  if (CheckVehicle(v)) model(v).setHeadlightsColor(toColour(c));
}
void VehicleSetup::SetDaylightsColor(VehicleController* v, Color c) {
  if (CheckVehicle(v)) model(v).setDaylightsColor(toColour(c));
}
void VehicleSetup::SetSmokeParticle(VehicleController* v, bool s) { if (CheckVehicle(v)) model(v).setSmokePreview(s); }
void VehicleSetup::SetExhaustFlame(VehicleController* v, bool s) { if (CheckVehicle(v)) model(v).setExhaustFlamePreview(s); }
void VehicleSetup::Repair(VehicleController* v) { if (CheckVehicle(v)) model(v).repair(); }

void VehicleSetup::ChangeWheels(VehicleController* v, GameObject* wheel, bool applyRadius) {
  if (!CheckVehicle(v) || !wheel) return;
  const MeshRenderer* source = wheel->GetComponentInChildren<MeshRenderer>(true);
  if (!source || !source->mesh) return;
  for (GameObject* w : v->wheelModels) {
    if (!w || w->destroyed()) continue;
    // the wheel's own model is hidden, not thrown away: a later change can fit another one
    GameObject* fitted = w->findChild("FittedWheel");
    for (MeshRenderer* r : w->GetComponentsInChildren<MeshRenderer>(true))
      if (&r->gameObject() != fitted) r->setEnabled(false);
    if (!fitted) {
      fitted = &w->scene().create("FittedWheel", w);
      fitted->AddComponent<MeshRenderer>();
    }
    auto* r = fitted->GetComponent<MeshRenderer>();
    r->mesh = source->mesh;
    r->sharedMaterials = source->sharedMaterials;
    r->castShadows = source->castShadows;
    fitted->transform.localScale = wheel->transform.localScale;
  }
  if (applyRadius) {
    const render::Bounds b = source->mesh->bounds();
    const float radius = 0.5f * (b.max.y - b.min.y) * wheel->transform.localScale.y;
    if (radius > 0.05f)
      for (auto& f : figs(v).wheels) f.radius = radius;
  }
}
void VehicleSetup::SetCustomizationMode(VehicleController* v, bool s) {
  if (CheckVehicle(v)) model(v).setCustomizationMode(s);
}
void VehicleSetup::SetTransmission(bool automatic) {
  if (DrivingSettings* s = DrivingSettings::current()) s->automaticGear = automatic;
}
bool VehicleSetup::automaticTransmission() {
  const DrivingSettings* s = DrivingSettings::current();
  return !s || s->automaticGear;
}

void registerVehicleSetup(Registry& r) {
  r
      .addStatic("VehicleSetup")
      .op("CheckVehicle", &VehicleSetup::CheckVehicle)
      .op("SaveFuel", &VehicleSetup::SaveFuel)
      .op("LoadFuel", &VehicleSetup::LoadFuel)
      .op("SaveTurbo", &VehicleSetup::SaveTurbo)
      .op("LoadTurbo", &VehicleSetup::LoadTurbo)
      .op("SaveNos", &VehicleSetup::SaveNos)
      .op("LoadNos", &VehicleSetup::LoadNos)
      .op("SaveFlame", &VehicleSetup::SaveFlame)
      .op("LoadFlame", &VehicleSetup::LoadFlame)
      .op("LoadSes", &VehicleSetup::LoadSes)
      .op("SaveStats", &VehicleSetup::SaveStats)
      .op("LoadStats", &VehicleSetup::LoadStats)
      .op("ResetStats", &VehicleSetup::ResetStats)
      .op("SetFrontCambers", &VehicleSetup::SetFrontCambers)
      .op("SetRearCambers", &VehicleSetup::SetRearCambers)
      .op("SetFrontSuspensionsDistances", &VehicleSetup::SetFrontSuspensionsDistances)
      .op("SetRearSuspensionsDistances", &VehicleSetup::SetRearSuspensionsDistances)
      .op("SetFrontLeftSuspensionsDistances", &VehicleSetup::SetFrontLeftSuspensionsDistances)
      .op("SetFrontRightSuspensionsDistances", &VehicleSetup::SetFrontRightSuspensionsDistances)
      .op("SetRearLeftSuspensionsDistances", &VehicleSetup::SetRearLeftSuspensionsDistances)
      .op("SetRearRightSuspensionsDistances", &VehicleSetup::SetRearRightSuspensionsDistances)
      .op("SetFrontSuspensionsSpringForce", &VehicleSetup::SetFrontSuspensionsSpringForce)
      .op("SetRearSuspensionsSpringForce", &VehicleSetup::SetRearSuspensionsSpringForce)
      .op("SetFrontSuspensionsSpringDamper", &VehicleSetup::SetFrontSuspensionsSpringDamper)
      .op("SetRearSuspensionsSpringDamper", &VehicleSetup::SetRearSuspensionsSpringDamper)
      .op("SetFrontSuspensionsTargetPos", &VehicleSetup::SetFrontSuspensionsTargetPos)
      .op("SetRearSuspensionsTargetPos", &VehicleSetup::SetRearSuspensionsTargetPos)
      .op("SetAllSuspensionsTargetPos", &VehicleSetup::SetAllSuspensionsTargetPos)
      .op("SetMaximumSpeed", &VehicleSetup::SetMaximumSpeed)
      .op("SetMaximumTorque", &VehicleSetup::SetMaximumTorque)
      .op("SetMaximumBrake", &VehicleSetup::SetMaximumBrake)
      .op("SetEngineCutoff", &VehicleSetup::SetEngineCutoff)
      .op("SetEngineInerita", &VehicleSetup::SetEngineInerita)
      .op("SetGearShiftingThreshold", &VehicleSetup::SetGearShiftingThreshold)
      .op("SetClutchThreshold", &VehicleSetup::SetClutchThreshold)
      .op("SetDrivetrainMode", &VehicleSetup::SetDrivetrainMode)
      .op("SetCounterSteering", &VehicleSetup::SetCounterSteering)
      .op("SetRevLimiter", &VehicleSetup::SetRevLimiter)
      .op("SetNOS", &VehicleSetup::SetNOS)
      .op("SetTurbo", &VehicleSetup::SetTurbo)
      .op("SetUseExhaustFlame", &VehicleSetup::SetUseExhaustFlame)
      .op("SetABS", &VehicleSetup::SetABS)
      .op("SetESP", &VehicleSetup::SetESP)
      .op("SetTCS", &VehicleSetup::SetTCS)
      .op("SetSH", &VehicleSetup::SetSH)
      .op("SetSHStrength", &VehicleSetup::SetSHStrength)
      .op("SetSmokeColor", &VehicleSetup::SetSmokeColor)
      .op("SetHeadlightsColor", &VehicleSetup::SetHeadlightsColor)
      .op("SetDaylightsColor", &VehicleSetup::SetDaylightsColor)
      .op("SetSmokeParticle", &VehicleSetup::SetSmokeParticle)
      .op("SetExhaustFlame", &VehicleSetup::SetExhaustFlame)
      .op("Repair", &VehicleSetup::Repair)
      .op("ChangeWheels", &VehicleSetup::ChangeWheels)
      .op("SetCustomizationMode", &VehicleSetup::SetCustomizationMode)
      .op("SetTransmission", &VehicleSetup::SetTransmission);
}

}  // namespace kb
