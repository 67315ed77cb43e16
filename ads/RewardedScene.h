#pragma once
// The city's rewarded offers: each offer panel lets the player watch an advertisement or pay
// instead. A button calls ADBtn with the reward's number; the advertisement is asked for, the
// screen covered for 1.6 s, and 2 s after the press it is shown if one has loaded (otherwise a
// short notice says there is none). An earned view grants the reward once:
//   0 fuel at the gas station that asked   1 the pneumatics panel   2 300 coins   3 2 gems
//   4 a repair   5 10 litres of emergency fuel   6 a 90-second handling trial   7 the car wash
// Any other number grants nothing. After every grant the pending reward is cleared (20), so a
// closed notification delivered twice grants nothing the second time.
//
// The component keeps one listener with the advertising service from its start until it is
// destroyed; closed notifications for other placements (interstitials) are ignored.
#include <cstdint>
#include <string>

#include "core/Hooks.h"
#include "platform/runtime/Component.h"
#include "platform/services/Ads.h"

namespace kb {

class GasStation;
class TCoin;
class VehicleCustomizer;

class RewardedScene : public Component, public RewardedOffer {
 public:
  static constexpr int kNone = 20;
  static constexpr int kPenuPrice = 200;    // coins
  static constexpr int kRepairPrice = 200;  // coins
  static constexpr int kGasRunPrice = 1;    // gems
  static constexpr int kTuningPrice = 5;    // gems
  static constexpr int kWashPrice = 2;      // gems
  static constexpr int kCoinReward = 300;
  static constexpr int kGemReward = 2;
  static constexpr float kEmergencyLitres = 10;
  static constexpr float kWashSeconds = 5;

  int listener = 0;                 // the service listener's id; 0 until registered
  int RewardNum = kNone;            // the pending reward
  GasStation* gasStation = nullptr; // the station that asked for fuel
  GameObject* AskGas = nullptr;
  GameObject* AskPenu = nullptr;
  GameObject* AskRepair = nullptr;
  GameObject* AskSuspension = nullptr;
  GameObject* AskEngine = nullptr;
  GameObject* AskCarWash = nullptr;
  GameObject* PenuPanel = nullptr;  // the pneumatics controls
  VehicleCustomizer* customizer = nullptr;  // found at start
  GameObject* LoadingPanel = nullptr;
  GameObject* PanelM = nullptr;     // parent of the trial countdown
  GameObject* NotEnoughCash = nullptr;
  GameObject* NoAdNotice = nullptr; // "no advertisement now", shown for a moment
  GameObject* Controlls = nullptr;  // the driving controls, hidden while the car is washed
  GameObject* Carwash = nullptr;    // the wash machine (its animator plays "Forward")
  GameObject* Water = nullptr;
  GameObject* CarPos = nullptr;     // where the car stands in the wash
  GameObject* EnterCarWash = nullptr;
  TCoin* PriceTXT = nullptr;        // the wallet the pay-instead buttons charge
  std::string placement;            // the rewarded placement; the configuration's when empty

  // [SECTION] advertisements
  void ADBtn(int n);
  void Request();
  void requestOffer() override { Request(); }
  void offerFuel(Component& station) override;  // the offer grants the station that asked
  void Show();
  void OnRewardedClosed(const std::string& closedPlacement, const services::AdReward& reward);
  void Reward();
  void HideLoading();
  void HideNotice();

  // [SECTION] pay instead
  void BuyPenu();
  void BuyRepair();
  void BuyGasRun();
  void BuyTuning();
  void BuyCarwash();
  void CloseTuning();

  // [SECTION] the car wash
  void Clean();
  void CleanDone();
  bool washing() const { return washing_; }

  void start() override;
  void onDestroy() override;

 private:
  bool charge(bool gems, int32_t price);  // false (and NotEnoughCash shown) when the wallet holds too little
  void addFuel(float litres);             // never above the tank
  void startTrial();
  GameObject* spawnedCar() const;  // the loader's car, while it exists
  bool washing_ = false;
};

}  // namespace kb
