#include "tuning/VehicleCustomizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/StoredKeys.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "tuning/ItemProperty.h"
#include "tuning/VehicleSetup.h"

namespace kb {

namespace {

constexpr int FL = 0, FR = 1, RL = 2, RR = 3;
constexpr float kHop = 0.6f;         // m of suspension travel a hop adds
constexpr float kHopTime = 0.2f;     // s until the hop drops back
constexpr float kBrakeDip = 0.07f;   // m off the rear under braking
constexpr float kReverseLift = 0.3f; // m onto the rear when reversing
constexpr float kReverseTime = 0.1f;
constexpr float kCargoDip = 0.09f;   // m off the rear under cargo
constexpr float kStep = 0.1f;        // m per press of a ride-height button

// A wheel's suspension distance as the model has it (the car's FL, FR, RL, RR).
float* distanceOf(VehicleController* v, int carWheel) {
  auto& w = v->model()->figures().wheels;
  const int i = VehicleController::modelWheel(carWheel);
  return i < static_cast<int>(w.size()) ? &w[i].suspensionDistance : nullptr;
}
float distance(VehicleController* v, int carWheel) {
  const float* d = distanceOf(v, carWheel);
  return d ? *d : 0.0f;
}
// The hydraulics set the travel as it is (a hop may go past the garage's limits); the extra rear
// wheels of a long vehicle follow the rear wheel of their side.
void setDistance(VehicleController* v, int carWheel, float metres) {
  if (float* d = distanceOf(v, carWheel)) *d = metres;
  if (carWheel < RL) return;
  auto& w = v->model()->figures().wheels;
  for (size_t i = 4; i < w.size(); ++i) {
    const bool leftSide = VehicleController::modelWheel(static_cast<int>(i)) % 2 == 0;
    if (leftSide == (carWheel == RL)) w[i].suspensionDistance = metres;
  }
}

// Persian (U+06F0..U+06F9) and Arabic-Indic (U+0660..U+0669) digits and the Arabic decimal
// separator (U+066B) as ASCII; every other byte is kept.
std::string asciiDigits(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if ((b0 == 0xDB || b0 == 0xD9) && i + 1 < s.size()) {
      const auto b1 = static_cast<unsigned char>(s[i + 1]);
      if (b0 == 0xDB && b1 >= 0xB0 && b1 <= 0xB9) {  // U+06F0..U+06F9
        out += static_cast<char>('0' + (b1 - 0xB0));
        ++i;
        continue;
      }
      if (b0 == 0xD9 && b1 >= 0xA0 && b1 <= 0xA9) {  // U+0660..U+0669
        out += static_cast<char>('0' + (b1 - 0xA0));
        ++i;
        continue;
      }
      if (b0 == 0xD9 && b1 == 0xAB) {  // U+066B
        out += '.';
        ++i;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

float sliderValue(const ui::Slider* s) { return s ? s->value() : 0.0f; }

void showNumber(ui::InputField* field, float value) {
  if (field) field->setText(formatFloat(value));
}

void setSlider(ui::Slider* s, float v) {
  if (s) s->setValueWithoutNotify(v);
}
void setToggle(ui::Toggle* t, bool on) {
  if (t) t->setIsOnWithoutNotify(on);
}

}  // namespace

VehicleCustomizer* VehicleCustomizer::instance(Scene& scene) { return scene.findObjectOfType<VehicleCustomizer>(true); }

VehicleController* VehicleCustomizer::vehicle() const {
  VehicleSceneManager* m = VehicleSceneManager::find(gameObject().scene());
  VehicleController* v = m ? m->activePlayerVehicle() : nullptr;
  return v && v->model() ? v : nullptr;
}

// [SECTION] hydraulics and ride height

float& VehicleCustomizer::rest(int carWheel) {
  switch (carWheel) {
    case FL: return LeftSuspensionF;
    case FR: return RightSuspensionF;
    case RL: return LeftSuspension;
    default: return RightSuspension;
  }
}

void VehicleCustomizer::ensureRest(VehicleController* v) {
  if (!restTaken_ && v) setS();
}

void VehicleCustomizer::setHeight(VehicleController* v, int carWheel, float metres) {
  added_[carWheel] = metres - rest(carWheel);
  setDistance(v, carWheel, metres);
}

void VehicleCustomizer::lift(VehicleController* v, std::initializer_list<int> carWheels, float metres) {
  if (!v) return;
  ensureRest(v);
  for (int w : carWheels) setHeight(v, w, distance(v, w) + metres);
  Invoke("HydroUp", kHopTime);
}

void VehicleCustomizer::FrontHidro() { lift(vehicle(), {FL, FR}, kHop); }
void VehicleCustomizer::RearHidro() { lift(vehicle(), {RL, RR}, kHop); }
void VehicleCustomizer::LeftHidro() { lift(vehicle(), {RL, FL}, kHop); }
void VehicleCustomizer::RighttHidro() { lift(vehicle(), {FR, RR}, kHop); }

void VehicleCustomizer::HydroUp() {
  VehicleController* v = vehicle();
  if (!v) return;
  ensureRest(v);
  for (int w : {RL, RR, FL, FR}) setHeight(v, w, rest(w));
}

void VehicleCustomizer::BrakeUp() {
  cargo_ = false;
  HydroUp();
}

void VehicleCustomizer::BrakeDown() {
  VehicleController* v = vehicle();
  if (!v) return;
  ensureRest(v);
  if (v->speed() > 6.0f && distance(v, RL) >= 0.1f) {
    setHeight(v, RL, LeftSuspension - kBrakeDip);
    setHeight(v, RR, RightSuspension - kBrakeDip);
  }
  if (v->model()->direction() == -1) {
    setHeight(v, RL, distance(v, RL) + kReverseLift);
    setHeight(v, RR, distance(v, RR) + kReverseLift);
    Invoke("HydroUp", kReverseTime);
  }
}

void VehicleCustomizer::Bar() {
  VehicleController* v = vehicle();
  if (!v) return;
  ensureRest(v);
  if (distance(v, RL) < 0.1f) return;
  setHeight(v, RL, LeftSuspension - kCargoDip);
  setHeight(v, RR, RightSuspension - kCargoDip);
  cargo_ = true;
}

void VehicleCustomizer::setS() {
  VehicleController* v = vehicle();
  if (!v) return;
  // what the hydraulics hold up (or down) right now is not part of the ride height
  for (int w : {FL, FR, RL, RR}) rest(w) = distance(v, w) - added_[w];
  restTaken_ = true;
}

void VehicleCustomizer::stepWheel(int carWheel, float metres) {
  VehicleController* v = vehicle();
  if (!v) return;
  ensureRest(v);
  const float to = distance(v, carWheel) + metres;
  switch (carWheel) {
    case FL: VehicleSetup::SetFrontLeftSuspensionsDistances(v, to); break;
    case FR: VehicleSetup::SetFrontRightSuspensionsDistances(v, to); break;
    case RL: VehicleSetup::SetRearLeftSuspensionsDistances(v, to); break;
    default: VehicleSetup::SetRearRightSuspensionsDistances(v, to); break;
  }
  setS();
}

void VehicleCustomizer::SetFrontLEFTSuspensionDistancesHigh() { stepWheel(FL, kStep); }
void VehicleCustomizer::SetFrontLeftSuspensionDistancesDown() { stepWheel(FL, -kStep); }
void VehicleCustomizer::SetFrontRIGHTSuspensionDistancesHigh() { stepWheel(FR, kStep); }
void VehicleCustomizer::SetFrontRIGHTSuspensionDistancesDown() { stepWheel(FR, -kStep); }
void VehicleCustomizer::SetREARLEFTSuspensionDistancesHigh() { stepWheel(RL, kStep); }
void VehicleCustomizer::SetREARLEFTSuspensionDistancesDown() { stepWheel(RL, -kStep); }
void VehicleCustomizer::SetREARRIGHTSuspensionDistancesHigh() { stepWheel(RR, kStep); }
void VehicleCustomizer::SetREARRIGHTSuspensionDistancesDown() { stepWheel(RR, -kStep); }

// [SECTION] the editor, the gearbox, save and revert

void VehicleCustomizer::CheckGear() {
  // 1 is the manual box; 0 and 2 are automatic, and so is a value outside the settings' list of
  // three (a hand-edited store), since only 1 shows the gear-shift buttons a manual box needs
  const int32_t type = SecurePrefs::GetInt(keys::GearType);
  const bool automatic = type != 1;
  setToggle(transmission, automatic);
  VehicleSetup::SetTransmission(automatic);
}

void VehicleCustomizer::CheckUIs() {
  VehicleController* v = vehicle();
  if (!v) return;
  const auto& f = v->model()->figures();
  const auto& w = f.wheels;
  auto wheelOf = [&](int carWheel) -> const vehicle::WheelFigures* {
    const int i = VehicleController::modelWheel(carWheel);
    return i < static_cast<int>(w.size()) ? &w[i] : nullptr;
  };
  if (const auto* fl = wheelOf(FL)) {
    setSlider(frontCamber, fl->camber);
    setSlider(frontSuspensionDistances, fl->suspensionDistance - added_[FL]);
    setSlider(frontSuspensionDampers, fl->damper);
    setSlider(frontSuspensionSprings, fl->spring);
  }
  if (const auto* rl = wheelOf(RL)) {
    setSlider(rearCamber, rl->camber);
    setSlider(rearSuspensionDistances, rl->suspensionDistance - added_[RL]);
    setSlider(rearSuspensionDampers, rl->damper);
    setSlider(rearSuspensionSprings, rl->spring);
  }
  setSlider(gearShiftingThreshold, f.gearShiftingThreshold);
  setSlider(clutchThreshold, f.clutchInertia);
  setSlider(engineInertia, f.engineInertia);
  setSlider(engineCutOff, f.maxEngineRPM);
  setToggle(TCS, f.tcs);
  setToggle(ABS, f.abs);
  setToggle(ESP, f.esp);
  setToggle(SH, f.steeringHelper);
  setToggle(counterSteering, f.counterSteering);
  setToggle(NOS, f.nos);
  setToggle(turbo, f.turbo);
  setToggle(exhaustFlame, f.exhaustFlame);
  setToggle(revLimiter, f.revLimiter);
  setToggle(transmission, VehicleSetup::automaticTransmission());
  showNumber(maxSpeed, f.maxSpeed);
  showNumber(maxBrake, f.brakeTorque);
  showNumber(maxTorque, f.maxEngineTorque);
  const int mode = static_cast<int>(f.drivetrain);
  // a drivetrain the list does not offer (BIASED past FWD, RWD and AWD) leaves it as it is
  if (drivetrainMode && mode >= 0 && mode <= 3 && (drivetrainMode->options.empty() || mode < static_cast<int>(drivetrainMode->options.size())))
    drivetrainMode->setValueWithoutNotify(mode);
}

void VehicleCustomizer::OpenMenu(GameObject* activeMenu) {
  if (!activeMenu) return;
  const bool wasShown = activeMenu->activeSelf();
  if (!wasShown) CloseAllMenus();
  activeMenu->SetActive(!wasShown);
}

void VehicleCustomizer::CloseAllMenus() {
  for (GameObject* m : {wheelsMenu, configurationMenu, steeringAssistancesMenu, colorsMenu})
    if (m) m->SetActive(false);
}

void VehicleCustomizer::SetCustomizationMode(bool state) {
  VehicleController* v = vehicle();
  if (!v) return;
  VehicleSetup::SetCustomizationMode(v, state);
  if (state) CheckUIs();
}

void VehicleCustomizer::SaveStats() {
  if (VehicleController* v = vehicle()) VehicleSetup::SaveStats(v);
}

void VehicleCustomizer::LoadStats() {
  VehicleController* v = vehicle();
  if (!v) return;
  VehicleSetup::LoadStats(v);
  CheckUIs();
}

void VehicleCustomizer::ResetStats() {
  VehicleController* v = vehicle();
  if (!v) return;
  VehicleSceneManager* m = VehicleSceneManager::find(gameObject().scene());
  VehicleController* reference = m ? m->referenceVehicle(*v) : nullptr;
  if (!reference) return;
  VehicleSetup::ResetStats(v, reference);
  CheckUIs();
}

void VehicleCustomizer::RepairCar() {
  if (VehicleController* v = vehicle()) VehicleSetup::Repair(v);
}

void VehicleCustomizer::ShowPenumaticBtn() {
  if (!PenumaticBtn) return;
  VehicleController* v = vehicle();
  const auto* item = v ? v->gameObject().GetComponent<ItemProperty>() : nullptr;
  PenumaticBtn->SetActive(item && item->Penumatic);
}

float VehicleCustomizer::StringToFloat(std::string_view stringValue, float defaultValue) {
  const std::string s = asciiDigits(stringValue);
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return defaultValue;
  const size_t e = s.find_last_not_of(" \t\r\n") + 1;
  if (s[b] == '+') ++b;
  if (b >= e || !(std::isdigit(static_cast<unsigned char>(s[b])) || s[b] == '-' || s[b] == '.')) return defaultValue;
  float out = 0.0f;
  const auto [end, ec] = std::from_chars(s.data() + b, s.data() + e, out);
  if (ec != std::errc() || end != s.data() + e || !std::isfinite(out)) return defaultValue;
  return out;
}

// [SECTION] editor controls

#define KB_WITH_VEHICLE(call)                      \
  do {                                             \
    if (VehicleController* v = vehicle()) call;    \
  } while (false)

void VehicleCustomizer::SetFrontCambersBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE(VehicleSetup::SetFrontCambers(v, sliderValue(s)));
}
void VehicleCustomizer::SetRearCambersBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE(VehicleSetup::SetRearCambers(v, sliderValue(s)));
}
// The axle's ride height is the editor's rest height too: a hop afterwards comes back to it.
void VehicleCustomizer::SetFrontSuspensionDistancesBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE({
    VehicleSetup::SetFrontSuspensionsDistances(v, sliderValue(s));
    added_[FL] = added_[FR] = 0;
    setS();
  });
}
void VehicleCustomizer::SetRearSuspensionDistancesBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE({
    VehicleSetup::SetRearSuspensionsDistances(v, sliderValue(s));
    added_[RL] = added_[RR] = 0;
    setS();
  });
}
void VehicleCustomizer::SetFrontSuspensionsSpringForceBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE(VehicleSetup::SetFrontSuspensionsSpringForce(v, std::clamp(sliderValue(s), 10000.0f, 100000.0f)));
}
void VehicleCustomizer::SetRearSuspensionsSpringForceBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE(VehicleSetup::SetRearSuspensionsSpringForce(v, std::clamp(sliderValue(s), 10000.0f, 100000.0f)));
}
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
void VehicleCustomizer::SetAllSuspensionTargetsByButton(float strength) {
  KB_WITH_VEHICLE(VehicleSetup::SetAllSuspensionsTargetPos(v, strength));
}
void VehicleCustomizer::SetGearShiftingThresholdBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE(VehicleSetup::SetGearShiftingThreshold(v, std::clamp(sliderValue(s), 0.5f, 0.95f)));
}
void VehicleCustomizer::SetClutchThresholdBySlider(ui::Slider* s) {
  KB_WITH_VEHICLE(VehicleSetup::SetClutchThreshold(v, std::clamp(sliderValue(s), 0.1f, 0.9f)));
}
void VehicleCustomizer::SetEngineIneritaBySlider(ui::Slider* s) {
  if (!s) return;
  KB_WITH_VEHICLE(VehicleSetup::SetEngineInerita(v, std::clamp(s->value(), s->minValue(), s->maxValue())));
}
void VehicleCustomizer::SetEngineCutOffBySlider(ui::Slider* s) {
  if (!s) return;
  KB_WITH_VEHICLE(VehicleSetup::SetEngineCutoff(v, std::clamp(s->value(), s->minValue(), s->maxValue())));
}
void VehicleCustomizer::SetDriveTrainModeByDropdown(ui::Dropdown* d) {
  if (!d || d->value() < 0 || d->value() > 2) return;  // only FWD, RWD and AWD are offered
  KB_WITH_VEHICLE(VehicleSetup::SetDrivetrainMode(v, d->value()));
}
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
void VehicleCustomizer::SetSH(ui::Toggle* t) {
  if (t) KB_WITH_VEHICLE(VehicleSetup::SetSH(v, t->isOn()));
}
void VehicleCustomizer::SetSHStrength(ui::Slider* s) {
  if (s) KB_WITH_VEHICLE(VehicleSetup::SetSHStrength(v, s->value()));
}
void VehicleCustomizer::TogglePreviewSmokeByToggle(ui::Toggle* t) {
  if (t) KB_WITH_VEHICLE(VehicleSetup::SetSmokeParticle(v, t->isOn()));
}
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
  const float at = std::trunc(s->value());
  if (at < 0 || at >= static_cast<float>(wheels.size())) return;
  VehicleSetup::ChangeWheels(v, wheels[static_cast<size_t>(at)], true);
}

