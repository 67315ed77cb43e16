#pragma once
// The city's delivery missions. One mission of the ring is offered at a time: its start point
// stands in the street and on the minimap. Driving into it opens the start panel; pressing start
// loads the cargo onto the car, lowers its rear, sets the police on it from the mission's anchor,
// starts the countdown and marks the destination. Arriving pays the mission's coins (with 5 coins
// for every second left on the clock), gems and experience; three police touches lose it. Either
// way the next mission of the ring is offered a second later.
//
// A mission goes offered → start panel open → running (police, cargo, timer, destination) → at
// the destination (end panel, time bonus taken) → paid → next offer. A running mission is paid or
// lost exactly once: the payout trigger reports both the car's arrival and its leaving, and the
// police may arrest the car after it has been paid. Arriving after the clock has run out still
// pays the reward, without a time bonus: the clock has removed itself by then, and the mission
// holds it by a handle, never by a raw pointer. An arrest ends the delivery up to its payout,
// also after the approach has taken the bonus.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Hooks.h"
#include "missions/ENTER.h"
#include "missions/TimerCountDown.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/ui/Widgets.h"

namespace kb {

class Loadplayer;
class TCoin;
class VehicleCustomizer;
namespace ui {
class MiniMapMarker;
}

class Levels : public Component, public RunningMission {
 public:
  // [SECTION] the mission table, one entry per mission (the length of LevelsStart counts them)
  std::vector<GameObject*> LevelsStart;               // start point (holds the start trigger)
  std::vector<GameObject*> LevelsEnd;                 // destination (holds the end triggers)
  std::vector<ui::MiniMapMarker*> LevelsStartMiniMap;  // the start point's minimap marker
  std::vector<ui::MiniMapMarker*> LevelsEndMiniMap;    // the destination's minimap marker
  std::vector<int32_t> Time;                          // s on the clock
  std::vector<int32_t> LvlXp;                         // experience reward
  std::vector<int32_t> Gems;                          // gem reward
  std::vector<std::string> Contents;                  // description (Persian)
  std::vector<int32_t> WorkRew;                       // coin reward
  std::vector<GameObject*> Police;                    // where the police and the timer start
  std::vector<std::string> ContentObject;             // cargo template put on the car

  // [SECTION] the scene
  Loadplayer* loadplayer = nullptr;                   // its CarLoaded is the player's car
  VehicleCustomizer* vehicleCustomizer = nullptr;     // lowers the rear under the cargo
  int32_t LvlNum = 0;                                 // the mission on offer or running
  bool Started = false;                               // running and its time bonus not yet taken
  ui::Text* TimerTxt = nullptr;                       // start panel: time limit
  ui::Text* TimerTxtEnd = nullptr;                    // end panel: time bonus in coins
  ui::Text* Xp = nullptr;
  ui::Text* XpEnd = nullptr;
  ui::Text* Gem = nullptr;
  ui::Text* GemEnd = nullptr;
  ui::Text* Reward = nullptr;
  ui::Text* RewardEND = nullptr;
  ui::Text* ContentsTxt = nullptr;
  ui::Text* ContentsEndTxt = nullptr;
  int32_t WRew = 0;                                   // the time bonus, coins (then the whole coin payout)
  ui::Text* TimerObj = nullptr;                       // the HUD countdown, cleared at start and end
  GameObject* PanelStart = nullptr;
  GameObject* PanelEnd = nullptr;
  GameObject* LostNotice = nullptr;                   // says why a mission was lost (the police)
  Ref<GameObject> PoliceObj;                          // the running mission's police car
  Ref<GameObject> ContentsObj;                        // its cargo on the car
  Ref<GameObject> LvlTimer;                           // its countdown object (removes itself after 00:00)
  TCoin* PriceTXT = nullptr;                          // the scene's wallet

  // The missions of the table: the length of LevelsStart, or of the shortest list when a scene
  // filled them unevenly (a mission without all its entries is never offered).
  int missionCount() const;
  bool running() const { return running_; }           // started and neither paid nor lost yet
  int32_t bonus() const { return bonus_; }            // the time bonus taken for the running mission

  // [SECTION] operations
  void StartLevel();   // start button: starts the mission on offer
  void ShowR();        // entering a start or destination area: labels, and the time bonus once
  void LvlEnd();       // the destination's payout trigger: pays the running mission
  void LoseLevel();    // the police arrest: fails the running mission, nothing paid
  bool missionRunning() const override { return running_; }  // an arrest also ends a delivery whose bonus is taken
  void loseMission() override { LoseLevel(); }
  void NxtLevle();     // the next mission number, round the ring
  void LvlTrue();      // offers the mission LvlNum
  void SetFlase();     // hides both panels
  void MiniMapIcon();  // hides every start and destination icon
  void SetStarIcon();  // shows the offered start point's icon
  void Checking();     // the wallet and the level redraw; the dashboard's hit image goes

  void start() override;

 private:
  bool has(int n) const { return n >= 0 && n < missionCount(); }
  void labels();                 // the panels' rewards and time of mission LvlNum
  void takeBonus();              // 5 coins per second left, while the clock still runs
  void clearRun();               // police, cargo and timer go; the car rises; the next offer follows
  void pointCompassAt(GameObject* o);
  TimerCountDown* timer() const;  // the running mission's countdown, nullptr once it has gone
  GameObject* playerCar() const;
  bool running_ = false;
  int32_t bonus_ = 0;
};

}  // namespace kb
