/*
 * Turns names into reads and writes on a vehicle model, through two constant tables of name,
 * getter and optional setter. A lookup first tries to split the name as a wheel path: a name that
 * splits is searched for in the wheel table only, any other in the vehicle table only. Searches
 * are linear and take the first usable match, so names need to stay unique within a table. The
 * tables hold no vehicle state; the model is passed in on each call.
 */
#include "platform/vehicle/VehicleFields.h"

#include <charconv>

#include "platform/vehicle/VehicleModel.h"

namespace kb::vehicle {
namespace {

using V = VehicleModel;
constexpr double b(bool x) { return x ? 1.0 : 0.0; }

// The lambdas capture nothing, which lets them convert to the plain function pointers in
// VehicleField. Most setters go through the model's own methods and so inherit their limits:
// writing 500 to maxSpeed stores 400. For drivetrain the number is truncated, so 2.9 selects AWD,
// and a mode outside 0..3 is ignored. Writing engineRunning with an empty tank leaves the engine
// off, because startEngine returns early.
const VehicleField kFields[] = {
    {"maxSpeed", [](const V& v) { return double(v.figures().maxSpeed); }, [](V& v, double x) { v.setMaximumSpeed(float(x)); }},
    {"maxEngineTorque", [](const V& v) { return double(v.figures().maxEngineTorque); }, [](V& v, double x) { v.setMaximumTorque(float(x)); }},
    {"brakeTorque", [](const V& v) { return double(v.figures().brakeTorque); }, [](V& v, double x) { v.setMaximumBrake(float(x)); }},
    {"maxEngineRPM", [](const V& v) { return double(v.figures().maxEngineRPM); }, [](V& v, double x) { v.setEngineCutoff(float(x)); }},
    {"engineInertia", [](const V& v) { return double(v.figures().engineInertia); }, [](V& v, double x) { v.setEngineInertia(float(x)); }},
    {"gearShiftingThreshold", [](const V& v) { return double(v.figures().gearShiftingThreshold); }, [](V& v, double x) { v.setGearShiftingThreshold(float(x)); }},
    {"clutchInertia", [](const V& v) { return double(v.figures().clutchInertia); }, [](V& v, double x) { v.setClutchThreshold(float(x)); }},
    {"drivetrain", [](const V& v) { return double(static_cast<int>(v.figures().drivetrain)); }, [](V& v, double x) { v.setDrivetrainMode(static_cast<Drivetrain>(int(x))); }},
    {"speed", [](const V& v) { return double(v.speed()); }, nullptr},
    {"engineRPM", [](const V& v) { return double(v.engineRPM()); }, nullptr},
    {"direction", [](const V& v) { return double(v.direction()); }, nullptr},
    {"currentGear", [](const V& v) { return double(v.currentGear()); }, nullptr},
    {"engineRunning", [](const V& v) { return b(v.engineRunning()); }, [](V& v, double x) { x != 0 ? v.startEngine() : v.stopEngine(); }},
    {"fuelLevel", [](const V& v) { return double(v.fuelLevel()); }, [](V& v, double x) { v.setFuelLevel(float(x)); }},
    {"fuelCapacity", [](const V& v) { return double(v.fuelCapacity()); }, [](V& v, double x) { v.figures().fuelCapacity = std::max(0.0f, float(x)); }},
    {"turbo", [](const V& v) { return b(v.figures().turbo); }, [](V& v, double x) { v.setTurbo(x != 0); }},
    {"nos", [](const V& v) { return b(v.figures().nos); }, [](V& v, double x) { v.setNOS(x != 0); }},
    {"exhaustFlame", [](const V& v) { return b(v.figures().exhaustFlame); }, [](V& v, double x) { v.setUseExhaustFlame(x != 0); }},
    {"revLimiter", [](const V& v) { return b(v.figures().revLimiter); }, [](V& v, double x) { v.setRevLimiter(x != 0); }},
    {"counterSteering", [](const V& v) { return b(v.figures().counterSteering); }, [](V& v, double x) { v.setCounterSteering(x != 0); }},
    {"abs", [](const V& v) { return b(v.figures().abs); }, [](V& v, double x) { v.setABS(x != 0); }},
    {"esp", [](const V& v) { return b(v.figures().esp); }, [](V& v, double x) { v.setESP(x != 0); }},
    {"tcs", [](const V& v) { return b(v.figures().tcs); }, [](V& v, double x) { v.setTCS(x != 0); }},
    {"steeringHelper", [](const V& v) { return b(v.figures().steeringHelper); }, [](V& v, double x) { v.setSH(x != 0); }},
    {"turboBoost", [](const V& v) { return double(v.turboBoost()); }, nullptr},
    {"nosAmount", [](const V& v) { return double(v.nosAmount()); }, [](V& v, double x) { v.setNosAmount(float(x)); }},
    {"lowBeam", [](const V& v) { return b(v.lamps().lowBeam); }, [](V& v, double x) { v.lamps().lowBeam = x != 0; }},
    {"highBeam", [](const V& v) { return b(v.lamps().highBeam); }, [](V& v, double x) { v.lamps().highBeam = x != 0; }},
    {"canControl", [](const V& v) { return b(v.canControl); }, [](V& v, double x) { v.canControl = x != 0; }},
    {"kinematic", [](const V& v) { return b(v.kinematic()); }, [](V& v, double x) { v.setKinematic(x != 0); }},
};

// Neither overload checks the index, and a negative one would become a huge size_t. readField and
// writeField check the range first; code that calls the table's functions directly has to do the
// same.
const WheelFigures& ws(const V& v, int i) { return v.figures().wheels[static_cast<size_t>(i)]; }
WheelFigures& ws(V& v, int i) { return v.figures().wheels[static_cast<size_t>(i)]; }

// suspensionDistance goes through the model's method, which replaces out-of-range travel: 1.0 m or
// more becomes 0.8 m on that wheel. targetPosition is stored as given, 1 being fully compressed,
// whereas the model's setFrontSuspensionsTargetPos and its siblings store 1 minus their argument.
// sidewaysSlip comes from the live wheel state, not the figures, and is read-only.
const WheelField kWheelFields[] = {
    {"suspensionDistance", [](const V& v, int i) { return double(ws(v, i).suspensionDistance); }, [](V& v, int i, double x) { v.setWheelSuspensionDistance(i, float(x)); }},
    {"spring", [](const V& v, int i) { return double(ws(v, i).spring); }, [](V& v, int i, double x) { ws(v, i).spring = std::max(0.0f, float(x)); }},
    {"damper", [](const V& v, int i) { return double(ws(v, i).damper); }, [](V& v, int i, double x) { ws(v, i).damper = std::max(0.0f, float(x)); }},
    {"targetPosition", [](const V& v, int i) { return double(ws(v, i).targetPosition); }, [](V& v, int i, double x) { ws(v, i).targetPosition = std::clamp(float(x), 0.0f, 1.0f); }},
    {"camber", [](const V& v, int i) { return double(ws(v, i).camber); }, [](V& v, int i, double x) { ws(v, i).camber = float(x); }},
    {"offset", [](const V& v, int i) { return double(ws(v, i).offset); }, [](V& v, int i, double x) { ws(v, i).offset = float(x); }},
    {"sidewaysSlip", [](const V& v, int i) { return double(v.wheels()[static_cast<size_t>(i)].sidewaysSlip); }, nullptr},
};

// "wheels[2].camber" -> wheel 2, field "camber"; false when the name does not have that form.
bool splitWheel(std::string_view name, int& wheel, std::string_view& field) {
  constexpr std::string_view prefix = "wheels[";
  if (name.substr(0, prefix.size()) != prefix) return false;
  // For "wheels[2].camber" the prefix takes 7 characters and close is 8, so the digits are "2" and
  // the field starts at 10.
  const auto close = name.find("].", prefix.size());
  if (close == std::string_view::npos) return false;
  const auto digits = name.substr(prefix.size(), close - prefix.size());
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), wheel);
  // The whole text between the brackets must be a number: "2x" stops early, and an empty or
  // overflowing index sets ec.
  if (ec != std::errc() || end != digits.data() + digits.size()) return false;
  // The field is a view into the caller's name, valid only as long as that text. It may be empty,
  // as for "wheels[2].", and then matches no entry.
  field = name.substr(close + 2);
  return true;
}

}  // namespace

