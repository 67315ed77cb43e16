/*
 * Gives the registry a string name for the garage components, with their data members as fields
 * and their methods as operations. Setting's own code relies on such names: callByName finds a
 * component by its type name and runs an operation by string, and setField and getFloat reach
 * vehicle values the same way. The strings repeat the C++ identifiers, but the compiler does not
 * tie the two together. Renaming a member therefore changes nothing for callers that look up the
 * old string, and changing a string makes those lookups miss without a build error.
 */
#include "garage/Register.h"

#include "core/ChangeProfile.h"
#include "garage/Setting.h"
#include "garage/Turntable.h"
#include "garage/UiManager.h"
#include "garage/selectplayer.h"
#include "platform/runtime/Registry.h"
#include "tuning/AfterMarket.h"
#include "tuning/Tuning.h"

namespace kb {

// Adds to the registry passed in and keeps no state of its own. The lifecycle overrides such as
// start and update are not listed, as they are virtual functions of Component.
void registerGarage(Registry& r) {
  // Names are case-sensitive here: "AfterMarket" is the panel object, while "aftermarket" is the
  // component whose ILoad runs when that panel opens. "Loadin" and "RemoveStartPanel" are also the
  // strings UiManager passes to Invoke, so the spellings must stay in step.
  r.add<UiManager>("UiManager")
      .field("MainMenu", &UiManager::MainMenu)
      .field("CarBuy", &UiManager::CarBuy)
      .field("CustomShop", &UiManager::CustomShop)
      .field("TuningShop", &UiManager::TuningShop)
      .field("AfterMarket", &UiManager::AfterMarket)
      .field("ScreenShot", &UiManager::ScreenShot)
      .field("StartGame", &UiManager::StartGame)
      .field("Header", &UiManager::Header)
      .field("Welcome", &UiManager::Welcome)
      .field("MostBuyCar", &UiManager::MostBuyCar)
      .field("StartPanel", &UiManager::StartPanel)
      .field("CustomStart", &UiManager::CustomStart)
      .field("_customCamera", &UiManager::_customCamera)
      .field("aftermarket", &UiManager::aftermarket)
      .field("changeProfile", &UiManager::changeProfile)
      .field("UsernameB", &UiManager::UsernameB)
      .field("Errortxt", &UiManager::Errortxt)
      .field("UserName", &UiManager::UserName)
      .field("Avatar", &UiManager::Avatar)
      .field("Avatars", &UiManager::Avatars)
      .field("Player", &UiManager::Player)
      .field("Loading", &UiManager::Loading)
      .field("LoadingG", &UiManager::LoadingG)
      .field("LoadingBar", &UiManager::LoadingBar)
      .op("KillAll", &UiManager::KillAll)
      .op("FirstStart", &UiManager::FirstStart)
      .op("StartG", &UiManager::StartG)
      .op("Btn_CarBuy", &UiManager::Btn_CarBuy)
      .op("Btn_CarCustom", &UiManager::Btn_CarCustom)
      .op("OpenTuningShop", &UiManager::OpenTuningShop)
      .op("OpenAfterMarket", &UiManager::OpenAfterMarket)
      .op("OpenScreenShot", &UiManager::OpenScreenShot)
      .op("Btn_Back", &UiManager::Btn_Back)
      .op("CloseFS", &UiManager::CloseFS)
      .op("StartAd", &UiManager::StartAd)
      .op("RemoveStartPanel", &UiManager::RemoveStartPanel)
      .op("Loadin", &UiManager::Loadin)
      .op("LoadScene", &UiManager::LoadScene)
      .op("SetTrafficNum", &UiManager::SetTrafficNum)
      .op("ExitGame", &UiManager::ExitGame)
      .op("setNameAvt", &UiManager::setNameAvt)
      .op("ChangeAvatar", &UiManager::ChangeAvatar);

  // "FindCar", "Loadin" and "LockOff" are also passed to Invoke by selectplayer, so rename them in
  // both places. KillBtns and KillAll are separate entries with the same effect, since the first
  // just calls the second.
  r.add<selectplayer>("selectplayer")
      .field("CarsName", &selectplayer::CarsName)
      .field("carnumber", &selectplayer::carnumber)
      .field("LoadedCar", &selectplayer::LoadedCar)
      .field("SpawnedCar", &selectplayer::SpawnedCar)
      .field("SpawnPoint", &selectplayer::SpawnPoint)
      .field("Btn_Buy", &selectplayer::Btn_Buy)
      .field("Btn_Select", &selectplayer::Btn_Select)
      .field("Selected", &selectplayer::Selected)
      .field("LockLeft", &selectplayer::LockLeft)
      .field("LockRight", &selectplayer::LockRight)
      .field("CarLogo", &selectplayer::CarLogo)
      .field("CarName", &selectplayer::CarName)
      .field("CarNameDyno", &selectplayer::CarNameDyno)
      .field("CarPricetxt", &selectplayer::CarPricetxt)
      .field("PriceType", &selectplayer::PriceType)
      .field("GemPic", &selectplayer::GemPic)
      .field("Dolar", &selectplayer::Dolar)
      .field("TuningS", &selectplayer::TuningS)
      .field("tcoin", &selectplayer::tcoin)
      .field("Player", &selectplayer::Player)
      .op("nextcar", &selectplayer::nextcar)
      .op("prevcar", &selectplayer::prevcar)
      .op("Buy", &selectplayer::Buy)
      .op("ItemSelected", &selectplayer::ItemSelected)
      .op("Buy_Btn", &selectplayer::Buy_Btn)
      .op("CheckCar", &selectplayer::CheckCar)
      .op("BackToSelected", &selectplayer::BackToSelected)
      .op("Load", &selectplayer::Load)
      .op("LoadCar", &selectplayer::LoadCar)
      .op("FindCar", &selectplayer::FindCar)
      .op("Loadin", &selectplayer::Loadin)
      .op("ShowPrice", &selectplayer::ShowPrice)
      .op("SetCarName", &selectplayer::SetCarName)
      .op("Lock", &selectplayer::Lock)
      .op("UnLocked", &selectplayer::UnLocked)
      .op("KillAll", &selectplayer::KillAll)
      .op("KillBtns", &selectplayer::KillBtns)
      .op("LockOn", &selectplayer::LockOn)
      .op("LockOff", &selectplayer::LockOff)
      .op("PlayClickSound", &selectplayer::PlayClickSound);

  // Setting lists its members in its own source file, so a new option is added there and not here.
  registerSetting(r);

  // The angle is a field as well as the speed, so a value set through the registry is where the
  // next update continues: 90 at 10 degrees per second and a 0.5 s frame gives 95.
  r.add<Turntable>("Turntable").field("degreesPerSecond", &Turntable::degreesPerSecond).field("angle", &Turntable::angle);

}

}  // namespace kb
