/*
 * Mirrors the active player car's state into plain fields, draws gauges from them, and carries
 * driver input the other way. DashboardInputs copies figures from the vehicle model, and
 * DashboardGauges turns those copies into needles, lamps and text, while TurboNeddle reads the
 * model directly. VehicleInputs remembers the last value of its controls and writes them to the
 * controller on its own object. The registration at the end exposes fields and operations under
 * string names.
 */
#include "tuning/DashboardInputs.h"

#include <cstdio>

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/ChaseCamera.h"
#include "platform/simulation/VehicleController.h"
#include "platform/ui/WorldText.h"

namespace kb {

namespace {

constexpr float kSweep = 270.0f;  // degrees of a needle's whole scale

// Compares with the object's own flag first, so callers can run this every frame and the object is
// switched only on a change.
void showIf(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

// Turns a needle about its z axis, keeping its other two angles.
void turn(GameObject& needle, float degrees) {
  const Vec3 e = needle.transform.localEulerAngles();
  // Callers pass a positive sweep and the sign is turned here: 135 is stored as -135.
  needle.transform.setLocalEulerAngles({e.x, e.y, -degrees});
}

void setText(GameObject* o, const std::string& s) {
  if (!o) return;
  if (auto* t = o->GetComponent<ui::WorldText>()) t->text = s;
}

}  // namespace

// [SECTION] DashboardInputs

std::string DashboardInputs::clockText(int hour, int minute) {
  // Hours 0 and 12 both leave 0, which the next line turns into 12; 23 leaves 11.
  int h = hour % 12;
  if (h == 0) h = 12;
  // Even negative arguments fit: "-11:-59" takes seven characters plus the terminator.
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", h, minute % 60);
  return buf;
}

void DashboardInputs::GetValues() {
  if (Clock) {
    const DateTime now = engine().localNow();
    Time = clockText(now.hour, now.minute);
    setText(Clock, Time);
  } else {
    // A clock found here is first written on the next call. While none is found the search repeats
    // each frame; hiding the clock with OffClock keeps the pointer, so it causes no new search.
    Clock = gameObject().scene().find("DashboadrClock");
  }

  VehicleController* v = activePlayerVehicle(engine());
  // Without a car or its model the mirrored fields keep their last values, and the gauges go on
  // showing them.
  if (!v || !v->model()) return;
  const vehicle::VehicleModel& m = *v->model();
  RPM = m.engineRPM();
  KMH = m.speed();
  // Any value other than -1 reads as forward, so readers of this field meet only 1 and -1.
  direction = m.direction() == -1 ? -1 : 1;
  Gear = static_cast<float>(m.currentGear());
  changingGear = m.changingGear();
  NGear = m.currentGear() == 0;
  ABS = m.absActing();
  ESP = m.espActing();
  // The handbrake is an analogue value taken from the driver's inputs, not from the model. Up to
  // and including 0.1 it counts as released.
  Park = v->inputs().handbrake > 0.1f;
  Headlights = m.lamps().lowBeam || m.lamps().highBeam;
  // DashboardGauges compares this number with 1, 2 and 3, so the enum's values have to keep that
  // meaning.
  indicators = static_cast<int32_t>(m.lamps().indicators);

  // in a scripted moment the gauges keep what they showed
  if (!v->canControl || v->externalController) return;
  showIf(NOSGauge, m.figures().nos);
  showIf(turboGauge, m.figures().turbo);
}

void DashboardInputs::OnClock() { showIf(Clock, true); }
void DashboardInputs::OffClock() { showIf(Clock, false); }

// [SECTION] TurboNeddle

void TurboNeddle::GetValues() {
  VehicleController* v = activePlayerVehicle(engine());
  if (!v || !v->model()) return;
  if (BoostNeedle) {
    // A boost of 30 fills the scale: 15 / 30 × 270 gives 135 degrees. The value is not clamped
    // here, so a higher boost turns the needle past the end.
    BoostNeedleRotation = v->model()->turboBoost() / 30.0f * kSweep;
    turn(*BoostNeedle, BoostNeedleRotation);
  }
  if (NoSNeedle) {
    // The nitrous scale ends at 100, so an amount of 40 gives 108 degrees.
    NoSNeedleRotation = v->model()->nosAmount() / 100.0f * kSweep;
    turn(*NoSNeedle, NoSNeedleRotation);
  }
}

// [SECTION] DashboardGauges

std::string DashboardGauges::gearText(float gear, bool neutral) {
  // Reverse is tested before the neutral flag, so a negative gear shows "R" even if that flag is
  // set.
  if (gear < 0) return "R";
  if (neutral || gear == 0) return "N";
  return std::to_string(static_cast<int>(gear));
}

void DashboardGauges::showInside() {
  bool inside = false;
  if (const auto* cam = gameObject().scene().findObjectOfType<ChaseCamera>()) {
    // A camera with no target of its own is taken to follow the active player car.
    VehicleController* target = cam->target ? cam->target : activePlayerVehicle(engine());
    // The objects' addresses are compared, so an interior view of another car leaves this one with
    // its plain cabin.
    inside = cam->interiorView() && target && &target->gameObject() == &gameObject();
  }
  showIf(Interior, inside);
  showIf(InteriorLow, !inside);
}

void DashboardGauges::update() {
  // Comes before the null check, so the cabin still switches on a car that has no dashboard
  // assigned.
  showInside();
  if (!dashboard) return;
  const DashboardInputs& d = *dashboard;
  // The needle may run 5% past the scale and stops there. With a scale of 240, 120 km/h gives 135
  // degrees, and 252 km/h or more gives 283.5. The scale is a divisor and must not be zero.
  if (SpeedNeedle) turn(*SpeedNeedle, std::min(d.KMH, speedScale * 1.05f) / speedScale * kSweep);
  if (RpmNeedle) turn(*RpmNeedle, std::min(d.RPM, rpmScale * 1.05f) / rpmScale * kSweep);
  setText(GearText, gearText(d.Gear, d.NGear));
  showIf(AbsLight, d.ABS);
  showIf(EspLight, d.ESP);
  showIf(ParkLight, d.Park);
  showIf(HeadlightLight, d.Headlights);
  // the indicator lamps blink together with the car's own
  const bool blink = vehicle::LampsState::blinkOn(static_cast<float>(engine().time().time));
  // State 3 passes this test and the next, so both lamps light together, in the same blink phase.
  showIf(LeftIndicator, blink && (d.indicators == 1 || d.indicators == 3));
  showIf(RightIndicator, blink && (d.indicators == 2 || d.indicators == 3));
}

// [SECTION] VehicleInputs

void VehicleInputs::SetInput(float throttle, float brake, float steer, float clutch, float handbrake, float boost) {
  throttleInput = throttle;
  brakeInput = brake;
  steerInput = steer;
  clutchInput = clutch;
  handbrakeInput = handbrake;
  boostInput = boost;
  pass();
}
// The shorter forms pass the stored values of the controls they leave out, so those controls keep
// their last setting instead of dropping to zero.
void VehicleInputs::SetInput(float throttle, float brake, float steer, float clutch, float handbrake) {
  SetInput(throttle, brake, steer, clutch, handbrake, boostInput);
}
// The fourth value here is the handbrake, whereas in the longer forms the fourth is the clutch.
void VehicleInputs::SetInput(float throttle, float brake, float steer, float handbrake) {
  SetInput(throttle, brake, steer, clutchInput, handbrake, boostInput);
}
void VehicleInputs::SetInput(float throttle, float brake, float steer) {
  SetInput(throttle, brake, steer, clutchInput, handbrakeInput, boostInput);
}

void VehicleInputs::pass() {
  auto* v = gameObject().GetComponent<VehicleController>();
  // With no controller on this object the values stay in the fields and reach no car.
  if (!v) return;
  vehicle::VehicleInputs& in = v->inputs();
  in.throttle = throttleInput;
  in.brake = brakeInput;
  in.steer = steerInput;
  in.clutch = clutchInput;
  in.handbrake = handbrakeInput;
  // The car takes boost as a switch: 0.5 is still off, anything above it is on.
  in.boost = boostInput > 0.5f;
}

// The quoted names are separate from the C++ members, so renaming a member does not rename its
// registered entry.
void registerDashboard(Registry& r) {
  r.add<DashboardInputs>("DashboardInputs")
      .field("HitImg", &DashboardInputs::HitImg)
      .field("Clock", &DashboardInputs::Clock)
      .field("Time", &DashboardInputs::Time)
      .field("turboGauge", &DashboardInputs::turboGauge)
      .field("NOSGauge", &DashboardInputs::NOSGauge)
      .field("RPM", &DashboardInputs::RPM)
      .field("KMH", &DashboardInputs::KMH)
      .field("direction", &DashboardInputs::direction)
      .field("Gear", &DashboardInputs::Gear)
      .field("changingGear", &DashboardInputs::changingGear)
      .field("NGear", &DashboardInputs::NGear)
      .field("ABS", &DashboardInputs::ABS)
      .field("ESP", &DashboardInputs::ESP)
      .field("Park", &DashboardInputs::Park)
      .field("Headlights", &DashboardInputs::Headlights)
      .field("indicators", &DashboardInputs::indicators)
      .op("GetValues", &DashboardInputs::GetValues)
      .op("OnClock", &DashboardInputs::OnClock)
      .op("OffClock", &DashboardInputs::OffClock);
  r.add<TurboNeddle>("TurboNeddle")
      .field("BoostNeedle", &TurboNeddle::BoostNeedle)
      .field("NoSNeedle", &TurboNeddle::NoSNeedle)
      .field("BoostNeedleRotation", &TurboNeddle::BoostNeedleRotation)
      .field("NoSNeedleRotation", &TurboNeddle::NoSNeedleRotation)
      .op("GetValues", &TurboNeddle::GetValues);
  r.add<DashboardGauges>("DashboardGauges")
      .field("dashboard", &DashboardGauges::dashboard)
      .field("SpeedNeedle", &DashboardGauges::SpeedNeedle)
      .field("RpmNeedle", &DashboardGauges::RpmNeedle)
      .field("GearText", &DashboardGauges::GearText)
      .field("speedScale", &DashboardGauges::speedScale)
      .field("rpmScale", &DashboardGauges::rpmScale)
      .field("AbsLight", &DashboardGauges::AbsLight)
      .field("EspLight", &DashboardGauges::EspLight)
      .field("ParkLight", &DashboardGauges::ParkLight)
      .field("HeadlightLight", &DashboardGauges::HeadlightLight)
      .field("LeftIndicator", &DashboardGauges::LeftIndicator)
      .field("RightIndicator", &DashboardGauges::RightIndicator)
      .field("Interior", &DashboardGauges::Interior)
      .field("InteriorLow", &DashboardGauges::InteriorLow);
  using Six = void (VehicleInputs::*)(float, float, float, float, float, float);
  // SetInput is overloaded, so its address needs the cast to Six. The form with six values is the
  // one registered.
  r.add<VehicleInputs>("VehicleInputs")
      .field("throttleInput", &VehicleInputs::throttleInput)
      .field("brakeInput", &VehicleInputs::brakeInput)
      .field("steerInput", &VehicleInputs::steerInput)
      .field("clutchInput", &VehicleInputs::clutchInput)
      .field("handbrakeInput", &VehicleInputs::handbrakeInput)
      .field("boostInput", &VehicleInputs::boostInput)
      .field("gearInput", &VehicleInputs::gearInput)
      .op("SetInput", static_cast<Six>(&VehicleInputs::SetInput));
}

}  // namespace kb
