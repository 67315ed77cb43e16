/*
 * Sells tuning levels and kits for the displayed car and refreshes the labels, dialog and power
 * bars that show them. The button methods funnel into buyLevel or buyKit, which charge the wallet,
 * change the car and report the result. Two sources are in play: shownCar gives the record with
 * prices, levels and the smoke and pneumatics flags, while activePlayerVehicle gives the vehicle
 * whose figures are changed and read back. Later refreshes are scheduled by method name through
 * Invoke, so those names must match the strings.
 */
#include "tuning/Tuning.h"

#include <string>

#include "platform/runtime/Engine.h"
#include "platform/text/PersianText.h"
#include "tuning/ItemProperty.h"
#include "tuning/VehicleSetup.h"

namespace kb {

namespace {
constexpr Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

constexpr const char* kCapHeader = "ارتقا ممکن نیست";
constexpr const char* kEngineAtBest = "موتور در بهترین سطح خود است";
constexpr const char* kBrakeAtBest = "ترمز در بهترین سطح خود است";
constexpr const char* kSuccessHeader = "ارتقا موفقیت امیز بود";

// "3/6" in Persian digits
std::string levelOf(int32_t level, int32_t cap) {
  // Each of these digits is two UTF-8 bytes, 0xDB and then 0xB0 plus the digit, so 3 becomes DB
  // B3. The arithmetic holds for 0 to 9 only, so n must not be negative.
  auto digits = [](int32_t n) {
    std::string out;
    for (char c : std::to_string(n)) out += std::string("\xDB") + static_cast<char>(0xB0 + (c - '0'));  // U+06F0..U+06F9
    return out;
  };
  return digits(level) + "/" + digits(cap);
}

// Shapes the text here and sets the flag that marks it as done, so the two assignments belong
// together.
void setShaped(ui::Text* t, const char* logical) {
  if (!t) return;
  t->text = text::shape(logical);
  t->alreadyShaped = true;
}
}  // namespace

// Null when there is no roster, no car on the turntable or no record on that car; callers treat
// these alike.
ItemProperty* Tuning::shownCar() const {
  GameObject* car = CarP ? CarP->spawnedCar() : nullptr;
  return car ? car->GetComponent<ItemProperty>() : nullptr;
}

void Tuning::showDialog(Color background, const char* header, const char* body) {
  show(Sucsess, true);
  if (Background) Background->color = background;
  setShaped(HeaderDialog, header);
  setShaped(SucsessDialog, body);
}

// [SECTION] levels

void Tuning::buyLevel(Upgrade u) {
  ItemProperty* item = shownCar();
  if (!item || !PriceTXT) return;  // nothing on display: nothing to tune
  const int32_t price = item->TuningPrice;
  // Points into the record itself, so raising the counter below changes the field that SaveTuning
  // then writes.
  int32_t* counter = u == Upgrade::Engine ? &item->EngineLevel : u == Upgrade::Brake ? &item->BrakeLevel : &item->SpeedLevel;
  const int32_t cap = u == Upgrade::Engine ? EngineCap : u == Upgrade::Brake ? BrakeCap : SpeedCap;
  // a player short of coins is sent to the shop even when the level is at its best
  if (!wallet::covers(PriceTXT->balance(Currency::Coins), price)) {
    show(Shop, true);
    if (Player) Player->PlayOneShot(FaildSound);
  } else if (*counter >= cap) {
    showDialog(kYellow, kCapHeader, u == Upgrade::Brake ? kBrakeAtBest : kEngineAtBest);
    CheckEnginTuning();
  } else if (PriceTXT->trySpend(Currency::Coins, price)) {
    // The new figure is the current one plus a fixed step, so levels accumulate on the vehicle: a
    // brake torque of 2000 becomes 2330, then 2660.
    VehicleController* v = activePlayerVehicle(engine());
    if (VehicleSetup::CheckVehicle(v)) {
      const auto& f = v->model()->figures();
      switch (u) {
        case Upgrade::Engine: VehicleSetup::SetMaximumTorque(v, f.maxEngineTorque + kTorquePerLevel); break;
        case Upgrade::Brake: VehicleSetup::SetMaximumBrake(v, f.brakeTorque + kBrakePerLevel); break;
        case Upgrade::Speed: VehicleSetup::SetMaximumSpeed(v, f.maxSpeed + kSpeedPerLevel); break;
      }
    }
    *counter += 1;
    // Must follow the increment, because SaveTuning stores the record's fields as they stand.
    item->SaveTuning();
    ShowCarPower();
    SaveTunings();
    if (Player) Player->PlayOneShot(Wrench);
    // the purchase answers: the level it reached
    showDialog(kGreen, kSuccessHeader, "");
    // Replaces the empty body with the level reached, for example 3 of 6. The digits are assigned
    // directly, with alreadyShaped still set by showDialog.
    if (SucsessDialog) SucsessDialog->text = levelOf(*counter, cap);
  }
  if (coin) coin->RefreshData();
  // Bars and saved stats are refreshed again a second later, after refusals as well as purchases.
  Invoke("ShowCarPower", 1.0f);
  Invoke("SaveTunings", 1.0f);
}

void Tuning::TuningEngine() { buyLevel(Upgrade::Engine); }
void Tuning::TuningBrake() { buyLevel(Upgrade::Brake); }
void Tuning::TuningSpeed() { buyLevel(Upgrade::Speed); }

void Tuning::SaveTunings() { VehicleSetup::SaveStats(activePlayerVehicle(engine())); }

// Shows either the price or the fully-tuned marker for each upgrade. The comparison is at or above
// the cap, so a stored level of 8 against a cap of 7 also counts as fully tuned.
void Tuning::CheckEnginTuning() {
  ItemProperty* item = shownCar();
  if (!item) return;
  auto pairOf = [](ui::Text* price, GameObject* marker, bool atCap) {
    if (price) price->gameObject().SetActive(!atCap);
    show(marker, atCap);
  };
  pairOf(BrakePriceTxt, BrakeTuned, item->BrakeLevel >= BrakeCap);
  pairOf(SpeedPriceTxt, SpeedTuned, item->SpeedLevel >= SpeedCap);
  pairOf(EnginePriceTxt, EngineTuned, item->EngineLevel >= EngineCap);
}

void Tuning::TuningPrice() {
  ItemProperty* item = shownCar();
  if (!item) return;
  const std::string p = std::to_string(item->TuningPrice);
  for (ui::Text* t : {EnginePriceTxt, BrakePriceTxt, SpeedPriceTxt})
    if (t) t->text = p;
}

// [SECTION] kits

void Tuning::buyKit(Kit k) {
  static constexpr const char* bodies[] = {
      "نصب توربو با موفقیت انجام شد !", "نصب نیترو با موفقیت انجام شد !", "نصب بک فایر با موفقیت انجام شد !",
      "نصب پنوماتیک با موفقیت انجام شد !", "نصب دودزا با موفقیت انجام شد !"};
  // The texts, prices and price objects are all indexed by the Kit value, so a new kit needs an
  // entry at the same position in each array.
  const int32_t prices[] = {TurboPrice, NosPrice, FlamePrice, PenuPrice, SmokePrice};
  GameObject* priceObjects[] = {TurboTexPrice, NosTexPrice, ExhaustTexPrice, PenuTexPrice, SmokeTexPrice};
  const int i = static_cast<int>(k);
  const int32_t price = prices[i];
  if (!PriceTXT) return;
  if (!PriceTXT->trySpend(Currency::Coins, price)) {
    show(Shop, true);
  } else {
    VehicleController* v = activePlayerVehicle(engine());
    ItemProperty* item = shownCar();
    // Turbo, nitrous and flame are saved through the active vehicle; pneumatics and smoke belong
    // to the displayed car's record, where code 1 means pneumatics and 2 smoke.
    switch (k) {
      case Kit::Turbo: VehicleSetup::SaveTurbo(v); break;
      case Kit::Nos: VehicleSetup::SaveNos(v); break;
      case Kit::Flame: VehicleSetup::SaveFlame(v); break;
      case Kit::Penu: if (item) item->SMokePenu(1); break;
      case Kit::Smoke: if (item) item->SMokePenu(2); break;
    }
    // The price object is the kit's buy button. It stops taking presses at once, so an installed
    // kit cannot be paid for again in the moment before the labels flip (check, below).
    if (GameObject* o = priceObjects[i])
      if (auto* b = o->GetComponent<ui::Button>()) b->interactable = false;
    showDialog(kGreen, kSuccessHeader, bodies[i]);
    if (Player) Player->PlayOneShot(BuySound);
  }
  if (coin) coin->RefreshData();
  // Runs after a refusal too; the labels then settle from the car's actual state, not from the
  // outcome of the press.
  check();
}

void Tuning::SetTurboCharger() { buyKit(Kit::Turbo); }
void Tuning::SetNOSByToggle() { buyKit(Kit::Nos); }
void Tuning::SetExhaustFlameByToggle() { buyKit(Kit::Flame); }
void Tuning::SetPenumatic() { buyKit(Kit::Penu); }
void Tuning::SetSmoke() { buyKit(Kit::Smoke); }

// Spreads the label updates over 0.9 s. The price labels are filled at once and again at the end.
void Tuning::check() {
  Invoke("checkN", 0.3f);
  Invoke("checkE", 0.5f);
  Invoke("checkT", 0.7f);
  Invoke("checkS", 0.8f);
  Invoke("checkP", 0.9f);
  Invoke("TuningPrice", 0.9f);
  TuningPrice();
}

// Exactly one of the two objects is left showing. The button is re-enabled for a kit that is not
// installed because buyKit disables it after a sale, and the next car displayed may still need to
// buy that kit.
void Tuning::pair(GameObject* installedLabel, GameObject* priceObject, bool installed) {
  show(installedLabel, installed);
  show(priceObject, !installed);
  if (priceObject && !installed)
    if (auto* b = priceObject->GetComponent<ui::Button>()) b->interactable = true;
}

// Without an active vehicle and model the pair keeps its last state; the flame and turbo checks do
// the same.
void Tuning::checkN() {
  VehicleController* v = activePlayerVehicle(engine());
  if (v && v->model()) pair(NosTex, NosTexPrice, v->model()->figures().nos);
}
void Tuning::checkE() {
  VehicleController* v = activePlayerVehicle(engine());
  if (v && v->model()) pair(ExhaustTex, ExhaustTexPrice, v->model()->figures().exhaustFlame);
}
void Tuning::checkT() {
  VehicleController* v = activePlayerVehicle(engine());
  if (v && v->model()) pair(TurboTex, TurboTexPrice, v->model()->figures().turbo);
}
// Smoke and pneumatics are read from the displayed record, so these two checks work even when no
// vehicle is active.
void Tuning::checkS() {
  if (ItemProperty* item = shownCar()) pair(SmokeTex, SmokeTexPrice, item->Smoke);
}
void Tuning::checkP() {
  if (ItemProperty* item = shownCar()) pair(PenuTex, PenuTexPrice, item->Penumatic);
}

// [SECTION] power bars

void Tuning::ShowCarPower() {
  VehicleController* v = activePlayerVehicle(engine());
  if (!v || !v->model()) return;  // no car: the bars stay as they are
  const auto& f = v->model()->figures();
  if (EnginePower) EnginePower->setValue(f.maxEngineRPM);
  if (MaxSpeed) MaxSpeed->setValue(f.maxSpeed);
  if (Braak) Braak->setValue(f.brakeTorque);
  // Reached only when the active vehicle has a model, so the level texts also stay unchanged
  // without one.
  showLevels();
}

void Tuning::showLevels() {
  const ItemProperty* item = shownCar();
  if (!item) return;
  if (EngineLevelTxt) EngineLevelTxt->text = levelOf(item->EngineLevel, EngineCap);
  if (BrakeLevelTxt) BrakeLevelTxt->text = levelOf(item->BrakeLevel, BrakeCap);
  if (SpeedLevelTxt) SpeedLevelTxt->text = levelOf(item->SpeedLevel, SpeedCap);
}

}  // namespace kb
