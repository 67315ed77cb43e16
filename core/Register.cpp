/*
 * Binds the core components to the registry: each class gets a text name, and its fields,
 * properties and operations are tied to strings through member pointers. The compiler checks the
 * pointers but not the strings, so renaming a C++ member leaves its registered name as it was.
 * Profile and level components are added by their own register functions, called last with the
 * same registry.
 */
#include "core/Register.h"

#include "core/ChangeProfile.h"
#include "core/FirstScene.h"
#include "core/LevelXp.h"
#include "core/Load.h"
#include "core/SaveFolderNotice.h"
#include "core/TCoin.h"
#include "core/TextPrice.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerCore(Registry& r) {
  r.add<SaveFolderNotice>("SaveFolderNotice").field("Panel", &SaveFolderNotice::Panel);
  // Money and Gem go through their getters and setters, while _money and _gem bind the raw fields:
  // a write by field name does not run the setter.
  r.add<TCoin>("TCoin")
      .field("TxtCoin", &TCoin::TxtCoin)
      .field("TxtGem", &TCoin::TxtGem)
      .field("_money", &TCoin::_money)
      .field("_gem", &TCoin::_gem)
      .property("Money", &TCoin::getMoney, &TCoin::setMoney)
      .property("Gem", &TCoin::getGem, &TCoin::setGem)
      .op("RefreshMoney", &TCoin::RefreshMoney)
      .op("RefreshData", &TCoin::RefreshData);
  r.add<TextPrice>("TextPrice")
      .field("Price", &TextPrice::Price)
      .field("PriceType", &TextPrice::PriceType)
      .field("GemPic", &TextPrice::GemPic)
      .field("Dolar", &TextPrice::Dolar)
      .field("Shop", &TextPrice::Shop)
      .field("PriceBox", &TextPrice::PriceBox)
      .field("Player", &TextPrice::Player)
      .op("ShowPrice", &TextPrice::ShowPrice)
      .op("ShowPriceBox", &TextPrice::ShowPriceBox)
      .op("PlaySound", &TextPrice::PlaySound)
      .op("OpenShop", &TextPrice::OpenShop);
  r.add<Load>("Load")
      .field("Loading", &Load::Loading)
      .field("LoadingG", &Load::LoadingG)
      .field("LoadingBar", &Load::LoadingBar)
      .op("LoadScene", &Load::LoadScene)
      .op("LoadSce", &Load::LoadSce);
  r.add<FirstScene>("FirstScene");
  r.add<GManager>("GManager").field("_stickerNames", &GManager::_stickerNames).field("_lightMat", &GManager::_lightMat);
  registerChangeProfile(r);
  registerLevelXp(r);
}

}  // namespace kb
