/*
 * Moves a ring of tasks through offer, run and close by switching scene objects on and off and
 * delaying the follow-up steps with Invoke. LvlNum picks the entry in the parallel lists, and
 * running_ spans the time from StartLevel to LvlTrue. The delayed steps are named by strings, so
 * renaming a method means changing its string too. A separate component pays coins, gems and
 * experience for a star result.
 */
#include "missions/LevelsParking.h"

#include "core/LevelXp.h"
#include "core/StoredKeys.h"
#include "core/TCoin.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/store/Prefs.h"
#include "platform/ui/MiniMap.h"

namespace kb {
namespace {

// An index below zero or past the end gives nullptr, so the lists may differ in length.
template <class T>
T* at(const std::vector<T*>& list, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

// [SECTION] LevelsParking
void LevelsParking::start() {
  if (!PriceTXT) PriceTXT = gameObject().scene().findObjectOfType<TCoin>();
  show(at(LevelsStart, LvlNum), true);
  Invoke("MiniMapIcon", 1.0f);
  Invoke("SetStarIcon", 2.0f);
}

void LevelsParking::StartLevel() {
  if (running_ || LevelsStart.empty()) return;  // a second press while the task runs starts nothing new
  running_ = true;
  show(at(LevelsStart, LvlNum), false);
  MiniMapIcon();
  show(at(LevelsEnd, LvlNum), true);
  Invoke("SetFlase", 0.1f);
  show(ParkingObj, true);
}

// The bay is hidden at once, while LvlNum still names the closed task; NxtLevle changes it later.
// Since running_ stays true until LvlTrue, StartLevel is refused in between.
void LevelsParking::LvlEnd() {
  show(ParkingObj, false);
  show(oneSt, false);
  show(twoSt, false);
  show(threeSt, false);
  show(suc, false);
  show(at(LevelsEnd, LvlNum), false);
  show(PanelLose, false);
  Invoke("SetFlase", 0.1f);
  Invoke("NxtLevle", 0.4f);
  Invoke("LvlTrue", 1.0f);
  Checking();
}

void LevelsParking::MiniMapIcon() {
  for (ui::MiniMapMarker* m : LevelsStartIcon)
    if (m) m->HideIcon();
}

void LevelsParking::SetStarIcon() {
  if (ui::MiniMapMarker* m = at(LevelsStartIcon, LvlNum)) m->ShowIcon();
}

void LevelsParking::SetFlase() { show(PanelStart, false); }

void LevelsParking::NxtLevle() {
  LvlNum += 1;
  // With three tasks, 2 becomes 3 and wraps to 0.
  if (LvlNum >= taskCount()) LvlNum = 0;
  Checking();
}

void LevelsParking::LvlTrue() {
  running_ = false;
  show(at(LevelsStart, LvlNum), true);
  MiniMapIcon();
  Invoke("SetStarIcon", 0.6f);
}

void LevelsParking::Checking() {
  if (PriceTXT) PriceTXT->RefreshData();
}

// [SECTION] ParkingsLevels
void ParkingsLevels::start() {
  if (!PriceTXT) PriceTXT = gameObject().scene().findObjectOfType<TCoin>();
}

void ParkingsLevels::pay(int32_t coins, int32_t gems, int32_t xp) {
  if (PriceTXT) {
    PriceTXT->earn(Currency::Coins, coins);
    if (gems > 0) PriceTXT->earn(Currency::Gems, gems);
  }
  // Experience is added even without a wallet, and before LevelXp refreshes.
  addExperience(xp);
  if (auto* level = gameObject().scene().findObjectOfType<LevelXp>()) level->Refresh();
  Refresh();
}

void ParkingsLevels::S1() { pay(300, 0, 50); }
void ParkingsLevels::S2() { pay(400, 1, 100); }
void ParkingsLevels::S3() { pay(500, 2, 200); }

void ParkingsLevels::Refresh() {
  if (coin) coin->RefreshData();
}

}  // namespace kb
