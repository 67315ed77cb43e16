/*
 * Moves set-up figures between Prefs and a vehicle's model, and gives other code one checked way
 * to change each of them. SaveStats reads the live figures and writes them out; LoadStats reads
 * them back, takes the car's current figure where none is stored, and sends each through the same
 * single-value setters that ResetStats uses to copy a reference car. The setters hand their value
 * to the model, so a figure read back afterwards is what took effect. Top speed takes a detour
 * through setOwnSpeed, which keeps the parts' bonus apart from the car's own figure.
 */
#include "tuning/VehicleSetup.h"

#include <algorithm>
#include <optional>

#include "core/StoredKeys.h"
#include "platform/graphics/Components.h"
#include "platform/runtime/Scene.h"

#include "platform/log/Log.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"
#include "platform/store/Prefs.h"
#include "tuning/ItemProperty.h"

namespace kb {

namespace {

namespace setup = keys::setup;
using vehicle::Colour;
using vehicle::VehicleModel;

// Dereferences both the controller and its model, so CheckVehicle must have passed before this or
// figs is called.
VehicleModel& model(VehicleController* v) { return *v->model(); }
// This is a reference to the live figures, not a snapshot: a value read after a setter call shows
// the setter's effect, and setOwnSpeed relies on that.
vehicle::VehicleFigures& figs(VehicleController* v) { return v->model()->figures(); }

// The front or rear value of a per-wheel figure is read from the left wheel of that axle.
// `index` is the car's wheel (FL, FR, RL, RR); the model keeps them in mirror order.
const vehicle::WheelFigures* wheel(VehicleController* v, int carWheel) {
  // The car's wheel number has to go through modelWheel before it can index the model's list. A
  // model with too few wheels gives null, which callers must test.
  auto& w = figs(v).wheels;
  const int index = VehicleController::modelWheel(carWheel);
  return index < static_cast<int>(w.size()) ? &w[index] : nullptr;
}
// The member pointer picks the figure, so one function serves camber, distance, spring and damper.
// A wheel the model lacks reads as 0.
float wheelValue(VehicleController* v, int index, float vehicle::WheelFigures::*f) {
  const auto* w = wheel(v, index);
  return w ? w->*f : 0.0f;
}

// A flag stored as int 1/0: on when the stored int (or the current flag when missing) is 1.
bool loadFlag(const std::string& key, bool current) { return Prefs::GetInt(key, current ? 1 : 0) == 1; }
// Writes the same 1/0 form that loadFlag tests for; any stored int other than 1 loads as off.
void saveFlag(const std::string& key, bool on) { Prefs::SetInt(key, on ? 1 : 0); }

// The channel keys of a colour key: r, g, b, a.
std::string channel(const std::string& key, int i) { return keys::vehicleKey(key, keys::kColourChannels[i]); }
// The stored colour when all four channels are stored and usable; otherwise nothing is applied.
std::optional<Color> loadColour(const std::string& key) {
  // Optionals keep "not stored" apart from a stored 0, so black with full alpha (0, 0, 0, 1) still
  // counts as a complete colour.
  std::optional<float> c[4];
  // All four channels are read before any is judged; stopping at the first bad one would leave the
  // others out of the log.
  for (int i = 0; i < 4; ++i) c[i] = keys::storedFloat(keys::Store::Prefs, channel(key, i));  // each bad one logged
  // One missing channel rejects the whole colour, so a half-stored colour is never mixed with the
  // one the car has now.
  if (!c[0] || !c[1] || !c[2] || !c[3]) return std::nullopt;
  return Color{*c[0], *c[1], *c[2], *c[3]};
}
// A set-up figure as stored, or `current` when it is missing or no usable figure.
float loadFigure(VehicleController* v, std::string_view suffix, float current) {
  // The key is built from the vehicle's name, so the caller must have checked the vehicle first.
  return keys::readFloat(keys::Store::Prefs, VehicleSetup::key(v, suffix), current);
}
// The channel order 0 to 3 must stay r, g, b, a, as loadColour puts the channels back by the same
// index.
void saveColour(const std::string& key, const Colour& c) {
  Prefs::SetFloat(channel(key, 0), c.r);
  Prefs::SetFloat(channel(key, 1), c.g);
  Prefs::SetFloat(channel(key, 2), c.b);
  Prefs::SetFloat(channel(key, 3), c.a);
}

// The kits bought once that then stay fitted: the figure that says the car has one, the flag
// stored under the vehicle's name, and the setter that fits it.
struct Kit {
  // Pointer to a member of the figures, so the same table row can read or write the flag on
  // whichever car is passed in.
  bool vehicle::VehicleFigures::*figure;
  std::string_view suffix;
  // Takes the on/off state, so loading can also switch a kit off.
  void (*set)(VehicleController*, bool);
};
// in the order the whole set-up loads and saves them
enum KitIndex { kNos, kTurbo, kFlame };
// KitIndex is used to index this table, so both must keep the same order; swapping two rows in
// only one of them would make SaveTurbo fit another kit. A row added here is also picked up by the
// loops in LoadStats and SaveStats.
const Kit kKits[] = {{&vehicle::VehicleFigures::nos, setup::Nos, &VehicleSetup::SetNOS},
                     {&vehicle::VehicleFigures::turbo, setup::Turbo, &VehicleSetup::SetTurbo},
                     {&vehicle::VehicleFigures::exhaustFlame, setup::ExhaustFlame, &VehicleSetup::SetUseExhaustFlame}};

// Buying a kit fits it for good: the car has it, the flag is stored as on, and it is switched on.
void saveKit(VehicleController* v, const Kit& k) {
  // Checked here because the next lines go through figs and the key, and both need a real vehicle.
  if (!VehicleSetup::CheckVehicle(v)) return;
  figs(v).*k.figure = true;
  Prefs::SetInt(VehicleSetup::key(v, k.suffix), 1);
  k.set(v, true);
}
// With no stored flag the car's present state is applied again, so a car that comes with a kit
// keeps it until a 0 is stored for it.
void loadKit(VehicleController* v, const Kit& k) {
  if (!VehicleSetup::CheckVehicle(v)) return;
  k.set(v, loadFlag(VehicleSetup::key(v, k.suffix), figs(v).*k.figure));
}
// The scene's Color and the model's Colour are separate types; channels are carried over one to
// one, without scaling.
Colour toColour(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// km/h the aftermarket parts add to this car right now (0 for a car without a record).
float aftermarketBonus(VehicleController* v) {
  // The record is looked up on each call, so the bonus is the one in force now. Code that wants
  // the car's own speed must subtract it from maxSpeed.
  auto* item = v->gameObject().GetComponent<ItemProperty>();
  return item ? item->speedBonus() : 0.0f;
}

// Gives the car a new own top speed and keeps its parts' km/h on top, as far as the limit allows;
// the parts' record then holds what actually got through, so a later save stores exactly own.
void setOwnSpeed(VehicleController* v, float own) {
  // Works in three steps whose order matters: read the old bonus, set the total, then see what the
  // model accepted. With the 10..400 limit, own 380 and bonus 40 ask for 420 and get 400; the
  // record becomes 20, and a save then stores 400 - 20 = 380.
  auto* item = v->gameObject().GetComponent<ItemProperty>();
  const float bonus = item ? item->speedBonus() : 0.0f;
  // Must come before the record is updated, since the next line reads the limited maxSpeed back.
  // If own alone is above the limit, the difference is negative and the record is held at 0.
  VehicleSetup::SetMaximumSpeed(v, own + bonus);
  if (item) item->setSpeedBonus(std::max(0.0f, figs(v).maxSpeed - own));
}

}  // namespace

// The object name is the only thing that tells vehicles apart in Prefs: two with the same name
// share one set-up, and a renamed one no longer finds its own. The vehicle is dereferenced
// unchecked, so callers test it first.
std::string VehicleSetup::key(VehicleController* vehicle, std::string_view suffix) {
  return keys::vehicleKey(vehicle->gameObject().name, suffix);
}

// A controller without a model counts as missing too, because nearly everything here works on the
// model. Each failed check logs a line, so an operation on a null vehicle does nothing but leave a
// trace.
bool VehicleSetup::CheckVehicle(VehicleController* vehicle) {
  if (vehicle && vehicle->model()) return true;
  log::line("Vehicle is missing!");
  return false;
}

// [SECTION] persistence

void VehicleSetup::SaveFuel(VehicleController* v) {
  if (!CheckVehicle(v)) return;
  Prefs::SetFloat(key(v, setup::FuelTank), model(v).fuelLevel());
}

// The fuel level changes only when a usable figure comes back; otherwise the car keeps what is in
// its tank. For a 60 litre tank the accepted range ends at 60.01.
void VehicleSetup::LoadFuel(VehicleController* v) {
  if (!CheckVehicle(v)) return;
  // up to a full tank (and a hundredth of a litre for the rounding of the last pour)
  const keys::Range tank{0, model(v).fuelCapacity() + 0.01, 0};
  if (const auto litres = keys::storedFloat(keys::Store::Prefs, key(v, setup::FuelTank), tank)) model(v).setFuelLevel(*litres);
}

// The three kit saves can only store "on", whatever the car's present state; a kit flag is stored
// as off through SaveStats. The matching loads touch their own kit and leave the other two alone.
void VehicleSetup::SaveTurbo(VehicleController* v) { saveKit(v, kKits[kTurbo]); }
void VehicleSetup::LoadTurbo(VehicleController* v) { loadKit(v, kKits[kTurbo]); }
void VehicleSetup::SaveNos(VehicleController* v) { saveKit(v, kKits[kNos]); }
void VehicleSetup::LoadNos(VehicleController* v) { loadKit(v, kKits[kNos]); }
void VehicleSetup::SaveFlame(VehicleController* v) { saveKit(v, kKits[kFlame]); }
void VehicleSetup::LoadFlame(VehicleController* v) { loadKit(v, kKits[kFlame]); }

void VehicleSetup::LoadSes(VehicleController* v) {
  if (!CheckVehicle(v)) return;
  using W = vehicle::WheelFigures;
  SetFrontCambers(v, loadFigure(v, setup::FrontCamber, wheelValue(v, vehicle::FL, &W::camber)));
  SetRearCambers(v, loadFigure(v, setup::RearCamber, wheelValue(v, vehicle::RL, &W::camber)));
  SetFrontSuspensionsDistances(
      v, loadFigure(v, setup::FrontSuspensionsDistance, wheelValue(v, vehicle::FL, &W::suspensionDistance)));
  SetRearSuspensionsDistances(
      v, loadFigure(v, setup::RearSuspensionsDistance, wheelValue(v, vehicle::RL, &W::suspensionDistance)));
  SetFrontSuspensionsSpringForce(v, loadFigure(v, setup::FrontSuspensionsSpring, wheelValue(v, vehicle::FL, &W::spring)));
  SetRearSuspensionsSpringForce(v, loadFigure(v, setup::RearSuspensionsSpring, wheelValue(v, vehicle::RL, &W::spring)));
  SetFrontSuspensionsSpringDamper(v, loadFigure(v, setup::FrontSuspensionsDamper, wheelValue(v, vehicle::FL, &W::damper)));
  SetRearSuspensionsSpringDamper(v, loadFigure(v, setup::RearSuspensionsDamper, wheelValue(v, vehicle::RL, &W::damper)));
}

// Drivetrain, ABS, ESP, TCS and SH are not among the stored figures, so loading leaves them as the
// car has them.
void VehicleSetup::LoadStats(VehicleController* v) {
  if (!CheckVehicle(v)) return;
  LoadSes(v);
  // Bound to the live figures, so each fallback below is the value at the moment its own line
  // runs.
  auto& f = figs(v);
  // The fallback must leave the bonus out because setOwnSpeed adds it again: at 240 with a bonus
  // of 20 it passes 220 and ends at 240. Passing 240 would raise the car by 20 on every load
  // without a stored figure.
  setOwnSpeed(v, loadFigure(v, setup::MaximumSpeed, f.maxSpeed - aftermarketBonus(v)));
  SetMaximumBrake(v, loadFigure(v, setup::MaximumBrake, f.brakeTorque));
  SetMaximumTorque(v, loadFigure(v, setup::MaximumTorque, f.maxEngineTorque));
  SetEngineCutoff(v, loadFigure(v, setup::MaxEngineRpm, f.maxEngineRPM));
  SetGearShiftingThreshold(v, loadFigure(v, setup::GearShiftingThreshold, f.gearShiftingThreshold));
  SetClutchThreshold(v, loadFigure(v, setup::ClutchingThreshold, f.clutchInertia));
  setEngineInertia(v, loadFigure(v, setup::EngineInertia, f.engineInertia));
  SetCounterSteering(v, loadFlag(key(v, setup::CounterSteering), f.counterSteering));
  // Same rule as loadKit, run over the whole table; the vehicle has already been checked.
  for (const Kit& k : kKits) k.set(v, loadFlag(key(v, k.suffix), f.*k.figure));
  SetRevLimiter(v, loadFlag(key(v, setup::RevLimiter), f.revLimiter));
  // An incomplete colour calls no setter, so the car keeps its present one. The 0 is the ground
  // index, which SetSmokeColor ignores.
  if (const auto c = loadColour(key(v, setup::WheelsSmokeColor))) SetSmokeColor(v, 0, *c);
  if (const auto c = loadColour(key(v, setup::HeadlightsColor))) SetHeadlightsColor(v, *c);
  if (const auto c = loadColour(key(v, setup::DaylightsColor))) SetDaylightsColor(v, *c);
}

// Writes what the car has now, after the model's limits, and overwrites earlier entries. The keys
// must match those in LoadStats: a figure added to one needs its line in the other.
void VehicleSetup::SaveStats(VehicleController* v) {
  if (!CheckVehicle(v)) return;
  using W = vehicle::WheelFigures;
  const auto& f = figs(v);
  Prefs::SetFloat(key(v, setup::FrontCamber), wheelValue(v, vehicle::FL, &W::camber));
  Prefs::SetFloat(key(v, setup::RearCamber), wheelValue(v, vehicle::RL, &W::camber));
  Prefs::SetFloat(key(v, setup::FrontSuspensionsDistance), wheelValue(v, vehicle::FL, &W::suspensionDistance));
  Prefs::SetFloat(key(v, setup::RearSuspensionsDistance), wheelValue(v, vehicle::RL, &W::suspensionDistance));
  Prefs::SetFloat(key(v, setup::FrontSuspensionsSpring), wheelValue(v, vehicle::FL, &W::spring));
  Prefs::SetFloat(key(v, setup::RearSuspensionsSpring), wheelValue(v, vehicle::RL, &W::spring));
  Prefs::SetFloat(key(v, setup::FrontSuspensionsDamper), wheelValue(v, vehicle::FL, &W::damper));
  Prefs::SetFloat(key(v, setup::RearSuspensionsDamper), wheelValue(v, vehicle::RL, &W::damper));
  // Stores 220 for a car doing 240 with 20 from its parts, the counterpart of the sum made in
  // setOwnSpeed.
  Prefs::SetFloat(key(v, setup::MaximumSpeed), f.maxSpeed - aftermarketBonus(v));
  Prefs::SetFloat(key(v, setup::MaximumBrake), f.brakeTorque);
  Prefs::SetFloat(key(v, setup::MaximumTorque), f.maxEngineTorque);
  Prefs::SetFloat(key(v, setup::GearShiftingThreshold), f.gearShiftingThreshold);
  Prefs::SetFloat(key(v, setup::ClutchingThreshold), f.clutchInertia);
  Prefs::SetFloat(key(v, setup::EngineInertia), f.engineInertia);
  Prefs::SetFloat(key(v, setup::MaxEngineRpm), f.maxEngineRPM);
  saveFlag(key(v, setup::CounterSteering), f.counterSteering);
  // The first lamp of a kind stands for all of them. A car without such a lamp writes nothing, so
  // a colour stored earlier stays.
  if (const auto* lamp = model(v).firstLamp(vehicle::LampKind::Headlight)) saveColour(key(v, setup::HeadlightsColor), lamp->colour);
  if (const auto* lamp = model(v).firstLamp(vehicle::LampKind::Daylight)) saveColour(key(v, setup::DaylightsColor), lamp->colour);
  // The smoke colour is taken from the rear left wheel; the null test covers a model without that
  // wheel.
  if (const auto* w = wheel(v, vehicle::RL)) saveColour(key(v, setup::WheelsSmokeColor), w->smokeColour);
  // Unlike saveKit this also writes 0, so a kit that is off is recorded as off.
  for (const Kit& k : kKits) saveFlag(key(v, k.suffix), f.*k.figure);
  saveFlag(key(v, setup::RevLimiter), f.revLimiter);
}

// Both cars are checked before anything changes, so a missing reference car leaves this one
// untouched. The reference car is only read.
void VehicleSetup::ResetStats(VehicleController* v, VehicleController* defaultCar) {
  if (!CheckVehicle(v) || !CheckVehicle(defaultCar)) return;
  using W = vehicle::WheelFigures;
  VehicleController* d = defaultCar;
  // These are the reference car's figures; the car being reset is reached only through the
  // setters.
  const auto& f = figs(d);
  SetFrontCambers(v, wheelValue(d, vehicle::FL, &W::camber));
  SetRearCambers(v, wheelValue(d, vehicle::RL, &W::camber));
  SetFrontSuspensionsDistances(v, wheelValue(d, vehicle::FL, &W::suspensionDistance));
  SetRearSuspensionsDistances(v, wheelValue(d, vehicle::RL, &W::suspensionDistance));
  SetFrontSuspensionsSpringForce(v, wheelValue(d, vehicle::FL, &W::spring));
  SetRearSuspensionsSpringForce(v, wheelValue(d, vehicle::RL, &W::spring));
  SetFrontSuspensionsSpringDamper(v, wheelValue(d, vehicle::FL, &W::damper));
  SetRearSuspensionsSpringDamper(v, wheelValue(d, vehicle::RL, &W::damper));
  // the reference car's own figure (without its parts), with this car's parts kept on top
  setOwnSpeed(v, f.maxSpeed - aftermarketBonus(d));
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
  // Kits follow the reference car too, so one that it lacks is switched off here, and the save at
  // the end records that.
  SetNOS(v, f.nos);
  SetTurbo(v, f.turbo);
  SetUseExhaustFlame(v, f.exhaustFlame);
  SetRevLimiter(v, f.revLimiter);
  // Smoke and headlights go to plain white and are not copied from the reference car.
  SetSmokeColor(v, 0, Color::white());
  SetHeadlightsColor(v, Color::white());
  // Has to come last: it stores the figures just set, so the next LoadStats does not bring the old
  // set-up back.
  SaveStats(v);
}

// [SECTION] single values

void VehicleSetup::SetFrontCambers(VehicleController* v, float a) { if (CheckVehicle(v)) model(v).setFrontCambers(a); }
// These setters do no range checks of their own; limits are the model's business. Code that needs
// the value in force should read the figures back and not trust the argument.
void VehicleSetup::SetRearCambers(VehicleController* v, float a) { if (CheckVehicle(v)) model(v).setRearCambers(a); }
void VehicleSetup::SetFrontSuspensionsDistances(VehicleController* v, float d) {
  if (CheckVehicle(v)) model(v).setFrontSuspensionsDistances(d);
}
void VehicleSetup::SetRearSuspensionsDistances(VehicleController* v, float d) {
  if (CheckVehicle(v)) model(v).setRearSuspensionsDistances(d);
}
// The four single-wheel setters translate the car's wheel to the model's index, as wheel() does.
// The ride-height buttons come through here, so one corner can differ from the other side of its
// axle until an axle-wide value is set.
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
// Target positions are not written by SaveStats or restored by LoadStats.
void VehicleSetup::SetFrontSuspensionsTargetPos(VehicleController* v, float x) {
  if (CheckVehicle(v)) model(v).setFrontSuspensionsTargetPos(x);
}
void VehicleSetup::SetRearSuspensionsTargetPos(VehicleController* v, float x) {
  if (CheckVehicle(v)) model(v).setRearSuspensionsTargetPos(x);
}
void VehicleSetup::SetAllSuspensionsTargetPos(VehicleController* v, float x) {
  if (CheckVehicle(v)) model(v).setAllSuspensionsTargetPos(x);
}
// Takes the total speed, parts included, and leaves the parts' record alone. To change the car's
// own figure and keep the bonus on top, go through setOwnSpeed.
void VehicleSetup::SetMaximumSpeed(VehicleController* v, float x) { if (CheckVehicle(v)) model(v).setMaximumSpeed(x); }
void VehicleSetup::SetMaximumTorque(VehicleController* v, float x) { if (CheckVehicle(v)) model(v).setMaximumTorque(x); }
void VehicleSetup::SetMaximumBrake(VehicleController* v, float x) { if (CheckVehicle(v)) model(v).setMaximumBrake(x); }
// The matching figure is maxEngineRPM, stored under the MaxEngineRpm suffix.
void VehicleSetup::SetEngineCutoff(VehicleController* v, float x) { if (CheckVehicle(v)) model(v).setEngineCutoff(x); }
void VehicleSetup::setEngineInertia(VehicleController* v, float x) { if (CheckVehicle(v)) model(v).setEngineInertia(x); }
void VehicleSetup::SetGearShiftingThreshold(VehicleController* v, float x) {
  if (CheckVehicle(v)) model(v).setGearShiftingThreshold(x);
}
// The matching figure is clutchInertia, which is what SaveStats stores for the clutch.
void VehicleSetup::SetClutchThreshold(VehicleController* v, float x) { if (CheckVehicle(v)) model(v).setClutchThreshold(x); }
void VehicleSetup::SetDrivetrainMode(VehicleController* v, int mode) {
  if (!CheckVehicle(v)) return;
  // Tested before the cast, so a stray int never becomes an enum value outside the list. Mode 3 is
  // accepted here, although ResetStats does not pass it on.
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
// This switch and the flame one below are previews and are not stored; the fitted flame kit is the
// separate SetUseExhaustFlame.
void VehicleSetup::SetSmokeParticle(VehicleController* v, bool s) { if (CheckVehicle(v)) model(v).setSmokePreview(s); }
void VehicleSetup::SetExhaustFlame(VehicleController* v, bool s) { if (CheckVehicle(v)) model(v).setExhaustFlamePreview(s); }
void VehicleSetup::Repair(VehicleController* v) { if (CheckVehicle(v)) model(v).repair(); }

// Runs in two parts: the look goes onto each wheel object, then the radius, if asked for, into the
// model's wheel figures. Neither is saved to Prefs here.
void VehicleSetup::ChangeWheels(VehicleController* v, GameObject* wheel, bool applyRadius) {
  if (!CheckVehicle(v) || !wheel) return;
  const MeshRenderer* source = wheel->GetComponentInChildren<MeshRenderer>(true);
  // Without a mesh to copy, the function leaves before hiding anything, so the car is not left
  // with invisible wheels.
  if (!source || !source->mesh) return;
  for (GameObject* w : v->wheelModels) {
    if (!w || w->destroyed()) continue;
    // the wheel's own model is hidden, not thrown away: a later change can fit another one
    GameObject* fitted = w->findChild("FittedWheel");
    // On the first change there is no fitted child yet, so every renderer under the wheel is
    // switched off. This must run before the child is created; on later changes the comparison
    // keeps the existing one visible.
    for (MeshRenderer* r : w->GetComponentsInChildren<MeshRenderer>(true))
      if (&r->gameObject() != fitted) r->setEnabled(false);
    if (!fitted) {
      // Created as a child of the wheel object so that it moves with it. The name must equal the
      // one searched for above, or each change would add another wheel on top.
      fitted = &w->scene().create("FittedWheel", w);
      fitted->AddComponent<MeshRenderer>();
    }
    // Both paths meet here: a new child and a reused one get the same mesh, materials and shadow
    // setting, so changing wheels again replaces the look in place.
    auto* r = fitted->GetComponent<MeshRenderer>();
    r->mesh = source->mesh;
    r->sharedMaterials = source->sharedMaterials;
    r->castShadows = source->castShadows;
    // The mesh alone does not give the size; the scale is copied so the wheel looks as big as its
    // source, and the radius below uses the same scale.
    fitted->transform.localScale = wheel->transform.localScale;
  }
  if (applyRadius) {
    const render::Bounds b = source->mesh->bounds();
    // Half the mesh height times the vertical scale: bounds from -0.3 to 0.3 with scale 1.1 give
    // 0.5 * 0.6 * 1.1 = 0.33.
    const float radius = 0.5f * (b.max.y - b.min.y) * wheel->transform.localScale.y;
    // A flat or tiny mesh gives no usable radius, so at 0.05 or less the old one stays. The value
    // is written straight into the figures of every wheel, extra ones included.
    if (radius > 0.05f)
      for (auto& f : figs(v).wheels) f.radius = radius;
  }
}
void VehicleSetup::SetCustomizationMode(VehicleController* v, bool s) {
  if (CheckVehicle(v)) model(v).setCustomizationMode(s);
}
// Changes the shared driving settings, not a vehicle, so there is no vehicle check. Without
// current settings the choice is dropped, and CheckGear must run again once they exist.
void VehicleSetup::SetTransmission(bool automatic) {
  if (DrivingSettings* s = DrivingSettings::current()) s->automaticGear = automatic;
}
bool VehicleSetup::automaticTransmission() {
  // With no settings in place the answer is automatic, so callers need no null test of their own.
  const DrivingSettings* s = DrivingSettings::current();
  return !s || s->automaticGear;
}

// The strings are the names operations are looked up by, so they must stay exactly as written,
// "SetEngineInerita" included, even if a C++ method is renamed. key and automaticTransmission are
// not registered and can only be called from C++.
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
      .op("SetEngineInerita", &VehicleSetup::setEngineInertia)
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
