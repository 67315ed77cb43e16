#pragma once
// The ring of parking tasks and their star payouts.
//
// LevelsParking offers one task at a time (its start point in the world and its minimap marker);
// the start panel's button starts it (the bay is revealed and the parking manoeuvre, ParkingObj,
// begins); the finish menu's last button ends it and, 0.4 s later, moves to the next task number
// (wrapping round the table) and 1 s later offers it. The task number is not saved: every visit to
// the city starts at the first task.
//
// ParkingsLevels pays the stars of a finished task into the wallet and the player's experience;
// the finish menu offers a payout once per result (the button pays every time it is pressed).
#include <cstdint>
#include <vector>

#include "platform/runtime/Component.h"

namespace kb {

class TCoin;
namespace ui {
class MiniMapMarker;
}

class LevelsParking : public Component {
 public:
  std::vector<GameObject*> LevelsStart;            // start point of each task; the number of tasks is its length
  std::vector<ui::MiniMapMarker*> LevelsStartIcon; // minimap marker of each start point
  int32_t LvlNum = 0;                              // the current task; not saved
  std::vector<GameObject*> LevelsEnd;              // parking place of each task
  GameObject* PanelStart = nullptr;                // the start panel
  GameObject* ParkingObj = nullptr;                // the manoeuvre's interface and logic, shown while a task runs
  GameObject* PanelLose = nullptr;                 // the failure panel
  GameObject* oneSt = nullptr;                     // the one-, two- and three-star results
  GameObject* twoSt = nullptr;
  GameObject* threeSt = nullptr;
  GameObject* suc = nullptr;                       // the success panel
  TCoin* PriceTXT = nullptr;                       // the scene's wallet, found at start

  void StartLevel();   // the start panel's button: starts task LvlNum
  void LvlEnd();       // the finish menu's button: closes the task and offers the next
  void MiniMapIcon();  // hides every start marker's icon
  void SetStarIcon();  // shows the icon of the current task's start marker
  void SetFlase();     // hides the start panel
  void NxtLevle();     // the next task number
  void LvlTrue();      // offers the current task
  void Checking();     // the wallet redraws

  bool running() const { return running_; }
  int taskCount() const { return static_cast<int>(LevelsStart.size()); }

  void start() override;  // offers task 0: its icon 2 s later

 private:
  bool running_ = false;
};

class ParkingsLevels : public Component {
 public:
  TCoin* coin = nullptr;      // the wallet display to redraw
  TCoin* PriceTXT = nullptr;  // the scene's wallet, found at start

  void S1();       // +300 coins, +50 experience
  void S2();       // +400 coins, +1 gem, +100 experience
  void S3();       // +500 coins, +2 gems, +200 experience
  void Refresh();  // `coin` redraws

  void start() override;

 private:
  void pay(int32_t coins, int32_t gems, int32_t xp);
};

}  // namespace kb