// The span views a table with static lifetime, so callers may keep it.
std::span<const VehicleField> vehicleFields() { return kFields; }
std::span<const WheelField> wheelFields() { return kWheelFields; }

std::optional<double> readField(const VehicleModel& v, std::string_view name) {
  int wheel = 0;
  std::string_view field;
  if (splitWheel(name, wheel, field)) {
    // from_chars accepts a minus sign, so the lower bound needs its own test, made before the cast
    // to size_t. With four wheels, 3 passes and 4 does not.
    if (wheel < 0 || static_cast<size_t>(wheel) >= v.wheelCount()) return std::nullopt;
    for (const auto& f : kWheelFields)
      if (field == f.name) return f.get(v, wheel);
    return std::nullopt;
  }
  // Malformed wheel names such as "wheels[x].camber" also end up here and match nothing.
  for (const auto& f : kFields)
    if (name == f.name) return f.get(v);
  return std::nullopt;
}

// True means a setter ran, not that the value was stored unchanged, since setters may clamp or
// ignore it. Read the field back to learn the result.
bool writeField(VehicleModel& v, std::string_view name, double value) {
  int wheel = 0;
  std::string_view field;
  if (splitWheel(name, wheel, field)) {
    if (wheel < 0 || static_cast<size_t>(wheel) >= v.wheelCount()) return false;
    // The test of f.set keeps a null setter from being called, so "wheels[0].sidewaysSlip" matches
    // by name yet ends in false.
    for (const auto& f : kWheelFields)
      if (field == f.name && f.set) { f.set(v, wheel, value); return true; }
    return false;
  }
  for (const auto& f : kFields)
    if (name == f.name && f.set) { f.set(v, value); return true; }
  return false;
}

}  // namespace kb::vehicle
