/*
 * Turns the workshop's button presses into steps, purchases and selections on a car's slots, with
 * sounds and arrow locks around them. A press on CustomizeBtns looks up the shown BuyItemUI and
 * hands the action to it; the answer comes back separately, when an entry's ownership check calls
 * Buy, Select or Selected to change the button on offer. ChScript goes past the panel and drives a
 * ChangeSpawnPos slot directly. Steps end on timers: covers raised by a press come down 0.4 s
 * later, once the slot has refitted its part.
 */
#include "customization/catalogue/CustomizeBtns.h"

#include "customization/CarCustom.h"
#include "customization/catalogue/BuyItem.h"
#include "customization/catalogue/CatalogueSlots.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "platform/vehicle/VehicleModel.h"

namespace kb {

namespace {
// The car's look hub, when the car has one.
CarCustom* carCustomOf(const Scene& s) {
  // "Player" is tried only when nothing carries the tag "Car". A "Car" object without a CarCustom
  // gives nullptr; there is no second try.
  GameObject* car = s.findWithTag("Car");
  if (!car) car = s.findWithTag("Player");
  return car ? car->GetComponent<CarCustom>() : nullptr;
}

constexpr float kStepLock = 0.4f;  // longer than the 0.3 s a slot takes to find its new parts
}  // namespace

// [SECTION] the catalogue buttons

BuyItemUI* CustomizeBtns::panel() const { return gameObject().scene().findObjectOfType<BuyItemUI>(); }

// The locks go up before the slot is stepped and come down in StepDone. The timer is set even when
// no panel is shown, so the arrows are released either way.
void CustomizeBtns::NxtCarBtn() {
  WaitOn();
  if (Player) Player->PlayOneShot(OpenSound);
  if (BuyItemUI* p = panel()) p->NxtPart();
  Invoke("StepDone", kStepLock);
}

void CustomizeBtns::PrewCarBtn() {
  WaitOn();
  if (Player) Player->PlayOneShot(OpenSound);
  if (BuyItemUI* p = panel()) p->PrevPart();
  Invoke("StepDone", kStepLock);
}

// The delay also gives a newly fitted ExhaustPos time to hand itself to the hub, which its Find
// does 0.2 s after its start, before setpos runs.
void CustomizeBtns::StepDone() {
  WaitOff();
  if (CarCustom* hub = carCustomOf(gameObject().scene())) hub->setpos();
}

// No refresh is needed here: the slots' own Buy ends with a Check of the entry.
void CustomizeBtns::BuyBtn() {
  if (BuyItemUI* p = panel()) p->Buy();
}

void CustomizeBtns::SelectBtn() {
  BuyItemUI* p = panel();
  if (!p) return;
  p->Select();
  if (Player) Player->PlayOneShot(SelectSound);
  p->ChPro();  // shows "selected" once the slot kept it (an unowned part is not kept)
}

// Ends in WaitOff rather than StepDone, so the look hub's setpos is not run after this step.
void CustomizeBtns::NxtCarBtnCH() {
  WaitOn();
  if (BuyItemUI* p = panel()) p->NxtPartCH();
  if (Player) Player->PlayOneShot(OpenSound);
  Invoke("WaitOff", kStepLock);
}

void CustomizeBtns::PrewCarBtnCH() {
  WaitOn();
  if (BuyItemUI* p = panel()) p->PrevPartCH();
  if (Player) Player->PlayOneShot(OpenSound);
  Invoke("WaitOff", kStepLock);
}

void CustomizeBtns::BuyBtnCH() {
  if (BuyItemUI* p = panel()) p->BuyCH();
}

void CustomizeBtns::SelectBtnCH() {
  BuyItemUI* p = panel();
  if (!p) return;
  p->SelectCH();
  if (Player) Player->PlayOneShot(SelectSound);
  p->ChPro();
}

// No lock is raised: the point step of ChangeSpawnPos replaces no part, it only finds the entry
// already fitted at the next marker.
void CustomizeBtns::NxtSpawnPoint() {
  if (Player) Player->PlayOneShot(OpenSound);
  if (BuyItemUI* p = panel()) p->NxtSpawnPoint();
}

void CustomizeBtns::PrevSpawnPoint() {
  if (Player) Player->PlayOneShot(OpenSound);
  if (BuyItemUI* p = panel()) p->PrevSpawnPoint();
}

// Changes the buttons only; the purchase goes through BuyBtn. KillAll comes first so that the
// button of an earlier state cannot stay beside this one.
void CustomizeBtns::Buy() {
  KillAll();
  show(Btn_Buy, true);
  show(Btn_Buy_CH, true);
}

void CustomizeBtns::Select() {
  KillAll();
  show(Btn_Select, true);
  show(Btn_Select_CH, true);
}

void CustomizeBtns::Selected() {
  KillAll();
  show(Btn_Selected, true);
  show(Btn_Selected_CH, true);
}

void CustomizeBtns::KillAll() {
  for (GameObject* o : {Btn_Selected, Btn_Buy, Btn_Select, Btn_Selected_CH, Btn_Buy_CH, Btn_Select_CH}) show(o, false);
}

// Covers the arrows of both button sets whichever was pressed, so one WaitOff ends either kind of
// step.
void CustomizeBtns::WaitOn() {
  for (GameObject* o : {LockLeft, LockRight, LockLeft_CH, LockRight_CH}) show(o, true);
}

void CustomizeBtns::WaitOff() {
  for (GameObject* o : {LockLeft, LockRight, LockLeft_CH, LockRight_CH}) show(o, false);
}

// [SECTION] the second front end of slots with several markers

namespace {
// Also nullptr when the object carries another slot type, such as CarItemPrefs; the buttons below
// then leave the car alone.
ChangeSpawnPos* slotOf(const ChScript& c) {
  return c.CarPart ? c.CarPart->GetComponent<ChangeSpawnPos>() : nullptr;
}
}  // namespace

// Repeating the lookup picks up the slot object of a car made later; an empty SearchPart clears
// the reference.
void ChScript::update() { CarPart = SearchPart.empty() ? nullptr : gameObject().scene().find(SearchPart); }

// The slot sets LoadedPart as soon as it steps, so ChPro can check the new entry at once; the slot
// repeats that check itself 0.4 s later. The lamps are put out at 0.2 s and again at 0.3 s, both
// before WaitDone takes the covers away.
void ChScript::NxtPart() {
  show(ImgWait, true);
  show(ImgWaitL, true);
  if (auto* s = slotOf(*this)) {
    s->NxtPart();
    s->ChPro();
  }
  Invoke("LightsOff", 0.2f);
  Invoke("LightsOff", 0.3f);
  Invoke("WaitDone", 0.4f);
}

void ChScript::PrevBike() {
  show(ImgWait, true);
  show(ImgWaitL, true);
  if (auto* s = slotOf(*this)) {
    s->PrevPart();
    s->ChPro();
  }
  Invoke("LightsOff", 0.2f);
  Invoke("LightsOff", 0.3f);
  Invoke("WaitDone", 0.4f);
}

void ChScript::WaitDone() {
  show(ImgWait, false);
  show(ImgWaitL, false);
}

void ChScript::Select() {
  if (auto* s = slotOf(*this)) s->Select();
}

void ChScript::Buy() {
  if (auto* s = slotOf(*this)) s->Buy();
}

// Sets all three buttons, so the outcome does not depend on which one was shown before.
void ChScript::Buy_Btn() {
  show(Btn_Buy, true);
  show(Btn_Select, false);
  show(Btn_Selected, false);
}

void ChScript::Select_Btn() {
  show(Btn_Select, true);
  show(Btn_Buy, false);
  show(Btn_Selected, false);
}

// The lamps are reached through the active vehicle and the dash through the tagged car; either may
// be missing without stopping the other.
void ChScript::LightsOff() {
  if (VehicleController* v = activePlayerVehicle(engine()))
    if (auto* m = v->model()) m->lamps().LightsOff();
  if (CarCustom* hub = carCustomOf(gameObject().scene())) hub->DashOff();
}

// [SECTION] registration

void registerCustomizeBtns(Registry& r) {
  // The strings given to Invoke above, StepDone and WaitOff, are registered here as ops; keep the
  // spellings alike when renaming.
  r.add<CustomizeBtns>("CustomizeBtns")
      .field("Player", &CustomizeBtns::Player)
      .field("Btn_Selected", &CustomizeBtns::Btn_Selected)
      .field("Btn_Buy", &CustomizeBtns::Btn_Buy)
      .field("Btn_Select", &CustomizeBtns::Btn_Select)
      .field("LockLeft", &CustomizeBtns::LockLeft)
      .field("LockRight", &CustomizeBtns::LockRight)
      .field("Btn_Selected_CH", &CustomizeBtns::Btn_Selected_CH)
      .field("Btn_Buy_CH", &CustomizeBtns::Btn_Buy_CH)
      .field("Btn_Select_CH", &CustomizeBtns::Btn_Select_CH)
      .field("LockLeft_CH", &CustomizeBtns::LockLeft_CH)
      .field("LockRight_CH", &CustomizeBtns::LockRight_CH)
      .op("NxtCarBtn", &CustomizeBtns::NxtCarBtn)
      .op("PrewCarBtn", &CustomizeBtns::PrewCarBtn)
      .op("BuyBtn", &CustomizeBtns::BuyBtn)
      .op("SelectBtn", &CustomizeBtns::SelectBtn)
      .op("NxtCarBtnCH", &CustomizeBtns::NxtCarBtnCH)
      .op("PrewCarBtnCH", &CustomizeBtns::PrewCarBtnCH)
      .op("BuyBtnCH", &CustomizeBtns::BuyBtnCH)
      .op("SelectBtnCH", &CustomizeBtns::SelectBtnCH)
      .op("NxtSpawnPoint", &CustomizeBtns::NxtSpawnPoint)
      .op("PrevSpawnPoint", &CustomizeBtns::PrevSpawnPoint)
      .op("Buy", &CustomizeBtns::Buy)
      .op("Select", &CustomizeBtns::Select)
      .op("Selected", &CustomizeBtns::Selected)
      .op("KillAll", &CustomizeBtns::KillAll)
      .op("WaitOn", &CustomizeBtns::WaitOn)
      .op("WaitOff", &CustomizeBtns::WaitOff)
      .op("StepDone", &CustomizeBtns::StepDone);

  r.add<ChScript>("ChScript")
      .field("Btn_Select", &ChScript::Btn_Select)
      .field("Btn_Selected", &ChScript::Btn_Selected)
      .field("Btn_Buy", &ChScript::Btn_Buy)
      .field("CarPart", &ChScript::CarPart)
      .field("SearchPart", &ChScript::SearchPart)
      .field("ImgWait", &ChScript::ImgWait)
      .field("ImgWaitL", &ChScript::ImgWaitL)
      .field("PriceTXT", &ChScript::PriceTXT)
      .op("NxtPart", &ChScript::NxtPart)
      .op("PrevBike", &ChScript::PrevBike)
      .op("Select", &ChScript::Select)
      .op("Buy", &ChScript::Buy)
      .op("Buy_Btn", &ChScript::Buy_Btn)
      .op("Select_Btn", &ChScript::Select_Btn)
      .op("LightsOff", &ChScript::LightsOff)
      .op("WaitDone", &ChScript::WaitDone);
}

}  // namespace kb
