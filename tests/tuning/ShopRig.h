/*
 * Builds a small shop scene in memory and gives tests a fixture to open it, pass time and read its
 * state. The scene builder creates the objects and wires them by pointer: the tuning shop, the
 * aftermarket shop and the price component share one insufficient-funds panel, and the two shops
 * also share one wallet and one sound source. A test first stores ownership and selection, then
 * loads the scene and lets frames run, because the car and its bars need time to settle. After
 * that it calls shop methods directly and checks coins, figures, saved keys and visible objects.
 */
#pragma once
// A small shop scene for the tuning tests: the roster with its car on a floor, the wallet, the
// tuning and aftermarket shops with their bars, buttons, dialog and insufficient-funds panel, one
// sound source. It stands in for the garage under the garage's build index (the car record and
// the shops behave as in the garage there), without the garage's menus and layout.
#include <string>

#include "content/Cars.h"
#include "core/TCoin.h"
#include "core/TextPrice.h"
#include "garage/selectplayer.h"
#include "platform/audio/Generated.h"
#include "platform/simulation/Colliders.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/simulation/VehicleController.h"
#include "platform/sound/AudioSource.h"
#include "platform/store/Prefs.h"
#include "scenes/CarTemplates.h"
#include "tests/core/GameFixture.h"
#include "tuning/AfterMarket.h"
#include "tuning/ItemProperty.h"
#include "tuning/Tuning.h"

