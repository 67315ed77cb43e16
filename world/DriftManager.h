#pragma once
// Drift scoring: the player's car reports every physics step whether its rear-right wheel slides
// (VehicleController::drifting); the manager debounces that into drifts, counts a live score and
// a multiplier that rises once a second while a drift lasts, and when the drift ends books the
// multiplier into the total drift score, the running counter `Drift` and the pending coins. Every
// 3 s the total is saved and the pending coins are paid into the wallet.
//
// A drift goes idle → drifting (the first counting step shows the panel and starts the
// multiplier) → ending (end timers pending while the slide stays below the threshold) → booked
// (the multiplier added once, the panel hidden, the multiplier back to 1) → idle. The manager
// starts idle with the multiplier at 1 and the loaded total on show, so the first drift books as
// much as any later one. Coins still pending when the scene is left are paid and saved then.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

class TCoin;
class VehicleController;

enum class DriftMode : int32_t {
  Normal = 0,      // plain scoring
  Power = 1,       // scoring plus the power gauge; pays out at every drift end
  Delay = 2,       // scoring only after the start delay has drained
  DelayPower = 3,  // start delay plus the power gauge
};

class DriftManager : public Component {
 public:
  // [SECTION] fields
  int32_t MUP = 0;                       // coins paid by the last payout
  DriftMode driftMode = DriftMode::Normal;
  float MoneyDrift = 0;                  // pending drift coins, not yet paid
  float Drift = 0;                       // sum of the multipliers booked since the manager started
  ui::Text* TotalMoney = nullptr;        // shows Drift
  float driftScore = 0;                  // live score of the current drift (display only)
  float totalDriftScore = 0;             // persistent total drift score, loaded at start
  ui::Text* driftScoreText = nullptr;
  ui::Text* totalDriftScoreText = nullptr;
  GameObject* driftScoreMenu = nullptr;  // shown while a drift is being counted
  bool isDrifting = false;               // a drift is in progress (debounced)
  bool saved = true;                     // the end of the last drift has been booked
  float speed = 0;                       // km/h of the player's car, fed every frame
  ui::Slider* healthSlider = nullptr;    // the power gauge
  ui::Image* healthSliderImage = nullptr;
  float maxHealth = 300;
  GameObject* damageIcon = nullptr;      // shown while the gauge is above 90 %
  ui::Image* delaySliderImage = nullptr; // start-delay gauge: fill 1 full delay, 0 drained
  bool canDrift = false;
  float driftDelaySpeed = 10;
  bool isDriftingTemp = false;           // the controller's raw flag, fed every frame
  bool isRunningDrift = false;           // while true StopDrift starts no end timer
  float driftTime = 1;                   // s below the threshold before a drift ends
  float driftFactorDelay = 1;            // s per multiplier step
  ui::Text* driftFactorText = nullptr;
  float driftFactor = 1;                 // multiplier of the current drift
  bool showDebug = false;
  bool roadDetection = false;            // the live score only grows on a surface tagged roadTag
  std::string roadTag = "Road";
  bool isOnRoad = false;
  TCoin* PriceTXT = nullptr;             // the wallet that receives drift coins (found at start when unset)

  int mode() const { return static_cast<int>(driftMode); }
  void setMode(int m) { if (m >= 0 && m <= 3) driftMode = static_cast<DriftMode>(m); }

  // [SECTION] operations
  void StartDrfit();                     // cancels the end timers; a drift is on
  void StopDrift();                      // starts one end timer unless isRunningDrift
  void stopDriftNow();                   // an end timer running out
  void TakeMoney();                      // pays the pending coins (whole part) into the wallet
  void Checking();                       // the wallet redraws its labels
  void saveScore();                      // the 3-second save and payout
  void Raycast();                        // the road check: is the car over a surface tagged roadTag

  // the per-frame mode step, for a frame of dt seconds (update() calls it with the frame time)
  void step(float dt);
  std::string totalText() const;         // the total as shown: "1,234,567", "" for 0
  static std::string groupThousands(int64_t v);  // "###,###,###,###": "" for 0

  // [SECTION] lifecycle
  void start() override;
  void fixedUpdate() override;           // takes the player's car's drift report
  void update() override;
  void onDestroy() override;             // pays and saves what is still pending

 private:
  Routine driftFactorRoutine();
  Routine roadCheckRoutine();
  void counting(bool power);
  void booking(bool power);
  void showPanel(bool on);
  void gaugeColouring();
  void delayStep(bool power, float dt);
  void payInto(int32_t coins);
  void saveTotal();
  VehicleController* car() const;
  std::weak_ptr<LifeToken> walletToken_;
  bool panelShown_ = false;
  bool paidOnLeave_ = false;
};

// Wipes the live drift score when the car it sits on hits a collider tagged cornerTag.
class DriftCollision : public Component {
 public:
  DriftManager* manager = nullptr;       // the scene's manager, found at start
  std::string cornerTag = "Wall";
  void start() override;
  void onCollisionEnter(const Collision& c) override;
};

}  // namespace kb
