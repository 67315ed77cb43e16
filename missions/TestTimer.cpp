/*
 * Runs a countdown that ends by calling LoadStats on the customizer and destroying its own object.
 * start looks up the text and the customizer only where they are unset, and update does the rest
 * frame by frame.
 */
#include "missions/TestTimer.h"


#include <cmath>
#include <cstdio>

#include "missions/TimerCountDown.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "tuning/VehicleCustomizer.h"

namespace kb {

void TestTimer::start() {
  Scene& s = gameObject().scene();
  if (!TxtDisplay) {
    // its own clock first (the trial's panel carries one), else the scene's
    GameObject* o = nullptr;
    for (GameObject* c : gameObject().children())
      if (c->tag == "TimerTxtTest") o = c;
    if (!o) o = s.findWithTag("TimerTxtTest");
    if (o) TxtDisplay = o->GetComponent<ui::Text>();
  }
  if (!customizer) customizer = s.findObjectOfType<VehicleCustomizer>(true);
}

void TestTimer::update() {
  if (ended_) return;
  // Zero still counts as running, so the end comes on the frame after timeValue first drops below
  // 0; format shows that negative rest as 00:00.
  if (timeValue >= 0) {
    timeValue -= engine().time().deltaTime;
  } else {
    ended_ = true;
    if (customizer) customizer->LoadStats();
    gameObject().scene().destroy(gameObject());
  }
  TimeRew = static_cast<int>(std::nearbyint(timeValue));
  if (TxtDisplay) TxtDisplay->text = TimerCountDown::format(timeValue);
}

}  // namespace kb