namespace kb::testing {

// Runs on each load of the scene, so a second load starts with new objects and only stored
// preferences carry over. Pointers are wired by hand as each component is created, so an object
// must exist before another component can refer to it.
inline void buildShopRig(Scene& s) {
  const content::CarTable& table = content::builtinCars();
  ensureCarTemplates(s.engine().resources(), table);
  GameObject& ground = s.create("Ground");
  ground.tag = "Road";
  auto* floorBox = ground.AddComponent<BoxCollider>();
  // A centre at -0.5 with a height of 1 puts the top face of the floor at y = 0.
  floorBox->center = {0, -0.5f, 0};
  floorBox->size = {40, 1, 40};
  GameObject& spawnPoint = s.create("SpawnPoint");

  auto* sound = s.create("Sound").AddComponent<AudioSource>();
  GameObject& shop = s.create("Shop");
  // The panel starts hidden, so a test that later finds "Shop" visible knows that a refused
  // payment opened it.
  shop.SetActive(false);

  GameObject& walletObj = s.create("Wallet");
  walletObj.tag = "PriceShow";
  auto* wallet = walletObj.AddComponent<TCoin>();
  auto* price = walletObj.AddComponent<TextPrice>();
  price->Shop = &shop;
  price->Player = sound;
  price->BuySound = audio::makeCoin();
  price->FailSound = audio::makeFail();

  GameObject& rosterObj = s.create("Roster");
  rosterObj.tag = "SelectPlayer";
  auto* roster = rosterObj.AddComponent<selectplayer>();
  roster->CarsName = table.roster();
  roster->SpawnPoint = &spawnPoint;
  roster->tcoin = wallet;
  roster->Player = sound;
  roster->ClickSound = audio::makeClick();

  // Creates an object under a parent and sets its own active flag. A child made active still
  // counts as hidden in the hierarchy while its parent is inactive, which the result dialog below
  // relies on.
  auto child = [&](GameObject& parent, const std::string& name, bool active = true) -> GameObject& {
    GameObject& o = s.create(name, &parent);
    o.SetActive(active);
    return o;
  };
  GameObject& tuningObj = s.create("TuningShop");
  auto* tuning = tuningObj.AddComponent<Tuning>();
  roster->TuningS = tuning;
  tuning->CarP = roster;
  // One wallet component fills both roles, so the coins that are spent and the component behind
  // PriceTXT cannot drift apart.
  tuning->coin = tuning->PriceTXT = wallet;
  tuning->Shop = &shop;
  tuning->Player = sound;
  tuning->BuySound = audio::makeCoin();
  tuning->Wrench = audio::makeClick();
  tuning->FaildSound = audio::makeFail();
  // Prices and caps are copied from the car table into public fields. Tests therefore compute coin
  // amounts from these fields, and may overwrite one, such as EngineCap, for a single scene
  // without touching the table.
  tuning->TurboPrice = table.shop.turbo;
  tuning->NosPrice = table.shop.nos;
  tuning->FlamePrice = table.shop.flame;
  tuning->PenuPrice = table.shop.penumatic;
  tuning->SmokePrice = table.shop.smoke;
  tuning->EngineCap = table.shop.engineCap;
  tuning->BrakeCap = table.shop.brakeCap;
  tuning->SpeedCap = table.shop.speedCap;
  auto bar = [&](const std::string& name) {
    auto* b = child(tuningObj, name).AddComponent<ui::Slider>();
    // The range is far wider than the steps the tests measure, such as 5 on the speed bar or 330
    // on the brake bar.
    b->setMaxValue(100000);
    return b;
  };
  tuning->EnginePower = bar("EngineBar");
  tuning->Braak = bar("BrakeBar");
  tuning->MaxSpeed = bar("SpeedBar");
  tuning->EnginePriceTxt = child(tuningObj, "EnginePriceTxt").AddComponent<ui::Text>();
  tuning->BrakePriceTxt = child(tuningObj, "BrakePriceTxt").AddComponent<ui::Text>();
  tuning->SpeedPriceTxt = child(tuningObj, "SpeedPriceTxt").AddComponent<ui::Text>();
  tuning->EngineLevelTxt = child(tuningObj, "EngineLevel").AddComponent<ui::Text>();
  tuning->BrakeLevelTxt = child(tuningObj, "BrakeLevel").AddComponent<ui::Text>();
  tuning->SpeedLevelTxt = child(tuningObj, "SpeedLevel").AddComponent<ui::Text>();
  // The fully-tuned markers start hidden; a test expects one to become active only when its own
  // part has reached its cap.
  tuning->EngineTuned = &child(tuningObj, "EngineTuned", false);
  tuning->BrakeTuned = &child(tuningObj, "BrakeTuned", false);
  tuning->SpeedTuned = &child(tuningObj, "SpeedTuned", false);
  // Each row holds the addresses of two pointer fields in the shop, so the loop below can create
  // the objects and store them in the right fields. The op text is the name under which the button
  // finds its action, so it must match a name that the shop registers.
  const struct {
    const char* name;
    const char* op;
    GameObject** tex;
    GameObject** texPrice;
  } kits[] = {{"Turbo", "SetTurboCharger", &tuning->TurboTex, &tuning->TurboTexPrice},
              {"Nos", "SetNOSByToggle", &tuning->NosTex, &tuning->NosTexPrice},
              {"Exhaust", "SetExhaustFlameByToggle", &tuning->ExhaustTex, &tuning->ExhaustTexPrice},
              {"Penu", "SetPenumatic", &tuning->PenuTex, &tuning->PenuTexPrice},
              {"Smoke", "SetSmoke", &tuning->SmokeTex, &tuning->SmokeTexPrice}};
  // For "Turbo" this makes an active "TurboTexPrice", which is both price label and buy button,
  // and a hidden "TurboTex". The kit tests check that the two swap places after a purchase.
  for (const auto& k : kits) {
    GameObject& buy = child(tuningObj, std::string(k.name) + "TexPrice");
    buy.AddComponent<ui::Button>()->onClick.bind(*tuning, k.op);
    *k.texPrice = &buy;
    *k.tex = &child(tuningObj, std::string(k.name) + "Tex", false);
  }
  GameObject& dialog = s.create("Sucsess");
  tuning->Sucsess = &dialog;
  tuning->Background = dialog.AddComponent<ui::Image>();
  tuning->HeaderDialog = child(dialog, "HeaderDialog").AddComponent<ui::Text>();
  tuning->SucsessDialog = child(dialog, "SucsessDialog").AddComponent<ui::Text>();
  // Only the dialog itself is switched off, after its texts were added as active children.
  // Activating this one object is then enough to show the whole dialog.
  dialog.SetActive(false);

  GameObject& afterObj = s.create("AfterMarket");
  auto* after = afterObj.AddComponent<AfterMarket>();
  after->Shop = &shop;
  after->coin = after->PriceTXT = wallet;
  after->tuning = tuning;
  after->Player = sound;
  after->Wrench = audio::makeClick();
  after->FaildSound = audio::makeFail();
  using P = content::AftermarketPart;
  // Each row ties a part to its price field and to the button list it fills, again by address, so
  // one loop serves all the parts.
  const struct {
    P part;
    int32_t* price;
    std::vector<GameObject*>* row;
  } rows[] = {{P::Headers, &after->HeadersPrice, &after->headersBtn},   {P::Block, &after->BlockPrice, &after->blockBtn},
              {P::KitMakesh, &after->KitMakeshPrice, &after->kitMakeshBtn}, {P::PortC, &after->PortCPrice, &after->portcylinder},
              {P::ExhaustSystem, &after->ExhaustPrice, &after->exhaust},  {P::Poli, &after->PoliPrice, &after->poli}};
  for (const auto& r : rows) {
    // A part without an entry in the table gives null here and falls back to a price of 500 and a
    // row of five buttons.
    const content::ShopPrices::Part* data = table.shop.part(content::aftermarketName(r.part));
    *r.price = data ? data->unitPrice : 500;
    for (int lvl = 0; lvl < (data ? data->rowLength : 5); ++lvl) {
      GameObject& b = child(afterObj, std::string(content::aftermarketName(r.part)) + "Btn" + std::to_string(lvl));
      b.AddComponent<ui::Image>()->color = Color{1, 0, 0, 1};
      b.AddComponent<ui::Button>();
      // Buttons are added in rising level order, so the position in the list equals the number at
      // the end of the button's name.
      r.row->push_back(&b);
    }
  }
}

// Base for the shop tests. The accessors look up their objects on each call and dereference them
// unchecked, so a shop must be open first. References taken before another openShop() belong to
// the earlier scene and must not be kept.
class ShopFixture : public GameFixture {
 protected:
  ShopFixture() { checkKeys = true; }
  static constexpr int kGarage = 1;  // the car record and the shops do their garage work under this index

