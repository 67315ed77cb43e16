#pragma once
// The player's level: turns the experience points that missions and races store into levels and
// shows the level number and a bar of the points toward the next one. Missions add points to the
// store themselves (addExperience) and then ask the scene's LevelXp to Refresh.
//
// Leaving level n takes 1000 × (n + 1) points. A level-up starts the new level at 0 points: the
// points above the threshold are lost, and one Refresh promotes by one level at most. Points,
// level and threshold stop at the 32-bit ceiling.
#include <cstdint>

#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

class LevelXp : public Component {
 public:
  ui::Text* LevelTxt = nullptr;    // the level number
  ui::Slider* XpSlider = nullptr;  // 0..MaxXp, at Xp
  int32_t Lvl = 0;                 // copy of "Level" + user
  int32_t Xp = 0;                  // copy of "LevelXp" + user
  int32_t MaxXp = 0;               // copy of "LevelMaxXp" + user

  void GetInformation();  // the copies, with the first threshold set once per store
  void Refresh();         // the copies from the store, the display, then LevelUp
  void LevelUp();         // one level when the points reach the threshold

  void awake() override;  // GetInformation
  void start() override;  // Refresh now and again after 1 s
};

// A mission's or race's award added to the stored points (saturating); the level follows at the
// next Refresh.
void addExperience(int32_t points);

void registerLevelXp(Registry& r);

}  // namespace kb
