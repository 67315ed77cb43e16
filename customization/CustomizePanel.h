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
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Hooks.h"
#include "platform/runtime/Component.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Widgets.h"

namespace kb {

class TCoin;
class TextPrice;
class WheelTransformSlider;
class ColorPreview;

// The flag-driven slot buttons in the order SetBtns visits them: flag of the car's look hub, button.
#define KB_WORKSHOP_FLAG_BUTTONS(X)                                                                              \
  X(Spoiler, SpoilerBtn) X(Ring, RingBtn) X(FLight, FlBtn) X(BLight, BlBtn) X(FBump, FbBtn) X(BBump, BbBtn)     \
  X(Side, SideBtn) X(Hood, HoodBtn) X(Roof, RoofBtn) X(Exhaust, ExhaustBtn) X(Gages, ExtraBtn)                    \
  X(Steering, SteeringBtn) X(PoliceLight, PlightBtn) X(Emoji, EmojiBtn) X(Band, BandBtn)                          \
  X(Sardande, SardandeBtn) X(FrontSeat, FrontSeatBtn) X(BackSeat, RearSeatBtn) X(Mirror, MirrorBtn)              \
  X(Aviz, AvizBtn) X(Zabt, ZabtBtn) X(Rahnama, RahnamaBtn) X(Grill, GrillBtn) X(Aftabgir, AftabgirBtn)           \
  X(AntenBak, AntenBakBtn) X(LWire, LWireBtn) X(Decorative, DecorativeBtn) X(Pedal, PedalBtn)                     \
  X(Killometr, KillometrBtn)
// The buttons without a flag: they keep the visibility the scene gives them.
#define KB_WORKSHOP_FREE_BUTTONS(X) X(TireBtn) X(SuspensionBtn) X(LightColorBtn) X(ColorBtn)
// The slot panels (the catalogue's objects of these names).
#define KB_WORKSHOP_SLOT_PANELS(X)                                                                               \
  X(SpoilerScript) X(RingScript) X(FlScript) X(BlScript) X(FbScript) X(BbScript) X(SideScript) X(HoodScript)     \
  X(RoofScript) X(ExhaustScript) X(ExtraScript) X(SteeringScript) X(PlightScript) X(EmojiScript) X(BandScript)   \
  X(SardandeScript) X(FrontSeatScript) X(RearSeatScript) X(MirrorScript) X(AvizScript) X(ZabtScript)             \
  X(RahnamaScript) X(GrillScript) X(AftabgirScript) X(AntenBakScript) X(LWireScript) X(DecorativeScript)         \
  X(PedalScript) X(KillometrScript) X(TireScript) X(PlateScript) X(TrunkBandScript) X(FlasherScript)             \
  X(ZarbgirScript) X(WiperScript) X(M_MirrorScript)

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

#define KB_X_FLAG(flag, button) GameObject* button = nullptr;
#define KB_X_ONE(name) GameObject* name = nullptr;
  KB_WORKSHOP_FLAG_BUTTONS(KB_X_FLAG)
  KB_WORKSHOP_FREE_BUTTONS(KB_X_ONE)
  KB_WORKSHOP_SLOT_PANELS(KB_X_ONE)
#undef KB_X_FLAG
#undef KB_X_ONE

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
  void OpenPnl(GameObject* PnlName);
  void OpenScript(std::string ScriptName);  // a slot panel by name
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
  GameObject* slotPanel(std::string_view name) const;      // one of the 36 by name; nullptr when absent
  GameObject* slotButton(std::string_view name) const;     // one of the 33 by name
  static const std::vector<std::pair<std::string_view, std::string_view>>& flagButtons();  // flag, button
  static const std::vector<std::string_view>& slotPanelNames();
  bool carSupports(std::string_view flag) const;           // the car's slot flag
  ColorPreview* preview() const;                           // the garage car's paint preview
  GameObject* car() const;                                 // Car while it is still the garage's car, else nullptr
  Component* carCustom() const;                            // the car's look hub, when there is one
  // Whether a slot panel drives a slot with several mount points (its catalogue then uses the
  // CH buttons): the car's slot object carries a "ChangeSpawnPos".
  bool multiPoint(std::string_view panelName) const;

  void awake() override;  // the slot panels and catalogue buttons found by name below the workshop
  void start() override;
  void onDestroy() override;

 private:
  void findParts();  // the slot panels and catalogue buttons the scene did not set, by name below the workshop
  void play(const AudioClip& c) const;
  void callOnCar(std::string_view op) const;  // an operation of the car's look hub, when there is one
  void callCustomizer(std::string_view op) const;
  bool payThreeGems();                        // the wallet's test and charge of a save
  void refuse();
  void showCameras(bool interior);
};

}  // namespace kb
