#include "garage/selectplayer.h"

#include "content/Cars.h"
#include "core/StoredKeys.h"
#include "platform/runtime/Engine.h"
#include "platform/store/Prefs.h"
#include "tuning/ItemProperty.h"
#include "tuning/Tuning.h"
#include "tuning/VehicleSetup.h"

namespace kb {

void selectplayer::awake() { carnumber = keys::readInt(keys::Store::Secure, keys::SelectedCar); }

void selectplayer::start() {
  carnumber = keys::readInt(keys::Store::Secure, keys::SelectedCar);
  if (carnumber == 0) carnumber = 1;
  // A car was inserted into the roster at index 23: a selection from before moves up with it.
  if (Prefs::GetInt(keys::RosterMoved) == 0) {
    // (the stored number as it is, whatever this roster holds; the largest int has no successor)
    if (const int32_t stored = SecurePrefs::GetInt(keys::SelectedCar); stored >= 23 && stored < INT32_MAX)
      SecurePrefs::SetInt(keys::SelectedCar, stored + 1);
    carnumber = keys::readInt(keys::Store::Secure, keys::SelectedCar);
    if (carnumber == 0) carnumber = 1;
    Prefs::SetInt(keys::RosterMoved, 1);
  }
  LoadCar();
}

// [SECTION] the car on the turntable

void selectplayer::removeShown() {
  if (SpawnedCar) gameObject().scene().destroy(*SpawnedCar);
  SpawnedCar = nullptr;
}

void selectplayer::LoadCar() {
  removeShown();
  const int size = static_cast<int>(CarsName.size());
  if (size < 2) return;  // a roster without cars shows nothing
  // A selection beyond the roster (a store from a longer roster) shows the first car instead.
  if (carnumber < 1 || carnumber >= size) carnumber = 1;
  LoadedCar = CarsName[carnumber];
  Scene& s = gameObject().scene();
  SpawnedCar = engine().resources().instantiate(s, LoadedCar, SpawnPoint);
  if (SpawnedCar) {
    // The car on display carries its saved figures before anything is bought for it: an upgrade
    // adds to them, and the set-up saved afterwards is the running result (the city loads the same).
    if (auto* v = SpawnedCar->GetComponent<VehicleController>()) {
      VehicleSetup::LoadStats(v);
      // A car on display is held by its brakes: no driver, and no creeping off the turntable once
      // its engine has been tuned up.
      if (v->model()) v->model()->canControl = false;
    }
  }
  Invoke("FindCar", 0.2f);
  Invoke("Loadin", 0.9f);
  if (SpawnedCar)
    if (auto* item = SpawnedCar->GetComponent<ItemProperty>())
      if (CarPricetxt) CarPricetxt->text = std::to_string(item->OP);
  engine().resources().unloadUnusedAssets();
}

void selectplayer::FindCar() {
  if (GameObject* o = gameObject().scene().find(spawnedName())) SpawnedCar = o;
}

void selectplayer::Loadin() {
  VehicleController* v = activePlayerVehicle(engine());
  VehicleSetup::LoadSes(v);
  VehicleSetup::LoadTurbo(v);
  VehicleSetup::LoadNos(v);
  VehicleSetup::LoadFlame(v);
  if (TuningS) TuningS->ShowCarPower();
}

void selectplayer::showIndex(int index) {
  if (covered()) return;
  LockOn();
  removeShown();
  carnumber = index;
  LoadCar();
  Invoke("Loadin", 0.1f);
  Invoke("Loadin", 0.3f);
  Invoke("LockOff", 0.4f);
}

void selectplayer::nextcar() {
  const int n = static_cast<int>(CarsName.size());
  showIndex(carnumber + 1 >= n ? 1 : carnumber + 1);
}

void selectplayer::prevcar() {
  showIndex(carnumber - 1 <= 0 ? static_cast<int>(CarsName.size()) - 1 : carnumber - 1);
}

void selectplayer::showCar(const std::string& carName) {
  const content::CarTable& cars = content::builtinCars();
  for (int i = 1; i < static_cast<int>(CarsName.size()); ++i)
    for (const content::CarInfo& c : cars.realCars())
      if (c.carName == carName && c.templateName == CarsName[static_cast<std::size_t>(i)]) {
        if (i != carnumber) showIndex(i);
        return;
      }
}

void selectplayer::CheckCar() {
  carnumber = keys::readInt(keys::Store::Secure, keys::SelectedCar);
  if (carnumber == 0) carnumber = 1;
  removeShown();
  LoadCar();
}

void selectplayer::BackToSelected() {
  const int selected = keys::readInt(keys::Store::Secure, keys::SelectedCar);
  if (selected != 0 && selected != carnumber) CheckCar();
}

void selectplayer::Load() { carnumber = keys::readInt(keys::Store::Secure, keys::SelectedCar); }

// [SECTION] buying and choosing

// The covers lie over the arrows while a car is being changed; a press under a cover does nothing.
bool selectplayer::covered() const {
  return (LockLeft && LockLeft->activeSelf()) || (LockRight && LockRight->activeSelf());
}

bool selectplayer::shownOwned() const {
  auto* item = SpawnedCar ? SpawnedCar->GetComponent<ItemProperty>() : nullptr;
  return item && item->owned();
}

void selectplayer::Buy() {
  auto* item = SpawnedCar ? SpawnedCar->GetComponent<ItemProperty>() : nullptr;
  if (!item) return;
  item->BuyItem();
  item->Check();
  if (tcoin) tcoin->RefreshData();
  item->Invoke("Check", 0.6f);
}

void selectplayer::ItemSelected() {
  // Only a car the player owns can become the car to drive; the city spawns whatever keys::SelectedCar names.
  if (!shownOwned()) {
    Lock();
    return;
  }
  SecurePrefs::SetInt(keys::SelectedCar, carnumber);
  KillAll();
  show(Selected, true);
}

void selectplayer::Buy_Btn() {
  if (shownOwned()) SecurePrefs::SetInt(keys::SelectedCar, carnumber);
  KillAll();
  show(Btn_Buy, true);
}

// [SECTION] display

void selectplayer::ShowPrice(int price, bool gem) {
  if (CarPricetxt) CarPricetxt->text = std::to_string(price);
  if (PriceType) PriceType->sprite = gem ? GemPic : Dolar;
}

void selectplayer::SetCarName(std::string logo, std::string name) {
  if (CarLogo) CarLogo->sprite = logo;
  if (CarName) CarName->text = name;
  if (CarNameDyno) CarNameDyno->text = name;
}

void selectplayer::Lock() {
  KillAll();
  show(Btn_Buy, true);
}

void selectplayer::UnLocked() {
  KillAll();
  show(Btn_Select, true);
}

void selectplayer::KillAll() {
  show(Btn_Buy, false);
  show(Btn_Select, false);
  show(Selected, false);
}

void selectplayer::KillBtns() { KillAll(); }

void selectplayer::LockOn() {
  show(LockLeft, true);
  show(LockRight, true);
}

void selectplayer::LockOff() {
  show(LockLeft, false);
  show(LockRight, false);
}

void selectplayer::PlayClickSound() {
  if (Player) Player->PlayOneShot(ClickSound);
}

}  // namespace kb
