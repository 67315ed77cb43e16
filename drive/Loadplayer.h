#pragma once
// The city's car loader: creates the car the player chose in the garage ("CarN") at the spawn
// point, restores its saved set-up onto it a second later, points the minimap and the compass at
// it, shows the in-drive buttons of the extras it has, and keeps the fuel gauge on its fuel
// level every frame. It also carries the upright-reset and save-fuel buttons.
//
// Timeline of a city start: wake reads "CarN"; the car is created under the spawn point as the
// scene is built (SpawnCar), or at the latest when the loader starts, so whatever looks for the
// player's car when it starts finds it; 1 s: Loadin (set-up, kits, fuel, the gauge's range,
// lights off) and LoadCarStuff (buttons, map, detach); 2 s: LoadCarStuff again (the record's kit
// flags are all read by then).
#include <memory>
#include <string>
#include <vector>

#include "core/Hooks.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/Widgets.h"

namespace kb {

class Loadplayer : public Component, public PaintPickerSource {
 public:
  // [SECTION] the car
  int32_t carsnumber = 0;               // roster index from "CarN"; outside the roster the first car is made
  std::vector<std::string> CarsName;    // template names in roster order ([0] is the placeholder "")
  GameObject* SpawnPoint = nullptr;     // where the car is created
  Ref<GameObject> CarLoaded;            // the spawned car (a feature's or a test's own car may take its place)

  // [SECTION] the HUD it feeds
  ui::Slider* FuelSlider = nullptr;     // the fuel gauge
  GameObject* SmokeBtn = nullptr;       // in-drive buttons, hidden until the car turns out to have the extra
  GameObject* PenumaticBtn = nullptr;
  GameObject* SirenBtn = nullptr;
  GameObject* RoofSirenBtn = nullptr;
  GameObject* FlasherBtn = nullptr;
  GameObject* PlakHiderBtn = nullptr;
  GameObject* TrunkBtn = nullptr;       // the trunk toggle: for cars with a trunk lid
  GameObject* NitrousBtn = nullptr;     // the nitrous pedal (the scene's driving controls' when unset): only with the kit
  ui::MiniMap* minimap = nullptr;
  ui::Compass* compass = nullptr;
  ui::ColorPicker* BodyClr = nullptr;   // the paint picker used outside the garage
  ui::ColorPicker* paintPicker() const override { return BodyClr; }
  AudioSource* SoundPlayer = nullptr;   // plays the horn (the horn button is wired to it in the scene)
  AudioClip HornSound;

  // [SECTION] buttons
  void RestartPos();  // upright and facing north where the car stands, lifted clear (beside it when it does not fit there)
  void SaveGas();     // stores the car's fuel level

  // [SECTION] in-drive toggles: each acts at once on the spawned car; the toggle holds the state
  void OpenTrunk(bool on);   // the car's CarCustom OpenTrunk / CloseTrunk
  void SmokeOn(bool on);     // the car's tyre smoke shown with at most 33 particles, or 0 (it stays shown)
  void Siren(bool on);       // the siren the spawned car carries
  void RoofSiren(bool on);   // the siren of the car's roof-siren object (the car's own when it has none of its own)
  void Flasher(bool on);     // the fitted flasher's SetSiren(1 / 0)
  void Plak(bool on);        // the car's PlakHider HidePlate / OpenPlate

  // [SECTION] steps of the start
  void SpawnCar();      // the chosen car under the spawn point; once
  void Loadin();        // the saved set-up, kits and fuel onto the car; the gauge's range; lights off
  void LoadCarStuff();  // extras buttons, map targets; the car leaves the spawn point

  // The roster index that is made for a stored selection: the stored one when it names a car of
  // the roster, otherwise 1.
  static int32_t spawnIndex(int32_t stored, const std::vector<std::string>& roster);

  void awake() override;       // reads "CarN"; hides the nitrous pedal
  void start() override;
  void lateUpdate() override;  // the gauge follows the fuel

 private:
  void readSelection();        // carsnumber from "CarN", once
  bool selectionRead_ = false;
  bool spawned_ = false;
};

void registerLoadplayer(Registry& r);

}  // namespace kb
