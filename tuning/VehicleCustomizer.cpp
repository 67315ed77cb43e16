/*
 * Keeps a tuning screen and the active player vehicle in step: the figures on the car's model are
 * copied into sliders, toggles and fields, while saving, loading, resetting and repairing are
 * handed to VehicleSetup. The vehicle is looked up anew for each of these operations, which end
 * early when there is none. Loading and resetting finish with CheckUIs, because the controls do
 * not follow the car by themselves. Start-up sets the gearbox at once and delays the other reads
 * by one or two seconds. Typed numbers pass through a parser that falls back to a default, and a
 * registration table ties names to members.
 */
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
#include "tuning/VehicleCustomizerParts.h"

namespace kb {

using namespace customizer;

namespace {

// Persian (U+06F0..U+06F9) and Arabic-Indic (U+0660..U+0669) digits and the Arabic decimal
// separator (U+066B) as ASCII; every other byte is kept.
std::string asciiDigits(std::string_view s) {
  // A converted pair of bytes becomes one character and other bytes are copied one for one, so the
  // result is never longer than the input and one reserve is enough.
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // Both digit blocks are two-byte UTF-8 sequences, led by 0xDB or 0xD9. The length test keeps a
    // lead byte at the very end of the text from reading past it; such a byte is copied as it is.
    if ((b0 == 0xDB || b0 == 0xD9) && i + 1 < s.size()) {
      const auto b1 = static_cast<unsigned char>(s[i + 1]);
      // The second byte counts up with the digit: U+06F5 is DB B5, and 0xB5 - 0xB0 = 5 gives '5'.
      if (b0 == 0xDB && b1 >= 0xB0 && b1 <= 0xB9) {  // U+06F0..U+06F9
        out += static_cast<char>('0' + (b1 - 0xB0));
        // Steps over the second byte; the loop's own ++i then leaves the pair. Without it the
        // second byte would be copied as a stray character and the number would fail to parse.
        ++i;
        continue;
      }
      if (b0 == 0xD9 && b1 >= 0xA0 && b1 <= 0xA9) {  // U+0660..U+0669
        out += static_cast<char>('0' + (b1 - 0xA0));
        ++i;
        continue;
      }
      // std::from_chars knows only '.' as the decimal separator, whatever the locale, so this one
      // has to be rewritten before parsing.
      if (b0 == 0xD9 && b1 == 0xAB) {  // U+066B
        out += '.';
        ++i;
        continue;
      }
    }
    // A two-byte character outside the handled ranges arrives here byte by byte and stays intact,
    // so StringToFloat still sees it and refuses the text.
    out += s[i];
  }
  return out;
}

}  // namespace

VehicleCustomizer* VehicleCustomizer::instance(Scene& scene) { return scene.findObjectOfType<VehicleCustomizer>(true); }

// Nothing is cached, so a change of the active vehicle takes effect on the next call. A vehicle
// without a model counts as no vehicle, which is why callers use v->model() without testing it
// again.
VehicleController* VehicleCustomizer::vehicle() const {
  VehicleSceneManager* m = VehicleSceneManager::find(gameObject().scene());
  VehicleController* v = m ? m->activePlayerVehicle() : nullptr;
  return v && v->model() ? v : nullptr;
}

// [SECTION] the editor's state, save and revert (the hydraulics: VehicleHydraulics.cpp; the
// editor's controls: VehicleEditorControls.cpp; the gearbox: VehicleGearbox.cpp)

void VehicleCustomizer::CheckUIs() {
  // Values go in through the quiet setters. If a refresh ran the handlers, it would write clamped
  // figures back to the car, and the ride height handlers would also clear added_ and take the
  // rest height again.
  VehicleController* v = vehicle();
  if (!v) return;
  const auto& f = v->model()->figures();
  const auto& w = f.wheels;
  // Translates the car's wheel number into the model's own wheel order. A model with too few
  // wheels gives nullptr, and the controls of that axle then keep their old values.
  auto wheelOf = [&](int carWheel) -> const vehicle::WheelFigures* {
    const int i = VehicleController::modelWheel(carWheel);
    return i < static_cast<int>(w.size()) ? &w[i] : nullptr;
  };
  // One slider serves a whole axle, and the left wheel is read for it; a different value on the
  // right wheel does not show.
  if (const auto* fl = wheelOf(FL)) {
    setSlider(frontCamber, fl->camber);
    // The slider stands for the rest height, so what the hydraulics have added is taken off. With
    // 0.6 added to a rest of 0.2 the model reads 0.8 and the slider still gets 0.2.
    setSlider(frontSuspensionDistances, fl->suspensionDistance - added_[FL]);
    setSlider(frontSuspensionDampers, fl->damper);
    setSlider(frontSuspensionSprings, fl->spring);
  }
  if (const auto* rl = wheelOf(RL)) {
    // The rear follows the same rule through RL, with its own entry in added_, so a hop at one
    // axle does not disturb the slider of the other.
    setSlider(rearCamber, rl->camber);
    setSlider(rearSuspensionDistances, rl->suspensionDistance - added_[RL]);
    setSlider(rearSuspensionDampers, rl->damper);
    setSlider(rearSuspensionSprings, rl->spring);
  }
  setSlider(gearShiftingThreshold, f.gearShiftingThreshold);
  // The control's name and the figure's differ here: clutchThreshold shows clutchInertia, and
  // engineCutOff below shows maxEngineRPM.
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
  // The gearbox choice is not one of the model's figures; it is read from VehicleSetup without
  // naming a vehicle, just as SetTransmission writes it.
  setToggle(transmission, VehicleSetup::automaticTransmission());
  showNumber(maxSpeed, f.maxSpeed);
  showNumber(maxBrake, f.brakeTorque);
  showNumber(maxTorque, f.maxEngineTorque);
  // The drivetrain's number doubles as the list index. With three options, 2 is selected while 3
  // fails the test 3 < 3; a list with no options yet accepts 0 to 3.
  const int mode = static_cast<int>(f.drivetrain);
  // a drivetrain the list does not offer (BIASED past FWD, RWD and AWD) leaves it as it is
  if (drivetrainMode && mode >= 0 && mode <= 3 && (drivetrainMode->options.empty() || mode < static_cast<int>(drivetrainMode->options.size())))
    drivetrainMode->setValueWithoutNotify(mode);
}

