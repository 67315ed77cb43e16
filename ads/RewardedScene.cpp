/*
 * Grants the city's offers, either for a watched advertisement or for coins or gems. On the
 * advertisement path ADBtn() stores the reward's number, timers lead to Show(), and the service's
 * closed notification comes back through OnRewardedClosed() to Reward(), which reads the stored
 * number. On the paying path each Buy method goes through charge() first and grants only when it
 * succeeds. Both paths share addFuel() and Clean().
 */
#include "ads/RewardedScene.h"

#include <algorithm>

#include "ads/Reach.h"
#include "core/TCoin.h"
#include "platform/graphics/Animation.h"
#include "platform/runtime/Scene.h"
#include "platform/services/Services.h"
#include "platform/simulation/VehicleController.h"
#include "tuning/VehicleCustomizer.h"
#include "tuning/VehicleSetup.h"
#include "world/CarWash.h"
#include "world/GasStation.h"

namespace kb {

using ads::setField;

namespace {
constexpr float kLoadingCover = 1.6f;  // seconds the cover stays up after a press
// Longer than kLoadingCover, so the cover is gone 0.4 s before the advertisement appears.
constexpr float kShowAfter = 2.0f;     // seconds from the press to the showing
constexpr float kNoticeSeconds = 2.5f;
constexpr float kTrialSeconds = 90.0f;
}  // namespace

// Looks up only what the scene has not set, and asks for the first advertisement now so that it
// can load before a button is pressed.
void RewardedScene::start() {
  if (!customizer) customizer = gameObject().scene().findObjectOfType<VehicleCustomizer>(true);
  if (!PriceTXT) PriceTXT = gameObject().scene().findObjectOfType<TCoin>(true);
  Request();
}

void RewardedScene::onDestroy() {
  // the service outlives the scene: a later view's notification must never reach this component
  if (listener) services::ads(engine()).removeListener(listener);
  listener = 0;
}

// [SECTION] advertisements
void RewardedScene::ADBtn(int n) {
  RewardNum = n;
  Request();
  show(LoadingPanel, true);
  // A second press starts both waits again: after presses at 0 and 1.5 s, Show runs at 3.5 s and
  // not also at 2 s.
  CancelInvoke("Show");
  CancelInvoke("HideLoading");
  Invoke("Show", kShowAfter);
  Invoke("HideLoading", kLoadingCover);
}

void RewardedScene::offerFuel(Component& station) {
  // Null when the component is not a GasStation; reward 0 then only closes the panel.
  gasStation = dynamic_cast<GasStation*>(&station);
  ADBtn(0);
}

void RewardedScene::Request() {
  services::AdService& service = services::ads(engine());
  if (placement.empty()) placement = services::config(engine()).adRewardedPlacement;
  service.prepareRewarded(placement);
  // Each call asks for an advertisement, but only the first adds a listener; a second one would
  // report every close twice.
  if (listener) return;
  services::AdListener l;
  std::weak_ptr<LifeToken> alive = lifeToken();
  l.onRewardedClosed = [this, alive](const std::string& p, const services::AdReward& r) {
    if (auto t = alive.lock(); t && t->alive) OnRewardedClosed(p, r);
  };
  listener = service.addListener(std::move(l));
}

void RewardedScene::Show() {
  services::AdService& service = services::ads(engine());
  if (service.isLoaded(placement)) {
    service.show(placement);
    return;
  }
  // nothing has loaded: say so rather than leave the player waiting for nothing
  show(LoadingPanel, false);
  show(NoAdNotice, true);
  CancelInvoke("HideNotice");
  Invoke("HideNotice", kNoticeSeconds);
}

void RewardedScene::HideLoading() { show(LoadingPanel, false); }
void RewardedScene::HideNotice() { show(NoAdNotice, false); }

void RewardedScene::OnRewardedClosed(const std::string& closedPlacement, const services::AdReward& reward) {
  if (closedPlacement != placement) return;  // an interstitial's view earns nothing here
  if (reward.rewarded) Reward();
}

void RewardedScene::Reward() {
  const int n = RewardNum;
  RewardNum = kNone;  // whatever is granted is granted once
  switch (n) {
    case 0:
      if (gasStation) gasStation->AdGasSu();
      show(AskGas, false);
      break;
    case 1:
      show(PenuPanel, true);
      show(AskPenu, false);
      break;
    case 2:
      if (PriceTXT) {
        PriceTXT->earn(Currency::Coins, kCoinReward);
        PriceTXT->RefreshData();
      }
      break;
    case 3:
      if (PriceTXT) {
        PriceTXT->earn(Currency::Gems, kGemReward);
        PriceTXT->RefreshData();
      }
      break;
    case 4:
      VehicleSetup::Repair(activePlayerVehicle(engine()));
      show(AskRepair, false);
      break;
    case 5:
      show(AskGas, false);
      addFuel(kEmergencyLitres);
      break;
    case 6:
      show(AskSuspension, false);
      show(AskEngine, false);
      startTrial();
      break;
    case 7:
      show(AskCarWash, false);
      Clean();
      break;
    default:
      break;
  }
}

void RewardedScene::addFuel(float litres) {
  VehicleController* v = activePlayerVehicle(engine());
  if (!v || !v->model()) return;
  vehicle::VehicleModel& m = *v->model();
  // With 35 litres in a tank of 40, adding 10 gives min(40, 45) = 40.
  m.setFuelLevel(std::min(m.fuelCapacity(), m.fuelLevel() + litres));
}

void RewardedScene::startTrial() {
  // a second trial while one runs starts the running one again: one countdown, one ending
  GameObject* parent = PanelM ? PanelM : &gameObject();
  // An ended countdown may still be listed while it is being destroyed, so destroyed ones are
  // passed over.
  for (GameObject* c : parent->children())
    if (!c->destroyed() && c->name == "TimerTest(Clone)") {
      setField(c->componentByTypeName("TestTimer"), "timeValue", Value(kTrialSeconds));
      return;
    }
  engine().resources().instantiate(gameObject().scene(), "TimerTest", parent);
}

// [SECTION] pay instead
bool RewardedScene::charge(bool gems, int32_t price) {
  // Without a wallet nothing can be bought. The Buy methods rely on this: once charge() returns
  // true, PriceTXT is set and they use it unchecked.
  if (!PriceTXT) return false;
  if (!PriceTXT->trySpend(gems ? Currency::Gems : Currency::Coins, price)) {
    show(NotEnoughCash, true);
    return false;
  }
  return true;
}

void RewardedScene::BuyPenu() {
  if (!charge(false, kPenuPrice)) return;
  show(PenuPanel, true);
  show(AskPenu, false);
  PriceTXT->RefreshData();
}

void RewardedScene::BuyRepair() {
  if (!charge(false, kRepairPrice)) return;
  VehicleSetup::Repair(activePlayerVehicle(engine()));
  show(AskRepair, false);
  PriceTXT->RefreshData();
}

void RewardedScene::BuyGasRun() {
  if (!charge(true, kGasRunPrice)) return;
  show(AskGas, false);
  addFuel(kEmergencyLitres);
  PriceTXT->RefreshData();
}

void RewardedScene::BuyTuning() {
  if (!charge(true, kTuningPrice)) return;
  show(AskGas, false);
  show(AskSuspension, false);
  show(AskEngine, false);
  if (customizer) customizer->SaveStats();
  PriceTXT->RefreshData();
}

void RewardedScene::BuyCarwash() {
  if (!charge(true, kWashPrice)) return;
  show(AskGas, false);
  show(AskSuspension, false);
  show(AskEngine, false);
  show(AskCarWash, false);
  Clean();
  PriceTXT->RefreshData();
}

void RewardedScene::CloseTuning() {
  show(AskSuspension, false);
  show(AskEngine, false);
  // Closing without paying ends in LoadStats(), where BuyTuning() ends in SaveStats().
  if (customizer) customizer->LoadStats();
}

// [SECTION] the car wash
GameObject* RewardedScene::spawnedCar() const {
  // Asked for at each call and not stored, because the car may have gone or changed by the time
  // CleanDone() runs.
  VehicleController* v = activePlayerVehicle(engine());
  return v ? &v->gameObject() : nullptr;
}

void RewardedScene::Clean() {
  Scene& s = gameObject().scene();
  // the city's wash station runs the whole wash itself when it stands in the scene
  if (CarWash* wash = s.findObjectOfType<CarWash>(true)) {
    // On this path washing_ stays false and CleanDone() is not scheduled here.
    wash->Wash();
    return;
  }
  // A call during a running wash is ignored, so one wash has one CleanDone().
  if (washing_) return;
  washing_ = true;
  show(EnterCarWash, false);
  show(Controlls, false);
  GameObject* car = spawnedCar();
  if (CarLook* look = findOnCar<CarLook>(car)) look->washStarted();
  if (car && CarPos) {
    // A car with a controller is moved through it, position and rotation together; otherwise only
    // the position is set.
    if (auto* v = car->GetComponent<VehicleController>())
      v->placeAt(CarPos->transform.position(), CarPos->transform.rotation());
    else
      car->transform.setPosition(CarPos->transform.position());
  }
  show(Water, true);
  if (Carwash)
    if (auto* anim = Carwash->GetComponent<AnimatorComponent>()) anim->SetTrigger("Forward");
  Invoke("CleanDone", kWashSeconds);
}

// Undoes what Clean() hid and showed. Clean() schedules it kWashSeconds ahead, and only here does
// the car's look become washed.
void RewardedScene::CleanDone() {
  washing_ = false;
  show(Water, false);
  show(Controlls, true);
  show(EnterCarWash, true);
  if (CarLook* look = findOnCar<CarLook>(spawnedCar())) look->washBody();
}

}  // namespace kb
