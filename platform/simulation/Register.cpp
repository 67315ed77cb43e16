/*
 * Tells the registry how to reach the simulation components by name, for reading, writing and
 * calling. Most entries bind a C++ member directly. The values of a car and its wheels come from
 * tables instead: helpers walk each table and append one field per row, made of lambdas that cast
 * the component to its real type and convert between Value and a plain number. Those fields work
 * on the controller's model, so before the car wakes a read gives an empty Value and a write
 * returns false. Tyre figures and driver inputs can be set earlier, because the controller itself
 * holds them.
 */
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/runtime/Registry.h"
#include "platform/simulation/ChaseCamera.h"
#include "platform/simulation/Colliders.h"
#include "platform/simulation/DrivingControls.h"
#include "platform/simulation/VehicleController.h"
#include "platform/simulation/VehicleLook.h"
#include "platform/vehicle/VehicleFields.h"

namespace kb {

namespace {
// Chosen once per field at registration and captured by that field's lambdas. Integer matters only
// for reading: number() converts it just like Number.
enum class Kind { Number, Integer, Flag };

// The vehicle's values are numbers in its own table; the registry shows flags as booleans and
// counts as ints so scripts read `true` and `2`, not `1` and `2.0`.
Kind kindOf(std::string_view name) {
  // Names are matched exactly. A flag absent from this list falls through to Number, so it would
  // read as 1.0 and be written through toFloat instead of toBool.
  static constexpr std::string_view flags[] = {"engineRunning", "turbo",      "nos",         "exhaustFlame",
                                               "revLimiter",    "counterSteering", "abs",    "esp",
                                               "tcs",           "steeringHelper",  "lowBeam", "highBeam",
                                               "canControl",    "kinematic"};
  static constexpr std::string_view counts[] = {"drivetrain", "direction", "currentGear"};
  if (std::find(std::begin(flags), std::end(flags), name) != std::end(flags)) return Kind::Flag;
  if (std::find(std::begin(counts), std::end(counts), name) != std::end(counts)) return Kind::Integer;
  return Kind::Number;
}

// Any non-zero number reads as true. The integer cast drops the fraction toward zero, so 2.9 reads
// as 2 and -1.0 as -1; the rest narrow from double to float.
Value typed(double x, Kind k) {
  switch (k) {
    case Kind::Flag: return Value(x != 0.0);
    case Kind::Integer: return Value(static_cast<int32_t>(x));
    case Kind::Number: break;
  }
  return Value(static_cast<float>(x));
}

// The way back from typed(). An empty result means the Value does not convert, which the setter
// turns into a refused write. Integer is not rounded: 2.5 written to a count is handed to the
// table's setter as 2.5.
std::optional<double> number(const Value& v, Kind k) {
  if (k == Kind::Flag) {
    if (auto b = v.toBool()) return *b ? 1.0 : 0.0;
    return std::nullopt;
  }
  if (auto f = v.toFloat()) return static_cast<double>(*f);
  return std::nullopt;
}

void addVehicleFields(TypeInfo& info) {
  for (const vehicle::VehicleField& vf : vehicle::vehicleFields()) {
    const Kind k = kindOf(vf.name);
    FieldInfo f;
    f.name = vf.name;
    f.get = [get = vf.get, k](Component& c) -> Value {
      const auto* m = static_cast<VehicleController&>(c).model();
      return m ? typed(get(*m), k) : Value();
    };
    const bool isCanControl = std::string_view(vf.name) == "canControl";
    if (vf.set)
      f.set = [set = vf.set, k, isCanControl](Component& c, const Value& v) {
        auto& vc = static_cast<VehicleController&>(c);
        const auto x = number(v, k);
        // Both checks come before the first write, so a refused value changes neither the model
        // nor the controller.
        if (!vc.model() || !x) return false;
        set(*vc.model(), *x);
        // fixedUpdate() passes the controller's flag on only when it differs from the last one
        // applied. If only the model were set to false here, the flag would still be true, and a
        // later `canControl = true` in C++ would look like no change and never reach the model.
        if (isCanControl) vc.canControl = *x != 0;  // the controller's own flag agrees
        return true;
      };
    info.fields.push_back(std::move(f));
  }
}

// The driver-input record by the names the dashboard uses.
void addInputFields(TypeInfo& info) {
  using In = vehicle::VehicleInputs;
  struct Entry {
    const char* name;
    float In::*member;
  };
  static constexpr Entry entries[] = {{"throttleInput", &In::throttle},
                                      {"brakeInput", &In::brake},
                                      {"steerInput", &In::steer},
                                      {"handbrakeInput", &In::handbrake},
                                      {"clutchInput", &In::clutch}};
  for (const Entry& e : entries) {
    FieldInfo f;
    f.name = e.name;
    f.get = [m = e.member](Component& c) { return Value(static_cast<VehicleController&>(c).inputs().*m); };
    f.set = [m = e.member](Component& c, const Value& v) {
      auto x = v.toFloat();
      if (!x) return false;
      // Reaches the model with the next passInputs(). Unlike setScriptInputs(), this does not mark
      // the car as script-driven, so on the active player car a touched device can overwrite it at
      // the next fixed update.
      static_cast<VehicleController&>(c).inputs().*m = *x;
      return true;
    };
    info.fields.push_back(std::move(f));
  }
  // Boost is a bool in the record, so it cannot share the table of float members and converts with
  // toBool.
  FieldInfo boost;
  boost.name = "boostInput";
  boost.get = [](Component& c) { return Value(static_cast<VehicleController&>(c).inputs().boost); };
  boost.set = [](Component& c, const Value& v) {
    auto b = v.toBool();
    if (!b) return false;
    static_cast<VehicleController&>(c).inputs().boost = *b;
    return true;
  };
  info.fields.push_back(std::move(boost));
}

// Tyre figures the driving presets scale (multipliers of grip, never below a tenth).
void addTyreFields(TypeInfo& info) {
  using F = vehicle::VehicleFigures;
  struct Entry {
    const char* name;
    float F::*member;
  };
  static constexpr Entry entries[] = {{"tyreGrip", &F::tyreGrip}, {"rearGrip", &F::rearGrip}, {"handbrakeGrip", &F::handbrakeGrip}};
  for (const Entry& e : entries) {
    FieldInfo f;
    f.name = e.name;
    // figures() is called at each access rather than captured: it returns initialFigures until the
    // model exists and the model's own figures afterwards.
    f.get = [m = e.member](Component& c) { return Value(static_cast<VehicleController&>(c).figures().*m); };
    f.set = [m = e.member](Component& c, const Value& v) {
      auto x = v.toFloat();
      // std::max(0.1f, NaN) would give 0.1 and positive infinity would pass unchanged, so
      // non-finite values are refused and the old figure stays.
      if (!x || !std::isfinite(*x)) return false;
      // A finite value below the floor is raised and still counts as accepted: 0.05 and -2 are
      // both stored as 0.1.
      static_cast<VehicleController&>(c).figures().*m = std::max(0.1f, *x);
      return true;
    };
    info.fields.push_back(std::move(f));
  }
}

// A wheel component holds no figures of its own; each access goes through its controller to the
// model and picks the wheel by `index`.
void addWheelFields(TypeInfo& info) {
  for (const vehicle::WheelField& wf : vehicle::wheelFields()) {
    FieldInfo f;
    f.name = wf.name;
    f.get = [get = wf.get](Component& c) -> Value {
      auto& w = static_cast<VehicleWheel&>(c);
      // The controller pointer is cleared when the controller is destroyed, and the model is null
      // before the car wakes; either case reads as an empty Value.
      const auto* m = w.controller ? w.controller->model() : nullptr;
      return m ? Value(static_cast<float>(get(*m, w.index))) : Value();
    };
    if (wf.set)
      f.set = [set = wf.set](Component& c, const Value& v) {
        auto& w = static_cast<VehicleWheel&>(c);
        auto* m = w.controller ? w.controller->model() : nullptr;
        const auto x = v.toFloat();
        if (!m || !x) return false;
        set(*m, w.index, *x);
        return true;
      };
    info.fields.push_back(std::move(f));
  }
}
}  // namespace

void registerSimulation(Registry& r) {
  registerVehicleLook(r);

  // Although written through the base class, the member pointer must belong to the class being
  // registered, so the cast turns `bool Collider::*` into `bool BoxCollider::*`. ColliderList
  // below does the same.
  r.add<BoxCollider>("BoxCollider")
      .field("isTrigger", static_cast<bool BoxCollider::*>(&Collider::isTrigger))
      .field("center", &BoxCollider::center)
      .field("size", &BoxCollider::size);
  r.add<PlaneCollider>("PlaneCollider");
  r.add<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic)
      .property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity)
      .op("AddImpulse", &Rigidbody::AddImpulse);
  r.add<ColliderList>("ColliderList").field("isTrigger", static_cast<bool ColliderList::*>(&Collider::isTrigger));

  auto vc = r.add<VehicleController>("VehicleController");
  // `canControl` is left out here because addVehicleFields() handles that name, writing the model
  // and the controller's flag together. `drawnPosition` can differ from the transform's position,
  // since a freely moving car is drawn between its last two physics steps.
  vc.field("externalController", &VehicleController::externalController)
      .field("registerAsPlayer", &VehicleController::registerAsPlayer)
      .field("bodyOffset", &VehicleController::bodyOffset)
      .property("wheels", &VehicleController::wheels)
      .property("scriptDriven", &VehicleController::scriptDriven)
      .property("drawnPosition", &VehicleController::drawnOrigin)
      .op("SetUpright", &VehicleController::SetUpright)
      .op("StartEngine", &VehicleController::StartEngine)
      .op("StopEngine", &VehicleController::StopEngine)
      .op("Repair", &VehicleController::Repair)
      .op("LightsOff", &VehicleController::LightsOff)
      .op("CycleLights", &VehicleController::CycleLights)
      .op("ReleaseScriptInputs", &VehicleController::releaseScriptInputs);
  addVehicleFields(vc.info());
  addTyreFields(vc.info());
  addInputFields(vc.info());

  auto wheel = r.add<VehicleWheel>("VehicleWheel");
  wheel.field("index", &VehicleWheel::index);
  addWheelFields(wheel.info());

  r.add<VehicleSceneManager>("VehicleSceneManager")
      .property("activePlayerVehicle", &VehicleSceneManager::activePlayerVehicle)
      .op("RegisterPlayerVehicle", &VehicleSceneManager::RegisterPlayerVehicle)
      .op("DeRegisterPlayerVehicle", &VehicleSceneManager::DeRegisterPlayerVehicle)
      .field("changableWheels", &VehicleSceneManager::changableWheels);

  // Setting `interiorView` and calling `InteriorView` run the same method, so both routes have the
  // same effect.
  r.add<ChaseCamera>("ChaseCamera")
      .field("height", &ChaseCamera::height)
      .field("distance", &ChaseCamera::distance)
      .field("fieldOfView", &ChaseCamera::fieldOfView)
      .field("speedFov", &ChaseCamera::speedFov)
      .field("offsetX", &ChaseCamera::offsetX)
      .field("offsetY", &ChaseCamera::offsetY)
      .field("offset", &ChaseCamera::offset)
      .field("targetHeight", &ChaseCamera::targetHeight)
      .field("followRate", &ChaseCamera::followRate)
      .field("yawRate", &ChaseCamera::yawRate)
      .field("chaseView", &ChaseCamera::chaseView)
      .field("target", &ChaseCamera::target)
      .field("clock", &ChaseCamera::clock)
      .property("clockShown", &ChaseCamera::clockShown)
      .op("ClockOn", &ChaseCamera::ClockOn)
      .op("ClockOff", &ChaseCamera::ClockOff)
      .field("interiorOffset", &ChaseCamera::interiorOffset)
      .field("interiorPitch", &ChaseCamera::interiorPitch)
      .field("clearance", &ChaseCamera::clearance)
      .field("approach", &ChaseCamera::approach)
      .field("easeInRate", &ChaseCamera::easeInRate)
      .field("easeOutRate", &ChaseCamera::easeOutRate)
      .property("pulledIn", &ChaseCamera::pulledIn)
      .property("interiorView", &ChaseCamera::interiorView, &ChaseCamera::InteriorView)
      .op("CycleView", &ChaseCamera::CycleView)
      .op("InteriorView", &ChaseCamera::InteriorView)
      .op("ChaseView", &ChaseCamera::ChaseView)
      .op("Snap", &ChaseCamera::Snap);

  // Assigning `steeringMode` and calling `SetSteeringMode` run the same method. The held buttons
  // are bound as separate Down and Up operations, one for the press and one for the release.
  r.add<DrivingButtons>("DrivingButtons")
      .field("gasButton", &DrivingButtons::gasButton)
      .field("gasPedal", &DrivingButtons::gasPedal)
      .field("brakeButton", &DrivingButtons::brakeButton)
      .field("leftButton", &DrivingButtons::leftButton)
      .field("rightButton", &DrivingButtons::rightButton)
      .field("handbrakeButton", &DrivingButtons::handbrakeButton)
      .field("nitrousButton", &DrivingButtons::nitrousButton)
      .field("gearUpButton", &DrivingButtons::gearUpButton)
      .field("gearDownButton", &DrivingButtons::gearDownButton)
      .field("steeringWheel", &DrivingButtons::steeringWheel)
      .field("joystick", &DrivingButtons::joystick)
      .field("gradualGas", &DrivingButtons::gradualGas)
      .field("tiltSensitivity", &DrivingButtons::tiltSensitivity)
      .field("tiltDeadZone", &DrivingButtons::tiltDeadZone)
      .field("wheelLockDegrees", &DrivingButtons::wheelLockDegrees)
      .field("joystickDeadZone", &DrivingButtons::joystickDeadZone)
      .property("steeringMode", &DrivingButtons::steeringMode, &DrivingButtons::SetSteeringMode)
      .op("SetSteeringMode", &DrivingButtons::SetSteeringMode)
      .op("SetGasType", &DrivingButtons::SetGasType)
      .op("GasDown", &DrivingButtons::GasDown)
      .op("GasUp", &DrivingButtons::GasUp)
      .op("BrakeDown", &DrivingButtons::BrakeDown)
      .op("BrakeUp", &DrivingButtons::BrakeUp)
      .op("LeftDown", &DrivingButtons::LeftDown)
      .op("LeftUp", &DrivingButtons::LeftUp)
      .op("RightDown", &DrivingButtons::RightDown)
      .op("RightUp", &DrivingButtons::RightUp)
      .op("HandbrakeDown", &DrivingButtons::HandbrakeDown)
      .op("HandbrakeUp", &DrivingButtons::HandbrakeUp)
      .op("NitrousDown", &DrivingButtons::NitrousDown)
      .op("NitrousUp", &DrivingButtons::NitrousUp)
      .op("ShiftUp", &DrivingButtons::ShiftUp)
      .op("ShiftDown", &DrivingButtons::ShiftDown)
      .op("SetPedal", &DrivingButtons::SetPedal)
      .op("SetWheel", &DrivingButtons::SetWheel)
      .op("SetJoystick", &DrivingButtons::SetJoystick)
      .op("ReleaseAll", &DrivingButtons::ReleaseAll);
}

}  // namespace kb
