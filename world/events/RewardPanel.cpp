/*
 * Times the closing of a panel shared by several events, and gives them helpers for the bonus
 * text, payout and speed. Hold moves the deadline and replans its own Close; Close checks that
 * deadline, so calls planned elsewhere cannot hide the panel early.
 */
#include "world/events/RewardPanel.h"

#include "core/TCoin.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"

namespace kb {

namespace {
constexpr double kSlack = 1e-4;  // s: a close due at the same instant as the hold's end closes
}

void rewardpnlManager::Hold() {
  openUntil_ = engine().time().time + holdSeconds;
  CancelInvoke("Close");
  Invoke("Close", holdSeconds);
}

bool rewardpnlManager::held() const { return engine().time().time + kSlack < openUntil_; }

void rewardpnlManager::Close() {
  // After holds at 10 s and 12 s the deadline is 15 s: a Close at 13 s returns here, one at 15 s
  // goes through.
  if (held()) return;
  if (_rewardPnl) _rewardPnl->SetActive(false);
  if (_rewardTxt) _rewardTxt->text = "";
}

rewardpnlManager* findRewardPanel(Scene& s) {
  GameObject* o = s.findWithTag("RewardpnlManager");
  return o ? o->GetComponent<rewardpnlManager>() : nullptr;
}

namespace roadevents {

std::string bonusText(int32_t coins) { return " + " + std::to_string(coins); }

// Earning comes first so that the redraw follows the new balance; either pointer may be null.
void pay(TCoin* wallet, TCoin* display, int32_t coins) {
  if (wallet) wallet->earn(Currency::Coins, coins);  // written and saved at once
  if (display) display->RefreshData();
}

float playerSpeed(Engine& e) {
  const VehicleController* car = activePlayerVehicle(e);
  return car ? car->speed() : 0.0f;
}

}  // namespace roadevents
}  // namespace kb
