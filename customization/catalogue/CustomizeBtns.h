#pragma once
// The workshop's catalogue buttons (CustomizeBtns: previous, next, buy, select, and the point
// steps of slots with several markers) and the second front end of those slots (ChScript). The
// buttons act on the slot panel that is shown: the scene's one active BuyItemUI.
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/Widgets.h"

namespace kb {

class Registry;

class BuyItemUI;

class CustomizeBtns : public Component {
 public:
  AudioSource* Player = nullptr;
  AudioClip OpenSound, SelectSound;
  GameObject* Btn_Selected = nullptr;
  GameObject* Btn_Buy = nullptr;
  GameObject* Btn_Select = nullptr;
  GameObject* LockLeft = nullptr;   // cover the arrows while a step is in progress
  GameObject* LockRight = nullptr;
  GameObject* Btn_Selected_CH = nullptr;
  GameObject* Btn_Buy_CH = nullptr;
  GameObject* Btn_Select_CH = nullptr;
  GameObject* LockLeft_CH = nullptr;
  GameObject* LockRight_CH = nullptr;

  // [SECTION] bound to the buttons
  void NxtCarBtn();
  void PrewCarBtn();
  void BuyBtn();
  void SelectBtn();
  void NxtCarBtnCH();
  void PrewCarBtnCH();
  void BuyBtnCH();
  void SelectBtnCH();
  void NxtSpawnPoint();
  void PrevSpawnPoint();
  // [SECTION] called by the entries' ownership check
  void Buy();       // offer buying
  void Select();    // offer selecting
  void Selected();  // the entry on the car is the one kept
  void KillAll();
  void WaitOn();
  void WaitOff();
  void StepDone();  // the end of a step: unlock, then the car's plate and exhaust follow the new parts

  BuyItemUI* panel() const;  // the shown slot panel's forwarders (nullptr when none is shown)
};

class ChScript : public Component {
 public:
  GameObject* Btn_Select = nullptr;
  GameObject* Btn_Selected = nullptr;
  GameObject* Btn_Buy = nullptr;
  Ref<GameObject> CarPart;        // the car's slot object, looked up by SearchPart every frame
  std::string SearchPart;
  GameObject* ImgWait = nullptr;
  GameObject* ImgWaitL = nullptr;
  ui::Text* PriceTXT = nullptr;

  void NxtPart();
  void PrevBike();
  void Select();
  void Buy();
  void Buy_Btn();
  void Select_Btn();
  void LightsOff();
  void WaitDone();

  void update() override;
};

void registerCustomizeBtns(Registry& r);  // the registered names of the types above

}  // namespace kb
