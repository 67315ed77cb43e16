#pragma once
// The settings panel's controller, in the garage and in the city: stores and applies the
// player's options (graphics quality, traffic, time of day, game sound, gearbox, steering input,
// driving behaviour, gas control, chase camera height and distance), opens and closes photo
// mode, switches its own sub-panels and loads a scene at once (restart, back to the garage).
//
// Each option row is a list of button images; the chosen one is tinted `_selected`, the others
// `_disable`. A stored index that the row or the table behind it does not have (an old save, a
// hand-edited store) is kept as stored but selects no button and applies nothing, so the scene
// starts as if that option had never been touched.
//
// Other components are reached by their registered names and skipped when the scene has none:
// the time of day ("DayNight": Trafic, Time), the hydraulics editor ("VehicleCustomizer":
// CheckGear) and photo mode ("ScreenShot": Save on opening, Back on closing).
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/Widgets.h"

namespace kb {

class ChaseCamera;
class DrivingButtons;
class VehicleController;

class Setting : public Component {
 public:
  // [SECTION] option rows (button images, by option index)
  std::string QualitySetting;               // the Prefs key of the quality level (keys::GraphicsQuality)
  std::vector<ui::Image*> QualitiBtn;
  std::vector<ui::Image*> TrafficBtn;
  std::vector<ui::Image*> DayNight;
  std::vector<ui::Image*> GearImg;
  std::vector<ui::Image*> ControlType;
  std::vector<ui::Image*> DriveType;
  std::vector<ui::Image*> GasBtnImg;
  std::vector<ui::Image*> SoundBtn;         // 0 sound on, 1 off
  std::vector<GameObject*> GearType;        // one driving-control panel per gearbox type; only the chosen one shows
  std::vector<GameObject*> SettingsPanels;  // the sub-panels, one shown at a time
  Color _selected{1.0f, 0.62f, 0.10f, 1.0f};   // the chosen button's tint
  Color _disable{0.13f, 0.16f, 0.24f, 0.95f};  // the others'

  // [SECTION] camera
  ChaseCamera* MainCam = nullptr;           // the chase camera whose height and distance are set (city)
  ui::Slider* CameraHeight = nullptr;
  ui::Slider* CameraDistance = nullptr;

  // [SECTION] photo mode
  AudioListener* camera = nullptr;          // muted while photo mode is open
  GameObject* Camera = nullptr;             // carries the chase camera switched to its chase view
  GameObject* ScreenShot = nullptr;         // photo mode panel
  GameObject* MiniMap = nullptr;
  GameObject* Controlls = nullptr;          // the driving controls

  // [SECTION] sound
  AudioListener* _musicPlayer = nullptr;    // its on/off is the game-sound switch
  AudioSource* Player = nullptr;
  AudioClip ClickSound;

  DrivingButtons* Buttons = nullptr;        // the on-screen driving controls (city); found when not set

  // [SECTION] options
  void ChangeQuality(int n);
  void SetTraffic(int n);
  void SetTime(int n);
  void Sounds(bool on);
  void GearlType(int n);
  void ChangeControlType(int n);
  void ChangeDriveType(int n);
  void GasPedalType(int n);
  void ChangeCameraHS();
  void ChangeCameraDistance();
  // [SECTION] panels and scenes
  void OpenSettingsPanels(int n);
  void OpenScreenShot();
  void CloseScreenShot();
  void Restart();
  void LoadScene(int n);
  void PlaySoundEffect();

  void awake() override;
  void start() override;
  void update() override;  // a car that becomes the player's later gets the driving preset too

 private:
  void select(std::vector<ui::Image*>& row, int n);
  DrivingButtons* buttons();
  void applyGasType();
  void applyDriveType(VehicleController& v);
  bool callByName(const char* type, const char* op, bool includeInactive = false);

  VehicleController* presetOn_ = nullptr;   // the vehicle the preset was last applied to
  std::weak_ptr<LifeToken> presetOnToken_;
  // the car's own tyre values, taken before the first preset touched it
  float ownGrip_ = 0, ownRearGrip_ = 0, ownHandbrakeGrip_ = 0;
};

void registerSetting(Registry& r);

}  // namespace kb
