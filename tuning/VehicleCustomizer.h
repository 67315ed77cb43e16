#pragma once
// The handling editor and the hydraulics, over the active player vehicle of the scene (one in the
// garage, one in the city). Everything it changes goes through VehicleSetup; saving is
// VehicleSetup::SaveStats and reverting VehicleSetup::LoadStats.
//
// Hydraulics: a hop lifts one axle or one side by 0.6 m of suspension travel and drops it back to
// the rest height 0.2 s later; braking dips the rear (and reversing lifts it); carrying cargo
// lowers the rear. The rest height is the ride height every move returns to. It is taken 2 s
// after start, after every per-wheel height change, and on the first move if none was taken yet
// (a car hopped in its first two seconds keeps its ride height instead of sinking to 0).
// What the hydraulics add on top of the rest height is remembered per wheel, so taking the rest
// height while a hop is still up never mistakes the raised height for the rest height.
//
// Without an active player vehicle every operation does nothing.
//
// One component behind the registered names, in four sources by concern: this class's state,
// menus, save and revert (VehicleCustomizer.cpp), the hydraulics (VehicleHydraulics.cpp), the
// handling editor's controls (VehicleEditorControls.cpp) and the gearbox (VehicleGearbox.cpp).
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

class Scene;
class VehicleController;

class VehicleCustomizer : public Component {
 public:
  // [SECTION] the editor's menus and controls (set in the scene; any may be missing)
  GameObject* wheelsMenu = nullptr;
  GameObject* configurationMenu = nullptr;
  GameObject* steeringAssistancesMenu = nullptr;
  GameObject* colorsMenu = nullptr;
  float LeftSuspension = 0, RightSuspension = 0;    // rest height of the rear-left and rear-right wheels, m
  float LeftSuspensionF = 0, RightSuspensionF = 0;  // and of the front-left and front-right wheels
  ui::Slider* frontCamber = nullptr;
  ui::Slider* rearCamber = nullptr;
  ui::Slider* frontSuspensionDistances = nullptr;
  ui::Slider* rearSuspensionDistances = nullptr;
  ui::Slider* frontSuspensionDampers = nullptr;
  ui::Slider* rearSuspensionDampers = nullptr;
  ui::Slider* frontSuspensionSprings = nullptr;
  ui::Slider* rearSuspensionSprings = nullptr;
  ui::Slider* gearShiftingThreshold = nullptr;
  ui::Slider* clutchThreshold = nullptr;
  ui::Slider* engineInertia = nullptr;   // also refreshed from the car, like the ones above
  ui::Slider* engineCutOff = nullptr;
  ui::Toggle* TCS = nullptr;
  ui::Toggle* ABS = nullptr;
  ui::Toggle* ESP = nullptr;
  ui::Toggle* SH = nullptr;
  ui::Toggle* counterSteering = nullptr;
  ui::Toggle* NOS = nullptr;
  ui::Toggle* turbo = nullptr;
  ui::Toggle* exhaustFlame = nullptr;
  ui::Toggle* revLimiter = nullptr;
  ui::Toggle* transmission = nullptr;
  ui::InputField* maxSpeed = nullptr;
  ui::InputField* maxBrake = nullptr;
  ui::InputField* maxTorque = nullptr;
  ui::Dropdown* drivetrainMode = nullptr;  // FWD, RWD, AWD
  bool dipOnBrake = false;                 // the city: on a car with the pneumatics kit, pressing the brake runs BrakeDown, letting go HydroUp
  GameObject* PenumaticBtn = nullptr;      // the city's pneumatics button: shown 1 s after start for a car with the kit

  // The scene's customizer; nullptr when there is none.
  static VehicleCustomizer* instance(Scene& scene);

  // [SECTION] hydraulics and ride height
  void FrontHidro();
  void RearHidro();
  void LeftHidro();
  void RighttHidro();
  void HydroUp();   // every wheel back to its rest height
  void BrakeUp();   // the same as HydroUp (the missions call it when the cargo is gone)
  void BrakeDown(); // rear dip above 6 km/h, rear lift in reverse
  void Bar();       // the rear lowered under cargo
  void setS();      // take the rest heights from the car
  void SetFrontLEFTSuspensionDistancesHigh();
  void SetFrontLeftSuspensionDistancesDown();
  void SetFrontRIGHTSuspensionDistancesHigh();
  void SetFrontRIGHTSuspensionDistancesDown();
  void SetREARLEFTSuspensionDistancesHigh();
  void SetREARLEFTSuspensionDistancesDown();
  void SetREARRIGHTSuspensionDistancesHigh();
  void SetREARRIGHTSuspensionDistancesDown();
  bool restTaken() const { return restTaken_; }

