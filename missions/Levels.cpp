/*
 * Runs the delivery missions as a ring, with LvlNum indexing parallel lists and one mission
 * offered or running at a time. StartLevel creates the clock, police car and cargo and keeps them
 * by handle, ShowR or LvlEnd turns the time left into a bonus, and LvlEnd or LoseLevel ends the
 * run. Both of these go through clearRun, which removes the objects and schedules NxtLevle and
 * then LvlTrue for the next offer. Two flags carry the state: running_ lasts until payout or loss,
 * while Started drops as soon as the bonus is taken.
 */
#include "missions/Levels.h"

#include <algorithm>

#include "core/LevelXp.h"
#include "core/StoredKeys.h"
#include "core/TCoin.h"
#include "drive/Loadplayer.h"
#include "platform/ai/Traffic.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "platform/ui/MiniMap.h"
#include "tuning/DashboardInputs.h"
#include "tuning/ItemProperty.h"
#include "tuning/VehicleCustomizer.h"

namespace kb {

namespace {
constexpr int32_t kCoinsPerSecondLeft = 5;

void setText(ui::Text* t, const std::string& s) {
  if (t) t->text = s;
}
}  // namespace

// [SECTION] offering

int Levels::missionCount() const {
  // The shortest list decides: twelve start points with ten gem entries make ten missions. An
  // index that passes has() is therefore valid in every list, which is why the methods below index
  // them without further checks.
  size_t n = LevelsStart.size();
  for (size_t len : {LevelsEnd.size(), LevelsStartMiniMap.size(), LevelsEndMiniMap.size(), Time.size(), LvlXp.size(),
                     Gems.size(), Contents.size(), WorkRew.size(), Police.size(), ContentObject.size()})
    n = std::min(n, len);
  return static_cast<int>(n);
}

void Levels::start() {
  if (!PriceTXT) PriceTXT = gameObject().scene().findObjectOfType<TCoin>(true);
  if (!loadplayer) loadplayer = gameObject().scene().findObjectOfType<Loadplayer>(true);
  if (!vehicleCustomizer) vehicleCustomizer = gameObject().scene().findObjectOfType<VehicleCustomizer>(true);
  for (GameObject* o : LevelsStart) show(o, false);
  for (GameObject* o : LevelsEnd) show(o, false);
  if (missionCount() == 0) return;  // nothing to offer
  LvlNum = engine().random().Range(0, missionCount());
  show(LevelsStart[static_cast<size_t>(LvlNum)], true);
  labels();
  setText(TimerTxtEnd, std::to_string(Time[static_cast<size_t>(LvlNum)]));
  // All icons are hidden after 1 s and the offered one is shown after 2 s; in the other order the
  // offered icon would vanish again.
  Invoke("MiniMapIcon", 1.0f);
  Invoke("SetStarIcon", 2.0f);
}

void Levels::labels() {
  if (!has(LvlNum)) return;
  const auto n = static_cast<size_t>(LvlNum);
  setText(Reward, std::to_string(WorkRew[n]));
  setText(RewardEND, std::to_string(WorkRew[n]));
  setText(Gem, std::to_string(Gems[n]));
  setText(GemEnd, std::to_string(Gems[n]));
  setText(Xp, std::to_string(LvlXp[n]));
  setText(XpEnd, std::to_string(LvlXp[n]));
  setText(TimerTxt, std::to_string(Time[n]));
}

void Levels::MiniMapIcon() {
  for (ui::MiniMapMarker* m : LevelsStartMiniMap)
    if (m) m->HideIcon();
  for (ui::MiniMapMarker* m : LevelsEndMiniMap)
    if (m) m->HideIcon();
}

void Levels::SetStarIcon() {
  if (!has(LvlNum)) return;
  if (running_) return;  // the start was pressed before the icon came up: the destination shows instead
  if (ui::MiniMapMarker* m = LevelsStartMiniMap[static_cast<size_t>(LvlNum)]) m->ShowIcon();
  pointCompassAt(LevelsStart[static_cast<size_t>(LvlNum)]);
}

void Levels::pointCompassAt(GameObject* o) {
  auto* map = gameObject().scene().findObjectOfType<ui::MiniMap>(true);
  if (!map) return;
  if (o) map->SetDestination(o->transform.position());
  else map->ClearDestination();
}

void Levels::LvlTrue() {
  if (!has(LvlNum)) return;
  labels();
  setText(TimerTxtEnd, std::to_string(Time[static_cast<size_t>(LvlNum)]));
  show(LevelsStart[static_cast<size_t>(LvlNum)], true);
  MiniMapIcon();
  SetStarIcon();
}

void Levels::NxtLevle() {
  if (missionCount() == 0) return;
  // Moves only the number and the labels; after a run, LvlTrue puts up the start point 0.6 s
  // later. With ten missions, 9 becomes 10 and wraps to 0.
  LvlNum += 1;
  if (LvlNum >= missionCount()) LvlNum = 0;
  labels();
  setText(TimerTxtEnd, std::to_string(Time[static_cast<size_t>(LvlNum)]));
  Checking();
}

void Levels::SetFlase() {
  show(PanelEnd, false);
  show(PanelStart, false);
}

// [SECTION] running

GameObject* Levels::playerCar() const {
  if (GameObject* car = loadplayer ? loadplayer->CarLoaded.get() : nullptr) return car;
  if (VehicleController* vc = activePlayerVehicle(engine())) return &vc->gameObject();
  return nullptr;
}

void Levels::StartLevel() {
  if (!has(LvlNum) || running_) return;
  const auto n = static_cast<size_t>(LvlNum);
  Scene& s = gameObject().scene();
  Resources& res = engine().resources();
  PriceTXT = s.findObjectOfType<TCoin>(true);

  // the clock starts where the police do
  LvlTimer = res.instantiate(s, "Timer", Police[n]);
  Started = true;
  running_ = true;
  // Wiped here because clearRun leaves bonus_ alone; a mission whose clock runs out would
  // otherwise be paid the previous mission's bonus.
  bonus_ = 0;
  WRew = 0;
  MiniMapIcon();
  if (ui::MiniMapMarker* m = LevelsEndMiniMap[n]) m->ShowIcon();
  pointCompassAt(LevelsEnd[n]);
  setText(TimerObj, "");
  show(LevelsStart[n], false);
  show(LevelsEnd[n], true);
  Invoke("SetFlase", 0.1f);
  setText(ContentsTxt, Contents[n]);
  setText(ContentsEndTxt, Contents[n]);
  labels();
  setText(TimerTxtEnd, std::to_string(Time[n]));

  // the city's own police car, sent out from the mission's anchor
  PoliceObj = nullptr;
  // Without a traffic manager or an anchor PoliceObj stays empty: the mission runs without police,
  // and clearRun finds none to remove.
  if (auto* traffic = s.findObjectOfType<ai::TrafficManager>(true))
    if (Police[n]) PoliceObj = traffic->spawnPolice(Police[n]->name);

  if (TimerCountDown* clock = timer()) clock->timeValue = static_cast<float>(Time[n]);

  ContentsObj = nullptr;
  if (GameObject* car = playerCar()) {
    const auto* item = car->GetComponent<ItemProperty>();
    GameObject* anchor = item && item->ContentPos ? item->ContentPos : car;
    ContentsObj = res.instantiate(s, ContentObject[n], anchor);
  }
  if (vehicleCustomizer) vehicleCustomizer->Bar();
}

TimerCountDown* Levels::timer() const {
  GameObject* o = LvlTimer.get();
  return o ? o->GetComponent<TimerCountDown>() : nullptr;
}

void Levels::takeBonus() {
  if (!Started) return;
  if (TimerCountDown* clock = timer()) {
    // Twelve seconds left give 12 * 5 = 60 coins. Clearing Started below makes this a one-time
    // step: later calls return at the top and keep the bonus first taken.
    bonus_ = clock->TimeRew * kCoinsPerSecondLeft;
    WRew = bonus_;
  }
  Started = false;
}

void Levels::ShowR() {
  if (!has(LvlNum)) return;
  const auto n = static_cast<size_t>(LvlNum);
  setText(ContentsTxt, Contents[n]);
  setText(ContentsEndTxt, Contents[n]);
  labels();
  // the bonus the end panel shows is the one the payout adds: taken once, while the clock is
  // there (a clock that ran out has removed itself, and a late delivery pays without a bonus)
  if (Started && timer()) takeBonus();
  // During a run this is the bonus taken, or 0 before that; otherwise it is what the last run
  // paid, 0 after a loss.
  setText(TimerTxtEnd, std::to_string(running_ ? bonus_ : WRew));
}

void Levels::clearRun() {
  Scene& s = gameObject().scene();
  if (auto* traffic = s.findObjectOfType<ai::TrafficManager>(true)) {
    // With a traffic manager, the car is removed only if it is still the one the manager holds, so
    // a police car that has replaced it is left alone. Without a manager the object is destroyed
    // directly.
    if (PoliceObj && traffic->police() == PoliceObj.get()) traffic->removePolice();
  } else if (GameObject* police = PoliceObj.get()) {
    s.destroy(*police);
  }
  if (GameObject* cargo = ContentsObj.get()) s.destroy(*cargo);
  if (GameObject* clock = LvlTimer.get()) s.destroy(*clock);
  PoliceObj = nullptr;
  ContentsObj = nullptr;
  LvlTimer = nullptr;
  running_ = false;
  Started = false;

  // LvlNum must be a valid index here, and both callers check has() first. It still names the
  // finished mission, since NxtLevle moves it 0.4 s later.
  const auto n = static_cast<size_t>(LvlNum);
  show(LevelsEnd[n], false);
  labels();
  setText(TimerTxtEnd, std::to_string(Time[n]));
  Invoke("SetFlase", 0.1f);
  Invoke("NxtLevle", 0.4f);
  Invoke("LvlTrue", 1.0f);
}

void Levels::LvlEnd() {
  // the payout trigger reports the arrival and the leaving: only the first pays
  if (!running_ || !has(LvlNum)) return;
  const auto n = static_cast<size_t>(LvlNum);
  if (Started && timer()) takeBonus();  // arrived before the approach's refresh ran
  const int32_t bonusPaid = bonus_;
  clearRun();
  // A bonus of 60 and a reward of 500 make WRew 560, which goes to the wallet as one sum.
  WRew = bonusPaid + WorkRew[n];
  if (PriceTXT) {
    PriceTXT->earn(Currency::Coins, WRew);
    PriceTXT->earn(Currency::Gems, Gems[n]);
  }
  addExperience(LvlXp[n]);
  // Comes after the payments so that the redrawn wallet and level include them.
  Checking();
  setText(TimerObj, "");
  show(LostNotice, true);
  if (vehicleCustomizer) vehicleCustomizer->BrakeUp();
  MiniMapIcon();  // the next start point's icon comes with the next offer
  pointCompassAt(nullptr);
}

void Levels::LoseLevel() {
  // an arrest after the payout, or with nothing running, loses nothing
  if (!running_ || !has(LvlNum)) return;
  clearRun();
  // Drops a bonus the approach may already have taken, so an arrest between approach and payout
  // leaves nothing of it.
  bonus_ = 0;
  WRew = 0;
  Checking();
  setText(TimerObj, "");
  show(LostNotice, true);
  if (vehicleCustomizer) vehicleCustomizer->BrakeUp();
  MiniMapIcon();  // the next start point's icon comes with the next offer
  pointCompassAt(nullptr);
}

void Levels::Checking() {
  Scene& s = gameObject().scene();
  if (auto* wallet = s.findObjectOfType<TCoin>(true)) wallet->RefreshData();
  if (auto* level = s.findObjectOfType<LevelXp>(true)) level->Refresh();
  if (GameObject* car = playerCar())
    if (auto* dash = car->GetComponent<DashboardInputs>())
      if (dash->HitImg) dash->HitImg->SetActive(false);
}

}  // namespace kb
