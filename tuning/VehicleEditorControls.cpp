// The handling editor's controls of VehicleCustomizer: each slider, field, toggle and picker
// hands its value to VehicleSetup for the active player vehicle.
#include "tuning/VehicleCustomizer.h"

#include <algorithm>

#include "platform/simulation/VehicleController.h"
#include "tuning/VehicleCustomizerParts.h"
#include "tuning/VehicleSetup.h"

namespace kb {

using namespace customizer;

// Looks up the vehicle as v for the argument to use, and skips the argument entirely when there is
// none. The do/while makes it a single statement, so it can follow an unbraced if. Inside a braced
// argument a comma outside parentheses would split it into two macro arguments.
#define KB_WITH_VEHICLE(call)                      \
  do {                                             \
    if (VehicleController* v = vehicle()) call;    \
  } while (false)

// Passed on without clamping. A missing slider reads as 0 through sliderValue, so a null argument
// sets the camber to 0 instead of doing nothing.
void VehicleCustomizer::SetFrontCambersBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE(VehicleSetup::SetFrontCambers(v, sliderValue(s)));
}
void VehicleCustomizer::SetRearCambersBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE(VehicleSetup::SetRearCambers(v, sliderValue(s)));
}
// The axle's ride height is the editor's rest height too: a hop afterwards comes back to it.
void VehicleCustomizer::SetFrontSuspensionDistancesBySlider(ui::Slider* s) {
  // The additions are cleared before setS: the new height contains none, and an old 0.6 would be
  // taken off it, turning a chosen 0.3 into a rest of -0.3. Only the front pair is cleared, since
  // the rear may still be raised or lowered.
  KB_WITH_VEHICLE({
    VehicleSetup::SetFrontSuspensionsDistances(v, sliderValue(s));
    added_[FL] = added_[FR] = 0;
    setS();
  });
}
// Mirrors the front handler: only the rear additions are dropped, so a front hop in progress is
// still known when setS takes the heights.
void VehicleCustomizer::SetRearSuspensionDistancesBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE({
    VehicleSetup::SetRearSuspensionsDistances(v, sliderValue(s));
    added_[RL] = added_[RR] = 0;
    setS();
  });
}
// The clamp also covers a missing slider, whose 0 becomes 10000, so the springs never receive a
// zero force from here.
void VehicleCustomizer::SetFrontSuspensionsSpringForceBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE(VehicleSetup::SetFrontSuspensionsSpringForce(v, std::clamp(sliderValue(s), 10000.0f, 100000.0f)));
}
void VehicleCustomizer::SetRearSuspensionsSpringForceBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE(VehicleSetup::SetRearSuspensionsSpringForce(v, std::clamp(sliderValue(s), 10000.0f, 100000.0f)));
}
// Same scheme at a tenth of the spring range: 500 becomes 1000 and 20000 becomes 10000.
void VehicleCustomizer::SetFrontSuspensionsSpringDamperBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE(VehicleSetup::SetFrontSuspensionsSpringDamper(v, std::clamp(sliderValue(s), 1000.0f, 10000.0f)));
}
void VehicleCustomizer::SetRearSuspensionsSpringDamperBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE(VehicleSetup::SetRearSuspensionsSpringDamper(v, std::clamp(sliderValue(s), 1000.0f, 10000.0f)));
}
void VehicleCustomizer::SetFrontSuspensionTargetsBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE(VehicleSetup::SetFrontSuspensionsTargetPos(v, sliderValue(s)));
}
void VehicleCustomizer::SetRearSuspensionTargetsBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE(VehicleSetup::SetRearSuspensionsTargetPos(v, sliderValue(s)));
}
// The value comes from the button itself and not from a control, so only the vehicle can be
// missing.
void VehicleCustomizer::SetAllSuspensionTargetsByButton(float strength) {
  KB_WITH_VEHICLE(VehicleSetup::SetAllSuspensionsTargetPos(v, strength));
}
// A slider running from 0 to 1 is cut at both ends: 0.3 becomes 0.5 and 1 becomes 0.95.
void VehicleCustomizer::SetGearShiftingThresholdBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE(VehicleSetup::SetGearShiftingThreshold(v, std::clamp(sliderValue(s), 0.5f, 0.95f)));
}
void VehicleCustomizer::SetClutchThresholdBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE(VehicleSetup::SetClutchThreshold(v, std::clamp(sliderValue(s), 0.1f, 0.9f)));
}
// Here the limits come from the slider, so without one there is no range to clamp to and the
// handler returns. Its minimum must not exceed its maximum, as std::clamp requires.
void VehicleCustomizer::SetEngineIneritaBySlider(ui::Slider* s) {
  if (!s) return;
  KB_WITH_VEHICLE(VehicleSetup::setEngineInertia(v, std::clamp(s->value(), s->minValue(), s->maxValue())));
}
void VehicleCustomizer::SetEngineCutOffBySlider(ui::Slider* s) {
  if (!s) return;
  KB_WITH_VEHICLE(VehicleSetup::SetEngineCutoff(v, std::clamp(s->value(), s->minValue(), s->maxValue())));
}
// An index outside the range is dropped and not clamped, because the nearest index would be a
// different drivetrain that nobody picked.
void VehicleCustomizer::SetDriveTrainModeByDropdown(ui::Dropdown* d) {
  if (!d || d->value() < 0 || d->value() > 2) return;  // only FWD, RWD and AWD are offered
  KB_WITH_VEHICLE(VehicleSetup::SetDrivetrainMode(v, d->value()));
}
// The field is rewritten from the model afterwards, so it shows the figure the car holds and not
// the typed text. Typing "abc" sends 200, and "۲۵۰" sends 250.
void VehicleCustomizer::SetMaximumSpeedByInputField(ui::InputField* f) {
  if (!f) return;
  KB_WITH_VEHICLE({
    VehicleSetup::SetMaximumSpeed(v, StringToFloat(f->text(), 200.0f));
    showNumber(f, v->model()->figures().maxSpeed);
  });
}
void VehicleCustomizer::SetMaximumTorqueByInputField(ui::InputField* f) {
  if (!f) return;
  KB_WITH_VEHICLE({
    VehicleSetup::SetMaximumTorque(v, StringToFloat(f->text(), 2000.0f));
    showNumber(f, v->model()->figures().maxEngineTorque);
  });
}
void VehicleCustomizer::SetMaximumBrakeByInputField(ui::InputField* f) {
  if (!f) return;
  KB_WITH_VEHICLE({
    VehicleSetup::SetMaximumBrake(v, StringToFloat(f->text(), 2000.0f));
    showNumber(f, v->model()->figures().brakeTorque);
  });
}
// A missing toggle changes nothing, unlike a missing slider in the handlers that use sliderValue;
// off would be a real setting here, not a neutral one.
void VehicleCustomizer::SetCounterSteeringByToggle(ui::Toggle* t) {
  if (t) KB_WITH_VEHICLE(VehicleSetup::SetCounterSteering(v, t->isOn()));
}
void VehicleCustomizer::SetNOSByToggle(ui::Toggle* t) {
  if (t) KB_WITH_VEHICLE(VehicleSetup::SetNOS(v, t->isOn()));
}
void VehicleCustomizer::SetTurboByToggle(ui::Toggle* t) {
  if (t) KB_WITH_VEHICLE(VehicleSetup::SetTurbo(v, t->isOn()));
}
void VehicleCustomizer::SetExhaustFlameByToggle(ui::Toggle* t) {
  if (t) KB_WITH_VEHICLE(VehicleSetup::SetUseExhaustFlame(v, t->isOn()));
}
void VehicleCustomizer::SetRevLimiterByToggle(ui::Toggle* t) {
  if (t) KB_WITH_VEHICLE(VehicleSetup::SetRevLimiter(v, t->isOn()));
}
void VehicleCustomizer::SetESP(ui::Toggle* t) {
  if (t) KB_WITH_VEHICLE(VehicleSetup::SetESP(v, t->isOn()));
}
void VehicleCustomizer::SetABS(ui::Toggle* t) {
  if (t) KB_WITH_VEHICLE(VehicleSetup::SetABS(v, t->isOn()));
}
void VehicleCustomizer::SetTCS(ui::Toggle* t) {
  if (t) KB_WITH_VEHICLE(VehicleSetup::SetTCS(v, t->isOn()));
}
// CheckUIs fills this toggle from the figure steeringHelper.
void VehicleCustomizer::SetSH(ui::Toggle* t) {
  if (t) KB_WITH_VEHICLE(VehicleSetup::SetSH(v, t->isOn()));
}
// The strength has no clamp, and CheckUIs does not refresh a control for it.
void VehicleCustomizer::SetSHStrength(ui::Slider* s) {
  if (s) KB_WITH_VEHICLE(VehicleSetup::SetSHStrength(v, s->value()));
}
void VehicleCustomizer::TogglePreviewSmokeByToggle(ui::Toggle* t) {
  if (t) KB_WITH_VEHICLE(VehicleSetup::SetSmokeParticle(v, t->isOn()));
}
// Calls SetExhaustFlame, whereas SetExhaustFlameByToggle calls SetUseExhaustFlame; keep the two
// apart, as CheckUIs refreshes only the toggle of the latter.
void VehicleCustomizer::TogglePreviewExhaustFlameByToggle(ui::Toggle* t) {
  if (t) KB_WITH_VEHICLE(VehicleSetup::SetExhaustFlame(v, t->isOn()));
}
void VehicleCustomizer::SetSmokeColorByColorPicker(Color c) { KB_WITH_VEHICLE(VehicleSetup::SetSmokeColor(v, 0, c)); }
void VehicleCustomizer::SetHeadlightColorByColorPicker(Color c) { KB_WITH_VEHICLE(VehicleSetup::SetHeadlightsColor(v, c)); }
void VehicleCustomizer::SetDaylightColorByColorPicker(Color c) { KB_WITH_VEHICLE(VehicleSetup::SetDaylightsColor(v, c)); }

void VehicleCustomizer::ChangeWheelsBySlider(ui::Slider* s) {
  VehicleController* v = vehicle();
  if (!v || !s) return;
  VehicleSceneManager* m = VehicleSceneManager::find(gameObject().scene());
  if (!m) return;
  const auto& wheels = m->changableWheels;
  // The fraction is cut off, so 2.9 picks wheel 2. The range is tested while the value is still a
  // float, because converting a negative one to size_t is undefined. With four wheels 3.9 picks
  // the last and 4.0 is refused; an empty list refuses 0 as well.
  const float at = std::trunc(s->value());
  if (at < 0 || at >= static_cast<float>(wheels.size())) return;
  VehicleSetup::ChangeWheels(v, wheels[static_cast<size_t>(at)], true);
}

// VehicleSetup takes no vehicle for this setting, so the macro is not used and the choice is
// passed on even when no car is active.
void VehicleCustomizer::SetTransmission(ui::Toggle* t) {
  if (t) VehicleSetup::SetTransmission(t->isOn());
}

#undef KB_WITH_VEHICLE

}  // namespace kb
