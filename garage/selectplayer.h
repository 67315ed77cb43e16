#pragma once
// The garage roster: one car at a time on the turntable, browsing with two arrows, buying and
// choosing the car to drive. CarsName holds the resource names of the car templates; index 0 is a
// placeholder that is never shown, and "CarN" stores an index, so the order is saved data.
#include <string>
#include <vector>

#include "core/Hooks.h"
#include "core/TCoin.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/Widgets.h"
#include "tuning/CarRoster.h"

namespace kb {

class Tuning;

class selectplayer : public CarRoster, public ClickSound {
 public:
  std::vector<std::string> CarsName;  // roster: template names; [0] is a placeholder
  int carnumber = 0;                  // index of the car shown
  std::string LoadedCar;              // template last loaded
  GameObject* SpawnedCar = nullptr;   // the car on the turntable
  GameObject* SpawnPoint = nullptr;   // turntable anchor; the car is made as its child
  GameObject* Btn_Buy = nullptr;
  GameObject* Btn_Select = nullptr;
  GameObject* Selected = nullptr;     // marker: the shown car is the selected one
  GameObject* LockLeft = nullptr;     // covers over the arrows while a car is being changed
  GameObject* LockRight = nullptr;
  ui::Image* CarLogo = nullptr;
  ui::Text* CarName = nullptr;
  ui::Text* CarNameDyno = nullptr;    // the name on the power display
  ui::Text* CarPricetxt = nullptr;
  ui::Image* PriceType = nullptr;     // currency icon
  std::string GemPic = "gem";         // sprite of the gem icon
  std::string Dolar = "coin";         // sprite of the coin icon
  Tuning* TuningS = nullptr;          // its power bars show the car
  TCoin* tcoin = nullptr;             // wallet display refreshed after a purchase
  AudioSource* Player = nullptr;
  AudioClip ClickSound;

  // [SECTION] browsing and buying
  void nextcar();
  void prevcar();
  void showCar(const std::string& carName);  // the car of that catalogue name on the turntable (an unknown name: nothing)
  void Buy();
  void ItemSelected();  // the shown car becomes the selected car, if the player owns it
  void Buy_Btn();
  void CheckCar();      // back to the selected car
  void BackToSelected();  // CheckCar when a car is selected and another one is shown (the roster's back button)
  void Load();
  void LoadCar();
  void FindCar();       // SpawnedCar found again by its name
  void Loadin() override;

  // [SECTION] display
  void ShowPrice(int price, bool gem) override;
  void SetCarName(std::string logo, std::string name) override;
  void Lock() override;
  void UnLocked() override;
  void KillAll();
  void KillBtns();
  void LockOn();
  void LockOff();
  void PlayClickSound();
  void playClick() override { PlayClickSound(); }

  GameObject* spawnedCar() const override { return SpawnedCar; }
  std::string spawnedName() const { return LoadedCar + "(Clone)"; }

  void awake() override;
  void start() override;

 private:
  void removeShown();
  void showIndex(int index);  // the car at that roster index on the turntable, the arrows covered meanwhile
  bool shownOwned() const;
  bool covered() const;
};

}  // namespace kb
