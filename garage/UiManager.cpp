/*
 * Moves the garage between its panels: open() hides the group listed in KillAll() and shows one,
 * and the button handlers add sound, camera and follow-up work. start() chooses the first screen
 * by whether a car is selected, and Btn_Back() tests the same stored value before it lets the
 * player leave. Delayed steps are passed to Invoke() by method name, so renaming such a method
 * means changing its string too.
 */
#include "garage/UiManager.h"

#include <cmath>

#include "core/ChangeProfile.h"
#include "core/SceneLoading.h"
#include "core/StoredKeys.h"
#include "garage/selectplayer.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/store/Prefs.h"
#include "tuning/AfterMarket.h"
#include "tuning/VehicleSetup.h"

namespace kb {

void UiManager::start() {
  if (keys::readInt(keys::Store::Secure, keys::SelectedCar) != 0) {
    KillAll();
    show(MainMenu, true);
  } else {
    FirstStart();
  }
  ChangeAvatar();
  if (UserName) UserName->text = SecurePrefs::GetString(keys::ProfileName);
}

// [SECTION] panels

void UiManager::KillAll() {
  // Header, Loading, StartPanel and _customCamera are not in this list, so whoever switches them
  // must also switch them back.
  for (GameObject* p : {Welcome, MostBuyCar, StartGame, CarBuy, MainMenu, CustomShop, TuningShop, ScreenShot, AfterMarket})
    show(p, false);
}

void UiManager::open(GameObject* panel) {
  KillAll();
  show(panel, true);
}

void UiManager::FirstStart() {
  // open() would not do here, as the roster and the welcome panel have to show together.
  KillAll();
  show(CarBuy, true);
  show(Welcome, true);
}

void UiManager::StartG() {
  open(StartGame);
  if (Player) Player->PlayOneShot(OpenSound);
}

void UiManager::Btn_CarBuy() {
  open(CarBuy);
  // The vehicle is looked up when the second has passed, not at the time of the click.
  Invoke("Loadin", 1.0f);
  if (Player) Player->PlayOneShot(OpenSound);
}

void UiManager::showCarForSale(const std::string& carName) {
  Btn_CarBuy();
  // Without a roster in the scene the panel still opens, just not on the requested car.
  if (auto* roster = gameObject().scene().findObjectOfType<selectplayer>(true)) roster->showCar(carName);
}

// The workshop's panel, reached through what it implements: the menu builds without the workshop's module.
WorkshopPanel* UiManager::workshop() const {
  // CustomStart is tried before CustomShop and the first workshop component wins; with neither the
  // result is null, which callers must check.
  for (GameObject* o : {CustomStart, CustomShop})
    if (o)
      if (auto* w = o->GetComponent<WorkshopPanel>()) return w;
  return nullptr;
}

void UiManager::Btn_CarCustom() {
  open(CustomShop);
  if (Player) Player->PlayOneShot(OpenSound);
  if (WorkshopPanel* w = workshop()) w->workshopOpened();  // the buttons of the car now on the turntable
  Invoke("Loadin", 1.0f);
  show(_customCamera, true);
}

void UiManager::OpenTuningShop() {
  open(TuningShop);
  if (Player) Player->PlayOneShot(OpenSound);
}

void UiManager::OpenAfterMarket() {
  open(AfterMarket);
  if (Player) Player->PlayOneShot(OpenSound);
  // The lower-case member is the component, AfterMarket the panel object; either may be null
  // without stopping the other.
  if (aftermarket) aftermarket->ILoad();
}

void UiManager::OpenScreenShot() {
  open(ScreenShot);
  if (Player) Player->PlayOneShot(OpenSound);
  show(_customCamera, true);
  // Stays hidden until Btn_Back() shows it again.
  show(Header, false);
}

void UiManager::Btn_Back() {
  // With no car selected, only the notice is added over the open panel; nothing closes, so the
  // main menu cannot be reached this way.
  if (keys::readInt(keys::Store::Secure, keys::SelectedCar) == 0) {
    show(MostBuyCar, true);
    return;
  }
  KillAll();
  if (Player) Player->PlayOneShot(BackSound);
  show(MainMenu, true);
  show(Header, true);
  if (WorkshopPanel* w = workshop()) w->workshopClosed();  // every slot panel shown again for the next visit
  show(_customCamera, false);
}

void UiManager::CloseFS() { show(Welcome, false); }

void UiManager::StartAd() {
  show(Loading, true);
  Invoke("RemoveStartPanel", 3.0f);
}

void UiManager::RemoveStartPanel() {
  if (StartPanel) gameObject().scene().destroy(*StartPanel);
  // Cleared so that a second StartAd() finds null three seconds later and does not destroy the
  // panel twice.
  StartPanel = nullptr;
}

void UiManager::Loadin() { VehicleSetup::LoadSes(activePlayerVehicle(engine())); }

// [SECTION] drive and quit

void UiManager::LoadScene(int sceneIndex) {
  StartCoroutine("LoadAsync", loadSceneRoutine(engine(), sceneIndex, Loading, LoadingBar));
}

void UiManager::SetTrafficNum(float value) {
  // A slider value of 7.9 is stored as 7.
  SecurePrefs::SetInt(keys::TrafficCars, static_cast<int32_t>(std::floor(value)));
}

void UiManager::ExitGame() { engine().quit(); }

// [SECTION] profile

void UiManager::setNameAvt() {
  // A missing input field counts as an empty name, so nothing is stored and the welcome panel
  // stays open.
  const std::string typed = UsernameB ? UsernameB->text() : std::string();
  if (typed.empty()) {
    if (Errortxt) Errortxt->gameObject().SetActive(true);
    return;
  }
  if (changeProfile) changeProfile->ChangeAvatar();
  SecurePrefs::SetString(keys::ProfileName, typed);
  SecurePrefs::SetInt(keys::ProfileNamed, 1);
  if (UserName) UserName->text = SecurePrefs::GetString(keys::ProfileName);
  show(Welcome, false);
}

void UiManager::ChangeAvatar() {
  const int i = SecurePrefs::GetInt(keys::ProfilePicture);
  // A stored index outside the list leaves the present picture in place.
  if (Avatar && i >= 0 && i < static_cast<int>(Avatars.size())) Avatar->sprite = Avatars[i];
}

}  // namespace kb
