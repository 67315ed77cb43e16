#pragma once
// A catalogue entry's price and ownership (BuyItem, on every entry's root) and the slot panel's
// forwarders to the slot on the car (BuyItemUI, on each workshop slot panel).
//
// Ownership key (SecurePrefs int): car text + the entry object's name + user suffix, 1 = owned.
// A free entry (the stock part) counts as owned whatever is stored.
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/ui/Widgets.h"

namespace kb {

class Registry;

class BuyItem : public Component {
 public:
  GameObject* CarName = nullptr;   // the car the entry is on (the garage's car tagged "Car")
  bool PayWithGem = false;
  GameObject* PriceTXT = nullptr;  // the object tagged "PriceShow": the wallet and the price display
  std::string ON;                  // the ownership key
  int OP = 0;                      // the price
  bool hasEx = false;              // repeat the price display 1 s and 2 s after starting
  std::string Title;               // the entry's Persian name
  int Index = 0;                   // its place in the slot's catalogue

  void ShowCoinTxt();
  void Check();
  void BuyItm();

  int owned() const;               // the stored value of ON, 1 for a free entry; -1 while ON is not known
  void awake() override;
  void start() override;
};

class BuyItemUI : public Component {
 public:
  Ref<GameObject> CarPart;        // the car's slot object (gone with the car)
  std::string SearchPart;         // its name
  ui::Text* PartName = nullptr;   // shows the entry on the car (optional)
  ui::Text* PartCount = nullptr;  // "3 / 6" (optional)

  void findSlot();
  void NxtPart();
  void PrevPart();
  void Buy();
  void Select();
  void ChPro();
  void NxtPartCH();
  void PrevPartCH();
  void BuyCH();
  void SelectCH();
  void NxtSpawnPoint();
  void PrevSpawnPoint();
  void ShowName();                // the labels from the entry on the car now
};

void registerBuyItem(Registry& r);  // the registered names of the types above

}  // namespace kb