// Works as a switch: a shown menu is only hidden, a hidden one is shown after the others are
// closed. A menu outside the four in CloseAllMenus can be passed too, but opening another will not
// close it.
void VehicleCustomizer::OpenMenu(GameObject* activeMenu) {
  if (!activeMenu) return;
  const bool wasShown = activeMenu->activeSelf();
  if (!wasShown) CloseAllMenus();
  activeMenu->SetActive(!wasShown);
}

// A new menu has to be added to this list, or it stays open beside the next one that OpenMenu
// shows. Entries not set in the scene are skipped.
void VehicleCustomizer::CloseAllMenus() {
  for (GameObject* m : {wheelsMenu, configurationMenu, steeringAssistancesMenu, colorsMenu})
    if (m) m->SetActive(false);
}

// The controls are refreshed only on entering the mode, after the switch has been made, so they
// show the car as it stands then.
void VehicleCustomizer::SetCustomizationMode(bool state) {
  VehicleController* v = vehicle();
  if (!v) return;
  VehicleSetup::SetCustomizationMode(v, state);
  if (state) CheckUIs();
}

void VehicleCustomizer::SaveStats() {
  if (VehicleController* v = vehicle()) VehicleSetup::SaveStats(v);
}

// Loading changes the car behind the controls, so they are read again afterwards; SaveStats leaves
// them alone because it only hands the current car over.
void VehicleCustomizer::LoadStats() {
  VehicleController* v = vehicle();
  if (!v) return;
  VehicleSetup::LoadStats(v);
  CheckUIs();
}

// The factory figures come from a reference vehicle that the scene manager finds for this car.
// When there is none, the car and the controls both stay as they are.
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

// The button is hidden as well as shown here: no vehicle, no ItemProperty on it or an unset flag
// all switch it off. The flag is read once per call, so a later change needs another call.
void VehicleCustomizer::ShowPenumaticBtn() {
  if (!PenumaticBtn) return;
  VehicleController* v = vehicle();
  const auto* item = v ? v->gameObject().GetComponent<ItemProperty>() : nullptr;
  PenumaticBtn->SetActive(item && item->Penumatic);
}

// Digits are converted first, then blanks and a plus sign are cut off, and the rest must parse
// completely. " +۲۵۰ " gives 250 and "1e3" gives 1000, while "12 km" and "12,5" give defaultValue.
float VehicleCustomizer::StringToFloat(std::string_view stringValue, float defaultValue) {
  const std::string s = asciiDigits(stringValue);
  // An empty or all-blank text ends at the npos test. Past it at least one other character exists,
  // so the search for the end cannot fail and e lies beyond b.
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return defaultValue;
  const size_t e = s.find_last_not_of(" \t\r\n") + 1;
  // std::from_chars accepts a leading minus but no plus, so the plus is skipped by hand. A lone
  // "+" then leaves b equal to e and gives the default.
  if (s[b] == '+') ++b;
  // std::from_chars would also read "inf" and "nan", which this test on the first character turns
  // away. The cast matters because std::isdigit is undefined for negative values, which a
  // non-ASCII char can have.
  if (b >= e || !(std::isdigit(static_cast<unsigned char>(s[b])) || s[b] == '-' || s[b] == '.')) return defaultValue;
  float out = 0.0f;
  const auto [end, ec] = std::from_chars(s.data() + b, s.data() + e, out);
  // Each test catches something else: ec an overflow such as "1e60", end any trailing text, and
  // isfinite a "-inf", whose minus passed the test above.
  if (ec != std::errc() || end != s.data() + e || !std::isfinite(out)) return defaultValue;
  return out;
}

// [SECTION] lifecycle

void VehicleCustomizer::start() {
  // The gearbox is set at once, a second before CheckUIs reads it for the toggle. The strings
  // given to Invoke match the op names registered below, so keep both in step when renaming.
  CheckGear();
  Invoke("CheckUIs", 1.0f);
  Invoke("setS", 2.0f);
  if (PenumaticBtn) Invoke("ShowPenumaticBtn", 1.0f);
}

// Drops delayed calls that are still waiting, such as the setS due two seconds after start, so
// that none reaches a destroyed component.
void VehicleCustomizer::onDestroy() { CancelInvoke(); }

// Binds each public field and operation to a text name. A new control or handler needs an entry
// here to be reachable by name; restTaken goes through its getter, and the private hydraulics
// state is left out.
void registerVehicleCustomizer(Registry& r) {
  // The names repeat the members' spelling exactly, including forms such as "RighttHidro" and
  // "PenumaticBtn". Anything that refers to them by text depends on that spelling.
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
