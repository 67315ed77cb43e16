#pragma once
// Drift missions on the drift square: collect a number of drift points before the clock runs
// out. The missions form a ring; one is offered at a time at the start point. Starting one shows
// the mission's HUD, whose countdown counts the points the drift manager books from that moment
// on. When the time is up the finish panel shows the result; finishing pays the mission's coins
// and 150 experience and moves to the next mission when the points were reached, or pays 100
// coins and offers the same mission again when they were not. The end panel's button ends a
// mission early: the result shows and the finish button pays it.
//
// Every started mission is paid once, however often the finish button is pressed: finishing
// closes the panels 0.2 s later and the end button can bring the finish panel back.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

class TCoin;
class DriftManager;

// The running mission's clock and points, on the mission's HUD object (it counts while shown).
class DriftCountDown : public Component {
 public:
  float CurrentTime = 0;              // s left
  ui::Text* Timer = nullptr;          // the countdown, whole seconds
  GameObject* FinishPanel = nullptr;  // shown when the time is up
  GameObject* DriftScript = nullptr;  // carries the scene's DriftManager
  float DriftPoint = 0;               // points booked since the mission started
  ui::Text* PointsTxt = nullptr;      // "collected / target" on the HUD
  ui::Text* FinishPointsTxt = nullptr;  // the same on the finish panel
  float Target = 0;                   // the running mission's points to reach
  GameObject* WinBanner = nullptr;    // shown with the finish panel when the target is reached
  GameObject* LoseBanner = nullptr;   // ... and when it is not

  void begin(float seconds, float target);  // a new mission: the clock set, the points from now on
  void step(float dt);                // one frame of dt seconds
  static std::string wholeSeconds(float seconds);  // "13" for 12.6, "0" at the end

  void update() override;

 private:
  DriftManager* manager() const;
  float booked() const;               // the manager's running total of booked drift points
  float startTotal_ = 0;
};

class DriftMission : public Component {
 public:
  ui::Text* TimerObj = nullptr;           // emptied when a mission starts and ends
  GameObject* DriftMissionObj = nullptr;  // the running mission's HUD, with the DriftCountDown
  std::vector<float> Timer;               // s, each mission's time limit
  std::vector<float> DriftP;              // each mission's points to reach
  std::vector<int32_t> DriftMoney;        // each mission's coins; its length counts the missions
  GameObject* EndPanel = nullptr;         // asks whether to end the mission early
  GameObject* LevelStartPos = nullptr;    // the start point in the world
  ui::Text* Point = nullptr;              // the target on the start panel
  int32_t Levels = 0;                     // the mission on offer
  GameObject* FinishPanel = nullptr;
  GameObject* StartPanel = nullptr;
  GameObject* WinLevel = nullptr;         // result banners
  GameObject* LoseLevel = nullptr;
  ui::Text* priceS = nullptr;             // the reward on the start and end panels
  ui::Text* PriceE = nullptr;
  ui::Text* Time = nullptr;               // the time limit on the start panel
  TCoin* PriceTXT = nullptr;              // the scene's wallet

  int missionCount() const { return static_cast<int>(DriftMoney.size()); }
  bool running() const;                   // the HUD counts
  bool unpaid() const { return unpaid_; } // started and not yet finished

  // [SECTION] operations
  void PriceSt();      // the start and end panels' labels for mission Levels
  void StartLevel();   // start button
  void FinishLevel();  // finish button: pays the result once and closes the mission
  void EndBtn();       // end button: the mission stops and its result shows, unpaid
  void KillAll();      // hides the HUD, the banners and the finish and end panels
  void MoneyUp();      // the wallet and the level redraw
  void Offer();        // the start point comes back
  void ShowEnd();      // the HUD's end button: asks whether to end now

  void start() override;

 private:
  DriftCountDown* countdown() const;
  bool won() const;
  bool unpaid_ = false;
};

// The drift missions' start point: the player's car in it opens the start panel, while no
// mission runs; leaving closes it.
class DriftMissionGate : public Component {
 public:
  DriftMission* mission = nullptr;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

}  // namespace kb