  // [SECTION] the editor, the gearbox, save and revert
  void CheckGear();   // the automatic gearbox from the stored "GearType" (0 and 2: automatic)
  void CheckUIs();    // every control from the car, without running its handler
  void OpenMenu(GameObject* activeMenu);
  void CloseAllMenus();
  void SetCustomizationMode(bool state);
  void SaveStats();
  void LoadStats();
  void ResetStats();  // back to the car's factory set-up (the reference vehicle), and saved
  void RepairCar();
  void ShowPenumaticBtn();  // PenumaticBtn shown when the car's record says the pneumatics kit is installed
  // The text as a number: ASCII, Persian and Arabic-Indic digits, an optional sign, a point or the
  // Persian decimal separator, blanks around it; anything else (and "nan", "inf", an overflow) is
  // not a number and gives defaultValue.
  static float StringToFloat(std::string_view stringValue, float defaultValue);

  // [SECTION] editor controls
  void SetFrontCambersBySlider(ui::Slider* slider);
  void SetRearCambersBySlider(ui::Slider* slider);
  void SetFrontSuspensionDistancesBySlider(ui::Slider* slider);
  void SetRearSuspensionDistancesBySlider(ui::Slider* slider);
  void SetFrontSuspensionsSpringForceBySlider(ui::Slider* slider);   // 10000..100000
  void SetRearSuspensionsSpringForceBySlider(ui::Slider* slider);
  void SetFrontSuspensionsSpringDamperBySlider(ui::Slider* slider);  // 1000..10000
  void SetRearSuspensionsSpringDamperBySlider(ui::Slider* slider);
  void SetFrontSuspensionTargetsBySlider(ui::Slider* slider);
  void SetRearSuspensionTargetsBySlider(ui::Slider* slider);
  void SetAllSuspensionTargetsByButton(float strength);
  void SetGearShiftingThresholdBySlider(ui::Slider* slider);  // 0.5..0.95
  void SetClutchThresholdBySlider(ui::Slider* slider);        // 0.1..0.9
  void SetEngineIneritaBySlider(ui::Slider* slider);          // the slider's own range
  void SetEngineCutOffBySlider(ui::Slider* slider);
  void SetDriveTrainModeByDropdown(ui::Dropdown* dropdown);   // 0 FWD, 1 RWD, 2 AWD
  void SetMaximumSpeedByInputField(ui::InputField* inputField);   // 200 when not a number
  void SetMaximumTorqueByInputField(ui::InputField* inputField);  // 2000 when not a number
  void SetMaximumBrakeByInputField(ui::InputField* inputField);   // 2000 when not a number
  void SetCounterSteeringByToggle(ui::Toggle* toggle);
  void SetNOSByToggle(ui::Toggle* toggle);
  void SetTurboByToggle(ui::Toggle* toggle);
  void SetExhaustFlameByToggle(ui::Toggle* toggle);
  void SetRevLimiterByToggle(ui::Toggle* toggle);
  void SetESP(ui::Toggle* toggle);
  void SetABS(ui::Toggle* toggle);
  void SetTCS(ui::Toggle* toggle);
  void SetSH(ui::Toggle* toggle);
  void SetSHStrength(ui::Slider* slider);
  void TogglePreviewSmokeByToggle(ui::Toggle* toggle);
  void TogglePreviewExhaustFlameByToggle(ui::Toggle* toggle);
  void SetSmokeColorByColorPicker(Color color);
  void SetHeadlightColorByColorPicker(Color color);
  void SetDaylightColorByColorPicker(Color color);
  void ChangeWheelsBySlider(ui::Slider* slider);  // the interchangeable wheel at the slider's index
  void SetTransmission(ui::Toggle* toggle);

  // [SECTION] lifecycle
  void start() override;
  void update() override;  // the brake dip in the city
  void onDestroy() override;

 private:
  VehicleController* vehicle() const;  // the active player vehicle, or nullptr
  float& rest(int carWheel);
  void ensureRest(VehicleController* v);
  void lift(VehicleController* v, std::initializer_list<int> carWheels, float metres);  // a hop
  void setHeight(VehicleController* v, int carWheel, float metres);  // rest + what the hydraulics add
  void stepWheel(int carWheel, float metres);
  bool restTaken_ = false;
  float added_[4] = {0, 0, 0, 0};  // what the hydraulics have put on each wheel's rest height (FL, FR, RL, RR)
  bool cargo_ = false;             // Bar is holding the rear down
  bool braking_ = false;
};

void registerVehicleCustomizer(Registry& r);

}  // namespace kb
