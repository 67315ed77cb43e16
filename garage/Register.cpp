#include "garage/Register.h"

#include "garage/UiManager.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerGarage() {
  Registry::global()
      .add<UiManager>("UiManager")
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
      .field("Player", &UiManager::Player)
      .field("Loading", &UiManager::Loading)
      .field("LoadingG", &UiManager::LoadingG)
      .field("LoadingBar", &UiManager::LoadingBar)
      .op("LoadScene", &UiManager::LoadScene)
      .op("ExitGame", &UiManager::ExitGame);
}

}  // namespace kb
