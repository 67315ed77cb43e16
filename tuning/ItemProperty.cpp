/*
 * Keeps a car's saved state in step with SecurePrefs and applies part of it to the active vehicle.
 * On waking it finds the scene's roster, price display and wallet; on starting it reads levels and
 * kit flags by CarName and schedules the vehicle changes by method name. Purchases write their
 * key, then update the fields or the vehicle. In the garage scene it also drives the roster's
 * buttons, price and name, and refreshes the power bars.
 */
#include "tuning/ItemProperty.h"

#include <algorithm>

#include "core/StoredKeys.h"
#include "core/TextPrice.h"
#include "platform/runtime/Engine.h"
#include "platform/store/Prefs.h"
#include "tuning/CarRoster.h"
#include "tuning/Tuning.h"
#include "tuning/VehicleSetup.h"

namespace kb {

namespace {
constexpr int kGarage = 1;

CarRoster* rosterOn(GameObject* o) { return o ? o->GetComponent<CarRoster>() : nullptr; }
}  // namespace

// The lookups must precede Check, which reaches the roster through PriceTXT. A failed lookup
// leaves the template's value in place.
void ItemProperty::awake() {
  Scene& s = gameObject().scene();
  // The car finds the roster, the price display and the wallet of whichever scene made it.
  if (auto* o = s.findWithTag("SelectPlayer")) PriceTXT = o;
  if (auto* o = s.findWithTag("PriceShow")) tcoin = o;
  if (auto* w = s.findObjectOfType<TCoin>(true)) PriceSC = w;
  if (s.buildIndex() == kGarage) Check();
}

// Fields are read at once but the vehicle is changed later: suspension after 1 s, part bonuses
// after 2 s and, in the garage, the power bars 1 s after that, at about 3 s. The methods named in
// Invoke are found by string, so renaming one means changing its string too.
void ItemProperty::start() {
  EngineLevel = keys::readInt(keys::Store::Secure, keys::engineLevel(CarName));
  BrakeLevel = keys::readInt(keys::Store::Secure, keys::brakeLevel(CarName));
  SpeedLevel = keys::readInt(keys::Store::Secure, keys::speedLevel(CarName));
  SaveAfterMarketParts();
  Invoke("LoadAfterMarketParts", 2.0f);
  // The key can only switch the flag on; a template that already has Smoke set keeps it without a
  // stored 1.
  if (SecurePrefs::GetInt(keys::smokeKit(CarName)) == 1) Smoke = true;
  if (gameObject().scene().buildIndex() == kGarage) {
    Check();
    if (auto* r = rosterOn(PriceTXT)) r->Loadin();
    ShowCoinTxt();
  }
  if (SecurePrefs::GetInt(keys::penumaticKit(CarName)) == 1) Penumatic = true;
  Poli = keys::readInt(keys::Store::Secure, keys::partLevel(content::AftermarketPart::Poli, CarName));
  Invoke("Loadin", 1.0f);
}

void ItemProperty::onDestroy() { engine().resources().unloadUnusedAssets(); }

bool ItemProperty::owned() const { return SecurePrefs::GetInt(keys::carOwned(CarName)) == 1; }

// A stored value other than 0 or 1 leaves the roster's buttons as they were; price and name are
// refreshed regardless.
void ItemProperty::Check() {
  CarRoster* r = rosterOn(PriceTXT);
  const int32_t state = SecurePrefs::GetInt(keys::carOwned(CarName));
  if (r) {
    if (state == 0) r->Lock();
    else if (state == 1) r->UnLocked();
  }
  ShowCoinTxt();
}

void ItemProperty::ShowCoinTxt() {
  if (CarRoster* r = rosterOn(PriceTXT)) {
    r->ShowPrice(OP, PayWithGem);
    r->SetCarName(CarLogo, CarName);
  }
}

// The code passed to PlaySound stays 0 if there is no wallet or the charge is refused, and becomes
// 1 for coins or 2 for gems. Ownership is written only after trySpend succeeds.
void ItemProperty::BuyItem() {
  TextPrice* price = tcoin ? tcoin->GetComponent<TextPrice>() : nullptr;
  int code = 0;
  if (PriceSC) {
    if (!PriceSC->trySpend(PayWithGem ? Currency::Gems : Currency::Coins, OP)) {
      if (price) price->OpenShop();
    } else {
      SecurePrefs::SetInt(keys::carOwned(CarName), 1);
      code = PayWithGem ? 2 : 1;
    }
  }
  if (price) price->PlaySound(code);
  // The wallet redrawn here sits on the price display object and is looked up separately from
  // PriceSC, which was charged.
  TCoin* wallet = tcoin ? tcoin->GetComponent<TCoin>() : nullptr;
  Check();
  if (wallet) wallet->RefreshData();
  Check();
  if (wallet) wallet->RefreshData();
}

void ItemProperty::SaveTuning() {
  SecurePrefs::SetInt(keys::engineLevel(CarName), EngineLevel);
  SecurePrefs::SetInt(keys::brakeLevel(CarName), BrakeLevel);
  SecurePrefs::SetInt(keys::speedLevel(CarName), SpeedLevel);
}

// Field and key are set together, so the kit counts as installed now and again after the next
// start. Other codes do nothing.
void ItemProperty::SMokePenu(int get) {
  if (get == 2) {
    Smoke = true;
    SecurePrefs::SetInt(keys::smokeKit(CarName), 1);
  } else if (get == 1) {
    SecurePrefs::SetInt(keys::penumaticKit(CarName), 1);
    Penumatic = true;
  }
}

void ItemProperty::BuyAfterMarketParts(std::string _objType, int _lvl) {
  // Only the parts the content knows have a level key; another name buys nothing.
  const auto* known = std::find(content::kAftermarketParts.begin(), content::kAftermarketParts.end(), _objType);
  if (known == content::kAftermarketParts.end()) return;
  // The position in the name table becomes the enum value, so kAftermarketParts and
  // AftermarketPart must list the parts in the same order.
  const auto part = static_cast<content::AftermarketPart>(known - content::kAftermarketParts.begin());
  SecurePrefs::SetInt(keys::partLevel(part, CarName), _lvl);
  if (VehicleController* v = activePlayerVehicle(engine()); VehicleSetup::CheckVehicle(v)) {
    const float add = static_cast<float>(keys::readInt(keys::Store::Secure, keys::partLevel(part, CarName)));
    const float before = v->model()->figures().maxSpeed;
    VehicleSetup::SetMaximumSpeed(v, before + add);
    // near the limit only part of a level gets through; only that part is the parts' to take back
    if (&v->gameObject() == &gameObject()) speedBonus_ += v->model()->figures().maxSpeed - before;
  }
  Loadin();
  // Reloads the fields from the keys, so a shop that redraws right after the purchase sees the new
  // level.
  SaveAfterMarketParts();
}

// Returns a reference so that callers can write the level through it. Poli doubles as the fallback
// after the switch, so there is a valid field to return on every path.
int32_t& ItemProperty::partLevel(content::AftermarketPart part) {
  using P = content::AftermarketPart;
  switch (part) {
    case P::Headers: return Headers;
    case P::Block: return Block;
    case P::KitMakesh: return KitMakesh;
    case P::PortC: return PortC;
    case P::ExhaustSystem: return ExhaustSystem;
    case P::Poli: break;
  }
  return Poli;
}

void ItemProperty::SaveAfterMarketParts() {
  for (std::size_t i = 0; i < content::kAftermarketParts.size(); ++i) {
    const auto part = static_cast<content::AftermarketPart>(i);
    partLevel(part) = keys::readInt(keys::Store::Secure, keys::partLevel(part, CarName));
  }
}

// Adds to the present top speed rather than setting it, so each run stacks on the last; start
// schedules it once. Stored levels 1, 2 and 3 with the rest at 0 ask for 6 km/h in total.
void ItemProperty::LoadAfterMarketParts() {
  if (VehicleController* v = activePlayerVehicle(engine()); VehicleSetup::CheckVehicle(v)) {
    // whole km/h each, so the order of the parts does not change the sum
    for (std::size_t i = 0; i < content::kAftermarketParts.size(); ++i) {
      const float add = static_cast<float>(keys::readInt(keys::Store::Secure, keys::partLevel(static_cast<content::AftermarketPart>(i), CarName)));
      // The gain is measured, not assumed: if the speed goes from 398 to 400 when 5 was asked for,
      // 2 is recorded. It is credited only when the active vehicle is this record's own car, since
      // another car may be the active one.
      const float before = v->model()->figures().maxSpeed;
      VehicleSetup::SetMaximumSpeed(v, before + add);
      if (&v->gameObject() == &gameObject()) speedBonus_ += v->model()->figures().maxSpeed - before;
    }
  }
  if (gameObject().scene().buildIndex() == kGarage) Invoke("SPower", 1.0f);
}

void ItemProperty::SPower() {
  if (auto* t = gameObject().scene().findObjectOfType<Tuning>(true)) t->ShowCarPower();
}

void ItemProperty::Loadin() { VehicleSetup::LoadSes(activePlayerVehicle(engine())); }

}  // namespace kb
