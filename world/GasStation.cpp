/*
 * Sells fuel in two stages: the station's panel sets the amount and takes payment, then the refuel
 * zone is switched on and pours during physics steps. SetLtr hands the zone its target level in
 * Gas. The zone calls refuelled when it reaches that level; leaving the station earlier calls
 * endRefuel, which refunds what was not poured. Both close the purchase and save the fuel. The
 * advertisement path uses the same zone but records no payment.
 */
#include "world/GasStation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Hooks.h"
#include "core/TCoin.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "tuning/VehicleSetup.h"

namespace kb {
namespace {

// A missing car or model counts as 0 litres, which leaves the panel with no room to sell.
float levelOf(VehicleController* v) { return v && v->model() ? v->model()->fuelLevel() : 0.0f; }
float capacityOf(VehicleController* v) { return v && v->model() ? v->model()->fuelCapacity() : 0.0f; }
}  // namespace

VehicleController* playerVehicleOf(Collider& other) {
  // The collider may belong to a part of the car, so the vehicle is looked up through its parents.
  auto* v = other.gameObject().GetComponentInParent<VehicleController>();
  if (!v || !v->isActivePlayer()) return nullptr;
  return v;
}

// [SECTION] RefuelZone
void RefuelZone::onEnable() { poured_ = 0; }

void RefuelZone::onTriggerStay(Collider& other) {
  // Drops a destroyed car before the pointer is used below.
  if (targetVehicle && targetToken_.expired()) targetVehicle = nullptr;
  // only the player's car is served; another car waits until the remembered one has left
  if (!targetVehicle) {
    targetVehicle = playerVehicleOf(other);
    if (targetVehicle) targetToken_ = targetVehicle->lifeToken();
  }
  if (!targetVehicle || !targetVehicle->model()) return;
  vehicle::VehicleModel& m = *targetVehicle->model();
  const float target = std::min(Gas, m.fuelCapacity());
  if (m.fuelLevel() >= target) return;
  // The last step is cut to what is missing: if a full step is 0.1 litres and 0.04 are needed,
  // 0.04 is added, so the level does not pass the target.
  const float add = std::min(refillSpeed * engine().time().fixedDeltaTime, target - m.fuelLevel());
  m.setFuelLevel(m.fuelLevel() + add);
  poured_ += add;
  if (m.fuelLevel() >= target && station) station->refuelled();
}

void RefuelZone::onTriggerExit(Collider& other) {
  // Another car leaving does not release the one being served.
  if (targetVehicle && !targetToken_.expired() && other.gameObject().GetComponentInParent<VehicleController>() == targetVehicle)
    targetVehicle = nullptr;
}

// [SECTION] GasStation
void GasStation::start() {
  Request();
  if (!PriceTXT) PriceTXT = gameObject().scene().findObjectOfType<TCoin>();
  if (fuelStation) fuelStation->station = this;
}

void GasStation::onTriggerEnter(Collider& other) {
  if (other.tag() != "Player") return;
  show(StartGas, true);
  Request();
}

void GasStation::onTriggerExit(Collider& other) {
  if (other.tag() != "Player") return;
  show(AskPnl, false);
  show(StartGas, false);
  endRefuel();
  if (fuelStation) show(&fuelStation->gameObject(), false);
}

void GasStation::StartGasBtn() {
  VehicleController* v = activePlayerVehicle(engine());
  // a fresh panel every time: nothing is kept from an earlier opening
  Liter = 0;
  Price = 0;
  if (GasSlider) {
    // The slider covers the free room in the tank: 45 of 60 litres gives a range of 0 to 15.
    GasSlider->setMaxValue(std::max(0.0f, capacityOf(v) - levelOf(v)));
    GasSlider->setValueWithoutNotify(0);
  }
  SetLtr();
  show(NotEnoughCash, false);
  if (v && v->model()) v->model()->switchEngine();
  show(AskPnl, true);
}

void GasStation::SetLtr() {
  VehicleController* v = activePlayerVehicle(engine());
  const float room = std::max(0.0f, capacityOf(v) - levelOf(v));
  // Limited to the room again, since the level can differ from when the slider's range was set.
  Liter = std::min(GasSlider ? GasSlider->value() : 0.0f, room);
  if (fuelStation) fuelStation->Gas = std::min(levelOf(v) + Liter, capacityOf(v));
  // Liter keeps its fraction while the price and the label are rounded down, so 12.7 litres shows
  // as 12 but is priced as 12.7.
  Price = static_cast<int32_t>(std::floor(Liter * static_cast<float>(kCoinsPerLitre)));
  if (PriceTxt) PriceTxt->text = std::to_string(Price);
  if (LiterTxt) LiterTxt->text = std::to_string(static_cast<int>(std::floor(Liter)));
}

void GasStation::BuyGas() {
  if (!PriceTXT) return;
  // the level may have changed since the slider moved (the engine burns while the panel is open)
  SetLtr();
  // Nothing has been recorded yet, so a refused payment leaves the panel open for a smaller
  // amount.
  if (!PriceTXT->trySpend(Currency::Coins, Price)) {
    show(NotEnoughCash, true);
    return;
  }
  // A second purchase during pouring keeps the poured count, because the paid litres add up across
  // both.
  if (!refuelling_ && fuelStation) fuelStation->resetPoured();
  paidCoins_ += Price;
  paidLitres_ += Liter;
  refuelling_ = true;
  show(AskPnl, false);
  if (fuelStation) {
    show(&fuelStation->gameObject(), true);
  }
  Refresh();
}

void GasStation::Refresh() {
  if (PriceTXT) PriceTXT->RefreshData();
}

void GasStation::refuelled() {
  // The zone can report again after the purchase is closed; such a report changes nothing.
  if (!refuelling_) return;
  refuelling_ = false;
  paidCoins_ = 0;
  paidLitres_ = 0;
  VehicleSetup::SaveFuel(activePlayerVehicle(engine()));
}

void GasStation::endRefuel() {
  if (!refuelling_) return;
  refuelling_ = false;
  const float poured = fuelStation ? fuelStation->poured() : 0.0f;
  const float left = std::max(0.0f, paidLitres_ - poured);
  // Of 10 litres paid with 4 poured, 6 are refunded. The cap matters after several purchases: two
  // worth 2.5 coins each cost 2 + 2, while their litres together would give back 5.
  const int32_t refund = std::min(paidCoins_, static_cast<int32_t>(std::floor(left * static_cast<float>(kCoinsPerLitre))));
  if (refund > 0 && PriceTXT) PriceTXT->earn(Currency::Coins, refund);
  paidCoins_ = 0;
  paidLitres_ = 0;
  VehicleSetup::SaveFuel(activePlayerVehicle(engine()));
}

// [SECTION] paying with an advertisement
namespace {
RewardedOffer* rewardedOffer(const Scene& s) { return s.findObjectOfType<RewardedOffer>(true); }
}  // namespace

void GasStation::Request() {
  if (RewardedOffer* r = rewardedOffer(gameObject().scene())) r->requestOffer();
}

void GasStation::AdGas() {
  Request();
  show(LoadingPanel, true);
  show(AskPnl, false);
  // Pressing again restarts both timers, so an earlier press cannot hide the loading panel too
  // soon.
  CancelInvoke("Show");
  CancelInvoke("LF");
  Invoke("Show", 3);
  Invoke("LF", 4);
}

void GasStation::Show() {
  if (RewardedOffer* r = rewardedOffer(gameObject().scene())) r->offerFuel(*this);
}

void GasStation::LF() { show(LoadingPanel, false); }

void GasStation::AdGasSu() {
  show(AskPnl, false);
  if (!fuelStation) return;
  // nothing was paid in coins, so nothing is refunded; the fuel is saved once poured
  if (!refuelling_) fuelStation->resetPoured();
  refuelling_ = true;
  show(&fuelStation->gameObject(), true);
}

}  // namespace kb
