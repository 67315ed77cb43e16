#include <cmath>

#include "missions/DriftMission.h"
#include "platform/runtime/Engine.h"
#include "world/DriftManager.h"

namespace kb {

namespace {
std::string whole(float v) { return std::to_string(static_cast<int64_t>(std::round(v))); }
}  // namespace

std::string DriftCountDown::wholeSeconds(float seconds) { return whole(std::max(0.0f, seconds)); }

DriftManager* DriftCountDown::manager() const { return DriftScript ? DriftScript->GetComponent<DriftManager>() : nullptr; }

// The manager's pending coins are paid out and zeroed every 3 s, so a mission reads its running
// total instead: everything booked since the manager started, less what it held when the mission did.
float DriftCountDown::booked() const {
  const DriftManager* m = manager();
  return m ? m->Drift : 0.0f;
}

void DriftCountDown::begin(float seconds, float target) {
  CurrentTime = seconds;
  Target = target;
  startTotal_ = booked();
  DriftPoint = 0;
}

void DriftCountDown::step(float dt) {
  DriftPoint = std::max(0.0f, booked() - startTotal_);
  CurrentTime -= dt;
  if (CurrentTime <= 0) {
    CurrentTime = 0;
    if (FinishPanel) FinishPanel->SetActive(true);
    const bool won = DriftPoint >= Target;
    if (WinBanner) WinBanner->SetActive(won);
    if (LoseBanner) LoseBanner->SetActive(!won);
  }
  if (Timer) Timer->text = wholeSeconds(CurrentTime);
  const std::string points = whole(std::floor(DriftPoint)) + " / " + whole(Target);
  if (PointsTxt) PointsTxt->text = points;
  if (FinishPointsTxt) FinishPointsTxt->text = points;
}

void DriftCountDown::update() { step(engine().time().deltaTime); }

}  // namespace kb
