/*
 * Decides whether a catalogue entry can be bought, chosen or is already fitted, and carries out
 * the purchase. An entry works out its ownership key in awake; Check then turns the stored value
 * into a button state and a price display, and BuyItm spends from the wallet, stores the ownership
 * and runs Check again. The panel side holds no state of the part itself: it passes each press to
 * whichever kind of slot component sits on CarPart and then rereads the labels from the entry that
 * slot is showing.
 */
#include "customization/catalogue/BuyItem.h"

#include <algorithm>

#include "core/StoredKeys.h"
#include "core/TCoin.h"
#include "core/TextPrice.h"
#include "customization/catalogue/CatalogueSlots.h"
#include "customization/catalogue/CustomizeBtns.h"
#include "models/cars/CarModel.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/store/Prefs.h"

namespace kb {

namespace {
// In the scene with this index entries neither show prices nor touch the workshop buttons, though
// their ownership key is still worked out.
constexpr int kCityScene = 2;

CustomizeBtns* buttons(const Component& c) { return c.gameObject().scene().findObjectOfType<CustomizeBtns>(true); }

// Is this entry the one its slot keeps for the car? (It then shows as fitted, not as a choice.)
bool isKept(const BuyItem& e) {
  // A fitted entry is a child of its mount marker; without a parent it cannot be matched to a
  // slot.
  GameObject* marker = e.gameObject().parent();
  if (!marker) return false;
  // rims and tyres share their markers: the slot is the one whose catalogue holds the entry
  const std::string& n = e.gameObject().name;
  // Spawned copies may carry a 7-character "(Clone)" ending that the slot's list does not have:
  // "A(Clone)" has 8 characters, so the first 1 is kept and "A" is compared.
  const std::string templ = n.ends_with("(Clone)") ? n.substr(0, n.size() - 7) : n;
  auto holds = [&templ](const std::vector<std::string>& list) { return std::find(list.begin(), list.end(), templ) != list.end(); };
  for (auto* slot : e.gameObject().scene().findObjectsOfType<CarItemPrefs>(true))
    if (!slot->SpawnPos.empty() && slot->SpawnPos.front() == marker && holds(slot->name)) return slot->storedIndex() == e.Index;
  // A slot with several points keeps one index per marker, so the stored index is asked for the
  // marker this entry hangs on.
  for (auto* slot : e.gameObject().scene().findObjectsOfType<ChangeSpawnPos>(true))
    for (GameObject* p : slot->ExtraSpawnPos)
      if (p == marker && holds(slot->name)) return slot->storedIndex(p) == e.Index;
  return false;
}
}  // namespace

// [SECTION] the entry

void BuyItem::awake() {
  Scene& s = gameObject().scene();
  // the car the entry hangs on; the garage's car when it is not on one
  if (auto* model = gameObject().GetComponentInParent<cars::CarModel>()) CarName = &model->gameObject();
  else CarName = s.findWithTag("Car");
  PriceTXT = s.findWithTag("PriceShow");
  // Cleared first so that a missing car or an unavailable key leaves ON empty, which owned()
  // reports as -1.
  ON.clear();
  if (CarName)
    if (auto k = keys::catalogueOwnedKey(catalogue::carText(*CarName) + gameObject().name + catalogue::userSuffix())) ON = *k;
  ShowCoinTxt();
  Check();
}

void BuyItem::start() {
  ShowCoinTxt();
  Check();
  if (hasEx) {
    Invoke("ShowCoinTxt", 1.0f);
    Invoke("ShowCoinTxt", 2.0f);
  }
}

// With price 0 and nothing stored the result is 1; with price 500 and nothing stored it is 0; once
// 1 is stored it is 1 at either price.
int BuyItem::owned() const {
  if (ON.empty()) return -1;
  const int v = SecurePrefs::GetInt(ON);
  return OP == 0 && v == 0 ? 1 : v;  // a free part needs no purchase
}

void BuyItem::ShowCoinTxt() {
  if (engine().activeSceneIndex() == kCityScene || !PriceTXT) return;
  if (auto* price = PriceTXT->GetComponent<TextPrice>()) price->ShowPrice(OP, PayWithGem);
}

// State 0 offers the purchase, state 1 offers the choice or marks the part as fitted, and any
// other value, such as the -1 of an unknown key, leaves buttons and price box as they were.
void BuyItem::Check() {
  if (engine().activeSceneIndex() == kCityScene) return;
  CustomizeBtns* b = buttons(*this);
  TextPrice* price = PriceTXT ? PriceTXT->GetComponent<TextPrice>() : nullptr;
  switch (owned()) {
    case 0:
      if (b) b->Buy();
      if (price) price->ShowPriceBox(true);
      break;
    case 1:
      if (b) {
        if (isKept(*this)) b->Selected();
        else b->Select();
      }
      if (price) price->ShowPriceBox(false);
      break;
    default: break;
  }
  ShowCoinTxt();
}

void BuyItem::BuyItm() {
  // Without a key the purchase could not be recorded, so nothing is charged.
  if (ON.empty() || !PriceTXT) return;
  auto* wallet = PriceTXT->GetComponent<TCoin>();
  auto* price = PriceTXT->GetComponent<TextPrice>();
  if (!wallet) return;
  // An entry that is owned, which includes a free one, skips the payment and only refreshes the
  // display.
  if (owned() != 1) {
    // A refused payment opens the shop and leaves the stored ownership untouched.
    if (!wallet->trySpend(PayWithGem ? Currency::Gems : Currency::Coins, OP)) {
      if (price) {
        price->OpenShop();
        price->PlaySound(0);
      }
    } else {
      // Written only after the money has gone, and before Check below, which reads it to change
      // the button from buying to choosing.
      SecurePrefs::SetInt(ON, 1);
      if (price) price->PlaySound(PayWithGem ? 2 : 1);
    }
  }
  wallet->RefreshData();
  Check();
  wallet->RefreshData();
}

// [SECTION] the slot panel

namespace {
// Null means there is no slot object or it holds the other kind of slot component. The handlers
// below rely on this to do nothing on the wrong kind.
template <class Slot>
Slot* slotOf(const BuyItemUI& ui) {
  return ui.CarPart ? ui.CarPart->GetComponent<Slot>() : nullptr;
}
}  // namespace

// An empty SearchPart, or a name the scene does not have, leaves CarPart null; ChPro then clears
// the labels.
void BuyItemUI::findSlot() {
  CarPart = SearchPart.empty() ? nullptr : gameObject().scene().find(SearchPart);
  ChPro();  // a panel opens showing the part on the car: its name, price and whether it is owned or kept
}

// Index counts from 0 and the label from 1: index 2 in a list of 6 reads "3 / 6". With no entry
// showing, both labels become empty.
void BuyItemUI::ShowName() {
  BuyItem* e = nullptr;
  int count = 0;
  if (auto* s = slotOf<CarItemPrefs>(*this)) {
    e = s->shown();
    count = static_cast<int>(s->name.size());
  } else if (auto* m = slotOf<ChangeSpawnPos>(*this)) {
    e = m->shown();
    count = static_cast<int>(m->name.size());
  }
  if (PartName) PartName->text = e ? e->Title : "";
  if (PartCount) PartCount->text = e ? std::to_string(e->Index + 1) + " / " + std::to_string(count) : "";
}

// The slot steps first and refreshes its state next; the labels come last because they read the
// entry the slot shows by then.
void BuyItemUI::NxtPart() {
  if (auto* s = slotOf<CarItemPrefs>(*this)) {
    s->NxtPart();
    s->ChPro();
  }
  ShowName();
}
void BuyItemUI::PrevPart() {
  if (auto* s = slotOf<CarItemPrefs>(*this)) {
    s->PrevPart();
    s->ChPro();
  }
  ShowName();
}
// Buying and selecting do not redraw the labels, unlike the stepping handlers.
void BuyItemUI::Buy() {
  if (auto* s = slotOf<CarItemPrefs>(*this)) s->Buy();
}
void BuyItemUI::Select() {
  if (auto* s = slotOf<CarItemPrefs>(*this)) s->Select();
}
// The one handler that serves both kinds of slot, which is why findSlot can call it for any panel.
void BuyItemUI::ChPro() {
  if (auto* s = slotOf<CarItemPrefs>(*this)) s->ChPro();
  else if (auto* m = slotOf<ChangeSpawnPos>(*this)) m->ChPro();
  ShowName();
}
// The handlers ending in CH serve slots with several points; on a panel of the other kind they
// only redraw the labels.
void BuyItemUI::NxtPartCH() {
  if (auto* s = slotOf<ChangeSpawnPos>(*this)) {
    s->NxtPart();
    s->ChPro();
  }
  ShowName();
}
void BuyItemUI::PrevPartCH() {
  if (auto* s = slotOf<ChangeSpawnPos>(*this)) {
    s->PrevPart();
    s->ChPro();
  }
  ShowName();
}
void BuyItemUI::BuyCH() {
  if (auto* s = slotOf<ChangeSpawnPos>(*this)) s->Buy();
}
void BuyItemUI::SelectCH() {
  if (auto* s = slotOf<ChangeSpawnPos>(*this)) s->Select();
}
// Moves to another marker of the slot instead of another part, so the labels then describe the
// entry at the new point.
void BuyItemUI::NxtSpawnPoint() {
  if (auto* s = slotOf<ChangeSpawnPos>(*this)) {
    s->NxtSpawnPoint();
    s->ChPro();
  }
  ShowName();
}
void BuyItemUI::PrevSpawnPoint() {
  if (auto* s = slotOf<ChangeSpawnPos>(*this)) {
    s->PrvSpawnPoint();
    s->ChPro();
  }
  ShowName();
}

// [SECTION] registration

void registerBuyItem(Registry& r) {
  // owned() is left out, so by name only the key ON can be read, not the ownership it leads to.
  r.add<BuyItem>("BuyItem")
      .field("CarName", &BuyItem::CarName)
      .field("PayWithGem", &BuyItem::PayWithGem)
      .field("PriceTXT", &BuyItem::PriceTXT)
      .field("ON", &BuyItem::ON)
      .field("OP", &BuyItem::OP)
      .field("hasEx", &BuyItem::hasEx)
      .field("Title", &BuyItem::Title)
      .field("Index", &BuyItem::Index)
      .op("ShowCoinTxt", &BuyItem::ShowCoinTxt)
      .op("Check", &BuyItem::Check)
      .op("BuyItm", &BuyItem::BuyItm);

  // "Find" leads to findSlot, the only name here that differs from its method. ShowName is not
  // bound because the other handlers call it themselves.
  r.add<BuyItemUI>("BuyItemUI")
      .field("CarPart", &BuyItemUI::CarPart)
      .field("SearchPart", &BuyItemUI::SearchPart)
      .field("PartName", &BuyItemUI::PartName)
      .field("PartCount", &BuyItemUI::PartCount)
      .op("Find", &BuyItemUI::findSlot)
      .op("NxtPart", &BuyItemUI::NxtPart)
      .op("PrevPart", &BuyItemUI::PrevPart)
      .op("Buy", &BuyItemUI::Buy)
      .op("Select", &BuyItemUI::Select)
      .op("ChPro", &BuyItemUI::ChPro)
      .op("NxtPartCH", &BuyItemUI::NxtPartCH)
      .op("PrevPartCH", &BuyItemUI::PrevPartCH)
      .op("BuyCH", &BuyItemUI::BuyCH)
      .op("SelectCH", &BuyItemUI::SelectCH)
      .op("NxtSpawnPoint", &BuyItemUI::NxtSpawnPoint)
      .op("PrevSpawnPoint", &BuyItemUI::PrevSpawnPoint);
}

}  // namespace kb
