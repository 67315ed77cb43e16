/*
 * Makes the advertising components known to the registry by name, with the fields and operations
 * that can be reached through it. The strings are the interface: code that looks up a component,
 * field or operation by name finds it under exactly these, so a renamed member keeps working for
 * such code only while its string stays.
 */
#include "ads/Register.h"

#include "ads/EmptyTankOffer.h"
#include "ads/Interstitial.h"
#include "ads/NativeAds.h"
#include "ads/RewardedScene.h"
#include "ads/ScriptCommands.h"
#include "core/TCoin.h"
#include "platform/runtime/Registry.h"
#include "tuning/VehicleCustomizer.h"
#include "world/GasStation.h"

namespace kb {

void registerAds(Registry& r) {
  // The commands act on the house provider, not on the components below.
  registerAdCommands(r);
  // ADBtn is the one operation here that takes a value, the reward's number. Show, HideLoading,
  // HideNotice and CleanDone are also the names RewardedScene passes to Invoke, so string and call
  // must change together. washing_ is private state and has no entry.
  r.add<RewardedScene>("RewardedScene")
      .field("listener", &RewardedScene::listener)
      .field("RewardNum", &RewardedScene::RewardNum)
      .field("gasStation", &RewardedScene::gasStation)
      .field("AskGas", &RewardedScene::AskGas)
      .field("AskPenu", &RewardedScene::AskPenu)
      .field("AskRepair", &RewardedScene::AskRepair)
      .field("AskSuspension", &RewardedScene::AskSuspension)
      .field("AskEngine", &RewardedScene::AskEngine)
      .field("AskCarWash", &RewardedScene::AskCarWash)
      .field("PenuPanel", &RewardedScene::PenuPanel)
      .field("customizer", &RewardedScene::customizer)
      .field("LoadingPanel", &RewardedScene::LoadingPanel)
      .field("PanelM", &RewardedScene::PanelM)
      .field("NotEnoughCash", &RewardedScene::NotEnoughCash)
      .field("NoAdNotice", &RewardedScene::NoAdNotice)
      .field("Controlls", &RewardedScene::Controlls)
      .field("Carwash", &RewardedScene::Carwash)
      .field("Water", &RewardedScene::Water)
      .field("CarPos", &RewardedScene::CarPos)
      .field("EnterCarWash", &RewardedScene::EnterCarWash)
      .field("PriceTXT", &RewardedScene::PriceTXT)
      .field("placement", &RewardedScene::placement)
      .op("ADBtn", &RewardedScene::ADBtn)
      .op("Request", &RewardedScene::Request)
      .op("Show", &RewardedScene::Show)
      .op("Reward", &RewardedScene::Reward)
      .op("HideLoading", &RewardedScene::HideLoading)
      .op("HideNotice", &RewardedScene::HideNotice)
      .op("BuyPenu", &RewardedScene::BuyPenu)
      .op("BuyRepair", &RewardedScene::BuyRepair)
      .op("BuyGasRun", &RewardedScene::BuyGasRun)
      .op("BuyTuning", &RewardedScene::BuyTuning)
      .op("BuyCarwash", &RewardedScene::BuyCarwash)
      .op("CloseTuning", &RewardedScene::CloseTuning)
      .op("Clean", &RewardedScene::Clean)
      .op("CleanDone", &RewardedScene::CleanDone);

  // Only the two settings are registered; what the component remembers between frames, wasEmpty_
  // and seenCar_, is not.
  r.add<EmptyTankOffer>("EmptyTankOffer").field("AskGas", &EmptyTankOffer::AskGas).field("emptyBelow", &EmptyTankOffer::emptyBelow);

  r.add<InterstitialAd>("InterstitialAd")
      .field("appId", &InterstitialAd::appId)
      .field("placement", &InterstitialAd::placement)
      .field("listener", &InterstitialAd::listener)
      .op("Show", &InterstitialAd::Show);
  // Registered with InterstitialAd named as its base and with no entries of its own, because it
  // differs only in start().
  r.addDerived<InterstititalScene, InterstitialAd>("InterstititalScene");

  // RequestNative is also the name start() passes to Invoke. onLoaded() has no entry: the
  // service's callback calls it directly.
  r.add<NativeAds>("NativeAds")
      .field("AdPanel", &NativeAds::AdPanel)
      .field("HeadLineTxt", &NativeAds::HeadLineTxt)
      .field("DescriptionTxt", &NativeAds::DescriptionTxt)
      .field("CallToActionTxt", &NativeAds::CallToActionTxt)
      .field("IconTexture2D", &NativeAds::IconTexture2D)
      .field("mySprite", &NativeAds::mySprite)
      .field("myImage", &NativeAds::myImage)
      .field("native", &NativeAds::native)
      .field("placement", &NativeAds::placement)
      .op("RequestNative", &NativeAds::RequestNative)
      .op("ClickAd", &NativeAds::ClickAd);
}

}  // namespace kb
