#pragma once
// Gas stations: driving the player's car into a station's volume shows the fuel button; the button
// opens the panel with a litre slider and the price (4 coins a litre, rounded down); paying with
// coins switches on the station's refuelling zone, which pours into the car until the chosen
// level. The slider offers only what the tank can still take, so every litre charged can be
// poured; litres paid for and not poured when the car leaves are refunded, and a finished refuel
// is saved with the car's fuel.
#include <cstdint>
#include <memory>

#include "platform/runtime/Collider.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

class TCoin;
class VehicleController;
class GasStation;

class RefuelZone : public Component {
 public:
  float Gas = 0;                              // litres: the level refuelling stops at
  VehicleController* targetVehicle = nullptr; // the car being refuelled
  float refillSpeed = 1;                      // litres per second
  GasStation* station = nullptr;              // told when the target level is reached

  float poured() const { return poured_; }    // litres poured since the zone was last shown or reset
  void resetPoured() { poured_ = 0; }
  void onEnable() override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  float poured_ = 0;
  std::weak_ptr<LifeToken> targetToken_;
};

class GasStation : public Component {
 public:
  static constexpr int kCoinsPerLitre = 4;

  GameObject* StartGas = nullptr;   // the fuel button
  GameObject* AskPnl = nullptr;     // the refuel panel
  RefuelZone* fuelStation = nullptr;
  ui::Text* PriceTxt = nullptr;     // price in coins
  ui::Text* LiterTxt = nullptr;     // chosen litres, whole
  int32_t Price = 0;                // price of the chosen litres
  ui::Slider* GasSlider = nullptr;  // litres to buy: 0 .. what the tank still takes
  float Liter = 0;
  GameObject* NotEnoughCash = nullptr;
  TCoin* PriceTXT = nullptr;        // the scene's wallet, found at start
  GameObject* LoadingPanel = nullptr;  // cover while an advertisement is fetched

  void StartGasBtn();               // opens the panel at 0 litres; switches the engine
  void SetLtr();                    // the slider moved
  void BuyGas();                    // pays with coins and starts refuelling
  void Refresh();                   // the wallet redraws
  void refuelled();                 // the zone reached its target: the fuel is saved

  // [SECTION] paying with an advertisement (the scene's "RewardedScene", when there is one)
  void Request();                   // the rewarded advertisement is asked for
  void AdGas();                     // pay-with-advertisement button: cover, panel closed, Show in 3 s
  void Show();                      // hands over to the rewarded offer as the station that asked
  void LF();                        // the cover comes down
  void AdGasSu();                   // an earned view: the zone pours to the slider's target, free

  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  void endRefuel();                 // refunds what was paid and not poured, saves the fuel
  int32_t paidCoins_ = 0;
  float paidLitres_ = 0;
  bool refuelling_ = false;
};

// The car a collider belongs to, when it is the scene's active player vehicle; nullptr otherwise.
VehicleController* playerVehicleOf(Collider& other);

}  // namespace kb
