#pragma once
// The workshop screen ("CustomShop"): one button per part slot the garage car supports, the slot
// catalogues, the paint panel with its picker and sliders, the suspension panel with the spacer
// sliders and the two paid saves, the light-colour, smoke-colour, plate-text and trunk panels, and
// the switch between the outside and the interior camera.
//
// Opening (the garage menu's workshop button, and the panel's own start): LoadBtns finds the car
// and hides every flag-driven slot button; SetBtns shows the ones the car supports, at once and
// again 0.2 s later; 0.3 s `set` binds the car's paint preview to the picker; 0.4 s DEl hides the
// paint panel. The slot panels and the catalogue buttons are built by the catalogue's own builder
// under the workshop; they are found by name when the panel wakes, and a missing one is skipped.
// Which slots there are, with their buttons and panels, is the catalogue's (WorkshopSlots).
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Hooks.h"
#include "customization/workshop/WorkshopSlots.h"
#include "platform/runtime/Component.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Widgets.h"

namespace kb {

class Registry;

class CarCustom;
class TCoin;
class TextPrice;
class VehicleCustomizer;
class WheelTransformSlider;
class ColorPreview;

class CustomizePanel : public Component, public WorkshopPanel {
 public:
  // [SECTION] objects of the screen (set in the scene; any may be missing)
  GameObject* _saveSpacer = nullptr;      // sells the spacer save; hidden after a save
  GameObject* _saveSuspension = nullptr;  // sells the suspension save; hidden after a save
  GameObject* Car = nullptr;              // the garage car (tagged "Car"), found by LoadBtns
  GameObject* _interiorCamera = nullptr;
  GameObject* _tpsCamera = nullptr;       // the outside camera
  bool cameramode = false;                // true while the interior camera is the one shown
  WheelTransformSlider* wheelTransform = nullptr;
  AudioSource* Player = nullptr;
  AudioClip BackSound, BuySound, OpenSound, FailSound;
  GameObject* ImgLft = nullptr;
  GameObject* ImgRght = nullptr;
  GameObject* MainButtons = nullptr;
  GameObject* BackButton = nullptr;
  GameObject* BackBtnTrunk = nullptr;
  GameObject* CloseButton = nullptr;
  GameObject* CustomizeButtons = nullptr;    // the catalogue's buttons
  GameObject* CHCustomizeButtons = nullptr;  // and those of slots with several mount points
  GameObject* ColorPnl = nullptr;
  GameObject* SuspensionPnl = nullptr;
  GameObject* LightClrPnl = nullptr;
  GameObject* SmokeClrPnl = nullptr;
  GameObject* BackSystemBtn = nullptr;
  GameObject* PlateTxtPnl = nullptr;        // carries the PlateChanger
  GameObject* ChangePlatetxtPnl = nullptr;  // the plate-text panel
  GameObject* ItemPrice = nullptr;
  GameObject* WindowCutoff = nullptr;       // the transparency slider
  GameObject* BodyReflect = nullptr;        // the reflectivity slider
  ui::ColorPicker* BC = nullptr;            // the paint panel's picker
  TCoin* PriceTXT = nullptr;                // the wallet

  GameObject* SuspensionBtn = nullptr;      // the grid's buttons that open no slot
  GameObject* LightColorBtn = nullptr;
  GameObject* ColorBtn = nullptr;
  WorkshopSlots slots;                      // the slots' grid buttons and panels, by the catalogue

  // The program-wide paint picker the car's preview binds to in the garage: the workshop's BC
  // while its picker lives, nullptr before the workshop started and after its picker is gone.
  static ui::ColorPicker* bodyClr();
  static void setBodyClr(ui::ColorPicker* picker);

  // [SECTION] opening
  void LoadBtns();
  void SetBtns();
  void KillBtns();
  void set();
  void DEl();

  // [SECTION] panels
  void openPanel(GameObject* PnlName);
  void openSlotPanel(std::string ScriptName);  // a slot panel by name
  void KillAll();
  void KillPnls();
  void OnPnls();
  void showGrid();  // the grid of slot buttons alone (the back buttons and a fresh opening)
  // The workshop opens on its grid of slot buttons, whatever screen it was left on.
  void workshopOpened() override {
    showGrid();
    LoadBtns();
    SetBtns();
  }
  void workshopClosed() override { OnPnls(); }
  void ColorPickerPanel();
  void OpenPlateChanger();
  void OpenSuspensions();
  void OpenTrunk(GameObject* PnlName);
  void BackBtn();
  void BackBtnTr();

  // [SECTION] paint
  void ChangePartColor(int Get);
  void ChangeGlassCutoff(ui::Slider* Get);
  void ChangeMatReflect(ui::Slider* Get);

  // [SECTION] cameras and lights
  void checkcamera();
  void CameraPosition(int get);
  void HoodCamera();
  void LightsOn();
  void LightsOff();

  // [SECTION] the paid saves (3 gems each)
  void SaveSpacer();
  void SaveSuspension();

  // [SECTION] lookups
  bool carSupports(std::string_view flag) const;           // the car's slot flag
  ColorPreview* preview() const;                           // the garage car's paint preview
  GameObject* car() const;                                 // Car while it is still the garage's car, else nullptr
  CarCustom* carCustom() const;                            // the car's look hub, when there is one
  // Whether a slot panel drives a slot with several mount points (its catalogue then uses the
  // CH buttons): the car's slot object carries a "ChangeSpawnPos".
  bool multiPoint(std::string_view panelName) const;

  void awake() override;  // the slot panels and catalogue buttons found by name below the workshop
  void start() override;
  void onDestroy() override;

 private:
  void findParts();  // the slot panels and catalogue buttons the scene did not set, by name below the workshop
  void play(const AudioClip& c) const;
  VehicleCustomizer* customizer() const;      // the scene's set-up editor, when there is one
  bool payThreeGems();                        // the wallet's test and charge of a save
  void refuse();
  void showCameras(bool interior);
};

void registerCustomizePanel(Registry& r);  // the registered names of the types above

}  // namespace kb