  // Loads the shop scene and lets its car stand and restore its state (3 s covers the record's
  // 2 s part bonus and the 1 s bar refresh after it).
  void openShop(float settle = 3.0f) {
    // Removed before it is added, so that a second openShop() in the same test does not add the
    // physics system on top of the earlier registration.
    engine().removeSystem(&PhysicsSystem::of(engine()));
    engine().addSystem(&PhysicsSystem::of(engine()));
    engine().registerScene(kGarage, "ShopRig", buildShopRig);
    engine().loadSceneNow(kGarage);
    run(settle);
  }
  // Owns and selects the car at a roster index (as if bought earlier) and opens the shop.
  void ownAndSelect(int index) {
    // Both keys are written before the scene loads, since the roster chooses its car while the
    // scene starts up. Ownership is stored under the car's name, the selection as a roster index.
    SecurePrefs::SetInt(content::builtinCars().atRoster(index)->carName, 1);
    SecurePrefs::SetInt("CarN", index);
    openShop();
  }
  // Converts seconds to frames at 60 per second, rounding to the nearest: 0.65 s gives 39 frames.
  // Without the added half, a product just under 39 would be cut to 38.
  void run(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  Scene& scene() { return *engine().activeScene(); }
  // Asks for the state in the hierarchy, so an active object under a hidden parent counts as not
  // visible. A path that matches nothing gives false as well.
  bool visible(const std::string& path) {
    GameObject* o = scene().find(path);
    return o && o->activeInHierarchy();
  }
  selectplayer& roster() { return *scene().findObjectOfType<selectplayer>(true); }
  Tuning& tuning() { return *scene().findObjectOfType<Tuning>(true); }
  AfterMarket& aftermarket() { return *scene().findObjectOfType<AfterMarket>(true); }
  TCoin& wallet() { return *scene().findObjectOfType<TCoin>(true); }
  AudioSource& sound() { return *scene().find("Sound")->GetComponent<AudioSource>(); }
  // Follows the roster's current car, so after nextcar() this returns the new car's properties.
  ItemProperty& car() { return *roster().SpawnedCar->GetComponent<ItemProperty>(); }
  vehicle::VehicleFigures& figures() { return activePlayerVehicle(engine())->model()->figures(); }
  // Gives an empty string while nothing has been played, so it can be called at any point once the
  // shop is open.
  std::string lastSound() {
    const auto& shots = sound().oneShots();
    return shots.empty() ? std::string() : shots.back();
  }
  void setCoins(int32_t coins) { wallet().setMoney(coins); }
};

}  // namespace kb::testing