void VehicleCustomizer::SetTransmission(ui::Toggle* t) {
  if (t) VehicleSetup::SetTransmission(t->isOn());
}

#undef KB_WITH_VEHICLE

// [SECTION] lifecycle

void VehicleCustomizer::start() {
  CheckGear();
  Invoke("CheckUIs", 1.0f);
  Invoke("setS", 2.0f);
  if (PenumaticBtn) Invoke("ShowPenumaticBtn", 1.0f);
}

void VehicleCustomizer::update() {
  if (!dipOnBrake) return;
  VehicleController* v = vehicle();
  if (!v) return;
  // The dip is the pneumatics' doing: a car without the kit brakes on its own springs (the nose
  // dives, the tail rises).
  const auto* item = v->gameObject().GetComponent<ItemProperty>();
  if (!item || !item->Penumatic) return;
  const bool pressed = v->inputs().brake > 0.1f;
  if (pressed == braking_) return;
  braking_ = pressed;
  if (pressed) {
    BrakeDown();
  } else {
    HydroUp();
    if (cargo_) Bar();  // the cargo is still on board
  }
}

void VehicleCustomizer::onDestroy() { CancelInvoke(); }

void registerVehicleCustomizer(Registry& r) {
  r.add<VehicleCustomizer>("VehicleCustomizer")
      .field("wheelsMenu", &VehicleCustomizer::wheelsMenu)
      .field("configurationMenu", &VehicleCustomizer::configurationMenu)
      .field("steeringAssistancesMenu", &VehicleCustomizer::steeringAssistancesMenu)
      .field("colorsMenu", &VehicleCustomizer::colorsMenu)
      .field("LeftSuspension", &VehicleCustomizer::LeftSuspension)
      .field("RightSuspension", &VehicleCustomizer::RightSuspension)
      .field("LeftSuspensionF", &VehicleCustomizer::LeftSuspensionF)
      .field("RightSuspensionF", &VehicleCustomizer::RightSuspensionF)
      .field("frontCamber", &VehicleCustomizer::frontCamber)
      .field("rearCamber", &VehicleCustomizer::rearCamber)
      .field("frontSuspensionDistances", &VehicleCustomizer::frontSuspensionDistances)
      .field("rearSuspensionDistances", &VehicleCustomizer::rearSuspensionDistances)
      .field("frontSuspensionDampers", &VehicleCustomizer::frontSuspensionDampers)
      .field("rearSuspensionDampers", &VehicleCustomizer::rearSuspensionDampers)
      .field("frontSuspensionSprings", &VehicleCustomizer::frontSuspensionSprings)
      .field("rearSuspensionSprings", &VehicleCustomizer::rearSuspensionSprings)
      .field("gearShiftingThreshold", &VehicleCustomizer::gearShiftingThreshold)
      .field("clutchThreshold", &VehicleCustomizer::clutchThreshold)
      .field("engineInertia", &VehicleCustomizer::engineInertia)
      .field("engineCutOff", &VehicleCustomizer::engineCutOff)
      .field("TCS", &VehicleCustomizer::TCS)
      .field("ABS", &VehicleCustomizer::ABS)
      .field("ESP", &VehicleCustomizer::ESP)
      .field("SH", &VehicleCustomizer::SH)
      .field("counterSteering", &VehicleCustomizer::counterSteering)
      .field("NOS", &VehicleCustomizer::NOS)
      .field("turbo", &VehicleCustomizer::turbo)
      .field("exhaustFlame", &VehicleCustomizer::exhaustFlame)
      .field("revLimiter", &VehicleCustomizer::revLimiter)
      .field("transmission", &VehicleCustomizer::transmission)
      .field("maxSpeed", &VehicleCustomizer::maxSpeed)
      .field("maxBrake", &VehicleCustomizer::maxBrake)
      .field("maxTorque", &VehicleCustomizer::maxTorque)
      .field("drivetrainMode", &VehicleCustomizer::drivetrainMode)
      .field("dipOnBrake", &VehicleCustomizer::dipOnBrake)
      .field("PenumaticBtn", &VehicleCustomizer::PenumaticBtn)
      .property("restTaken", &VehicleCustomizer::restTaken)
      .op("FrontHidro", &VehicleCustomizer::FrontHidro)
      .op("RearHidro", &VehicleCustomizer::RearHidro)
      .op("LeftHidro", &VehicleCustomizer::LeftHidro)
      .op("RighttHidro", &VehicleCustomizer::RighttHidro)
      .op("HydroUp", &VehicleCustomizer::HydroUp)
      .op("BrakeUp", &VehicleCustomizer::BrakeUp)
      .op("BrakeDown", &VehicleCustomizer::BrakeDown)
      .op("Bar", &VehicleCustomizer::Bar)
      .op("setS", &VehicleCustomizer::setS)
      .op("SetFrontLEFTSuspensionDistancesHigh", &VehicleCustomizer::SetFrontLEFTSuspensionDistancesHigh)
      .op("SetFrontLeftSuspensionDistancesDown", &VehicleCustomizer::SetFrontLeftSuspensionDistancesDown)
      .op("SetFrontRIGHTSuspensionDistancesHigh", &VehicleCustomizer::SetFrontRIGHTSuspensionDistancesHigh)
      .op("SetFrontRIGHTSuspensionDistancesDown", &VehicleCustomizer::SetFrontRIGHTSuspensionDistancesDown)
      .op("SetREARLEFTSuspensionDistancesHigh", &VehicleCustomizer::SetREARLEFTSuspensionDistancesHigh)
      .op("SetREARLEFTSuspensionDistancesDown", &VehicleCustomizer::SetREARLEFTSuspensionDistancesDown)
      .op("SetREARRIGHTSuspensionDistancesHigh", &VehicleCustomizer::SetREARRIGHTSuspensionDistancesHigh)
      .op("SetREARRIGHTSuspensionDistancesDown", &VehicleCustomizer::SetREARRIGHTSuspensionDistancesDown)
      .op("CheckGear", &VehicleCustomizer::CheckGear)
      .op("CheckUIs", &VehicleCustomizer::CheckUIs)
      .op("OpenMenu", &VehicleCustomizer::OpenMenu)
      .op("CloseAllMenus", &VehicleCustomizer::CloseAllMenus)
      .op("SetCustomizationMode", &VehicleCustomizer::SetCustomizationMode)
      .op("SaveStats", &VehicleCustomizer::SaveStats)
      .op("LoadStats", &VehicleCustomizer::LoadStats)
      .op("ResetStats", &VehicleCustomizer::ResetStats)
      .op("RepairCar", &VehicleCustomizer::RepairCar)
      .op("ShowPenumaticBtn", &VehicleCustomizer::ShowPenumaticBtn)
      .op("SetFrontCambersBySlider", &VehicleCustomizer::SetFrontCambersBySlider)
      .op("SetRearCambersBySlider", &VehicleCustomizer::SetRearCambersBySlider)
      .op("SetFrontSuspensionDistancesBySlider", &VehicleCustomizer::SetFrontSuspensionDistancesBySlider)
      .op("SetRearSuspensionDistancesBySlider", &VehicleCustomizer::SetRearSuspensionDistancesBySlider)
      .op("SetFrontSuspensionsSpringForceBySlider", &VehicleCustomizer::SetFrontSuspensionsSpringForceBySlider)
      .op("SetRearSuspensionsSpringForceBySlider", &VehicleCustomizer::SetRearSuspensionsSpringForceBySlider)
      .op("SetFrontSuspensionsSpringDamperBySlider", &VehicleCustomizer::SetFrontSuspensionsSpringDamperBySlider)
      .op("SetRearSuspensionsSpringDamperBySlider", &VehicleCustomizer::SetRearSuspensionsSpringDamperBySlider)
      .op("SetFrontSuspensionTargetsBySlider", &VehicleCustomizer::SetFrontSuspensionTargetsBySlider)
      .op("SetRearSuspensionTargetsBySlider", &VehicleCustomizer::SetRearSuspensionTargetsBySlider)
      .op("SetAllSuspensionTargetsByButton", &VehicleCustomizer::SetAllSuspensionTargetsByButton)
      .op("SetGearShiftingThresholdBySlider", &VehicleCustomizer::SetGearShiftingThresholdBySlider)
      .op("SetClutchThresholdBySlider", &VehicleCustomizer::SetClutchThresholdBySlider)
      .op("SetEngineIneritaBySlider", &VehicleCustomizer::SetEngineIneritaBySlider)
      .op("SetEngineCutOffBySlider", &VehicleCustomizer::SetEngineCutOffBySlider)
      .op("SetDriveTrainModeByDropdown", &VehicleCustomizer::SetDriveTrainModeByDropdown)
      .op("SetMaximumSpeedByInputField", &VehicleCustomizer::SetMaximumSpeedByInputField)
      .op("SetMaximumTorqueByInputField", &VehicleCustomizer::SetMaximumTorqueByInputField)
      .op("SetMaximumBrakeByInputField", &VehicleCustomizer::SetMaximumBrakeByInputField)
      .op("SetCounterSteeringByToggle", &VehicleCustomizer::SetCounterSteeringByToggle)
      .op("SetNOSByToggle", &VehicleCustomizer::SetNOSByToggle)
      .op("SetTurboByToggle", &VehicleCustomizer::SetTurboByToggle)
      .op("SetExhaustFlameByToggle", &VehicleCustomizer::SetExhaustFlameByToggle)
      .op("SetRevLimiterByToggle", &VehicleCustomizer::SetRevLimiterByToggle)
      .op("SetESP", &VehicleCustomizer::SetESP)
      .op("SetABS", &VehicleCustomizer::SetABS)
      .op("SetTCS", &VehicleCustomizer::SetTCS)
      .op("SetSH", &VehicleCustomizer::SetSH)
      .op("SetSHStrength", &VehicleCustomizer::SetSHStrength)
      .op("TogglePreviewSmokeByToggle", &VehicleCustomizer::TogglePreviewSmokeByToggle)
      .op("TogglePreviewExhaustFlameByToggle", &VehicleCustomizer::TogglePreviewExhaustFlameByToggle)
      .op("SetSmokeColorByColorPicker", &VehicleCustomizer::SetSmokeColorByColorPicker)
      .op("SetHeadlightColorByColorPicker", &VehicleCustomizer::SetHeadlightColorByColorPicker)
      .op("SetDaylightColorByColorPicker", &VehicleCustomizer::SetDaylightColorByColorPicker)
      .op("ChangeWheelsBySlider", &VehicleCustomizer::ChangeWheelsBySlider)
      .op("SetTransmission", &VehicleCustomizer::SetTransmission);
}

}  // namespace kb
