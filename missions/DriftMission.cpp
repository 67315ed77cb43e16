/*
 * Runs a ring of timed drift missions through panels whose visibility is part of the state: a
 * mission counts as running while its HUD object is active, so hiding the HUD ends it. StartLevel
 * starts the countdown and sets unpaid_, FinishLevel settles the result and schedules the clean-up
 * and the next offer, and EndBtn cuts a mission short but leaves the payment to FinishLevel. The
 * gate opens and closes the start panel as the player's car enters and leaves.
 */
#include "missions/DriftMission.h"

#include <cmath>
#include <sstream>

#include "core/LevelXp.h"
#include "core/StoredKeys.h"
#include "core/TCoin.h"
#include "platform/runtime/Collider.h"
#include "platform/runtime/Scene.h"
#include "platform/store/Prefs.h"

namespace kb {

namespace {
constexpr int32_t kWinXp = 150;
constexpr int32_t kConsolationCoins = 100;

// A float as the panels show it: whole values without decimals ("12"), others as short as they go ("12.5").
std::string plain(float v) {
  if (v == std::floor(v) && std::fabs(v) < 1e9f) return std::to_string(static_cast<int64_t>(v));
  std::ostringstream o;
  o << v;
  return o.str();
}
void setText(ui::Text* t, const std::string& s) {
  if (t) t->text = s;
}
}  // namespace

void DriftMission::start() {
  show(WinLevel, false);
  show(LoseLevel, false);
  show(DriftMissionObj, false);
  show(FinishPanel, false);
  show(EndPanel, false);
  show(StartPanel, false);
  if (missionCount() == 0) show(LevelStartPos, false);  // nothing to offer
  PriceSt();
  if (!PriceTXT) PriceTXT = gameObject().scene().findObjectOfType<TCoin>(true);
}

DriftCountDown* DriftMission::countdown() const {
  return DriftMissionObj ? DriftMissionObj->GetComponent<DriftCountDown>() : nullptr;
}

bool DriftMission::running() const { return DriftMissionObj && DriftMissionObj->activeSelf(); }

void DriftMission::PriceSt() {
  if (Levels < 0 || Levels >= missionCount()) return;
  const auto l = static_cast<size_t>(Levels);
  setText(priceS, std::to_string(DriftMoney[l]));
  setText(PriceE, std::to_string(DriftMoney[l]));
  // DriftMoney alone sets the mission count, so the other lists may be shorter; a missing entry
  // leaves its label as it was.
  if (l < Timer.size()) setText(Time, plain(Timer[l]));
  if (l < DriftP.size()) setText(Point, plain(DriftP[l]));
}

void DriftMission::StartLevel() {
  if (Levels < 0 || Levels >= missionCount() || running()) return;
  const auto l = static_cast<size_t>(Levels);
  setText(TimerObj, "");
  show(WinLevel, false);
  show(LoseLevel, false);
  show(FinishPanel, false);
  show(DriftMissionObj, true);
  // A mission without its own entries runs for 60 s with a target of 0, which any result reaches.
  if (DriftCountDown* c = countdown()) c->begin(l < Timer.size() ? Timer[l] : 60.0f, l < DriftP.size() ? DriftP[l] : 0.0f);
  show(StartPanel, false);
  show(LevelStartPos, false);
  unpaid_ = true;
}

bool DriftMission::won() const {
  const DriftCountDown* c = countdown();
  const auto l = static_cast<size_t>(Levels);
  const float target = l < DriftP.size() ? DriftP[l] : 0.0f;
  return c && c->DriftPoint >= target;
}

void DriftMission::FinishLevel() {
  if (unpaid_ && Levels >= 0 && Levels < missionCount()) {
    // Cleared before anything is paid, so another press skips this block and only repeats the
    // closing steps below.
    unpaid_ = false;
    if (!PriceTXT) PriceTXT = gameObject().scene().findObjectOfType<TCoin>(true);
    if (won()) {
      if (PriceTXT) PriceTXT->earn(Currency::Coins, DriftMoney[static_cast<size_t>(Levels)]);
      addExperience(kWinXp);
      show(WinLevel, true);
      // Moves on only after won() and the payment have used the old index. With three missions, 2
      // becomes 3 and wraps to 0; a loss leaves the index alone.
      Levels += 1;
      if (Levels >= missionCount()) Levels = 0;
      // The countdown keeps its points while the HUD is hidden; zeroed here, they cannot count
      // towards the next mission's target.
      if (DriftCountDown* c = countdown()) c->DriftPoint = 0;
    } else {
      if (PriceTXT) PriceTXT->earn(Currency::Coins, kConsolationCoins);
      show(LoseLevel, true);
    }
  }
  show(DriftMissionObj, false);
  Invoke("KillAll", 0.2f);
  Invoke("MoneyUp", 1.0f);
  Invoke("PriceSt", 0.5f);
  Invoke("Offer", 1.0f);
  PriceSt();
  setText(TimerObj, "");
}

void DriftMission::EndBtn() {
  KillAll();
  PriceSt();
  show(EndPanel, false);
  show(LevelStartPos, true);
  // KillAll hides the HUD but does not touch DriftPoint, so the result can still be read. It has
  // to run before the lines below, because it also hides the panel and banners they show.
  const bool w = won();
  show(FinishPanel, true);
  show(WinLevel, w);
  show(LoseLevel, !w);
  Invoke("PriceSt", 0.5f);
  Invoke("PriceSt", 1.0f);
}

void DriftMission::KillAll() {
  show(DriftMissionObj, false);
  show(WinLevel, false);
  show(LoseLevel, false);
  show(FinishPanel, false);
  show(EndPanel, false);
}

void DriftMission::MoneyUp() {
  if (auto* wallet = gameObject().scene().findObjectOfType<TCoin>(true)) wallet->RefreshData();
  if (auto* level = gameObject().scene().findObjectOfType<LevelXp>(true)) level->Refresh();
}

void DriftMission::Offer() {
  // FinishLevel calls this with a delay, so another mission may have begun meanwhile; the start
  // point then stays hidden.
  if (!running() && missionCount() > 0) show(LevelStartPos, true);
}

void DriftMission::ShowEnd() {
  if (running()) show(EndPanel, true);
}

void DriftMissionGate::onTriggerEnter(Collider& other) {
  if (other.tag() != "Player" || !mission || mission->running() || mission->missionCount() == 0) return;
  mission->PriceSt();
  show(mission->StartPanel, true);
}

void DriftMissionGate::onTriggerExit(Collider& other) {
  if (other.tag() != "Player" || !mission) return;
  show(mission->StartPanel, false);
}

}  // namespace kb
