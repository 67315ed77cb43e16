#include "missions/TestTimer.h"

#include <cmath>
#include <cstdio>

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "tuning/VehicleCustomizer.h"

namespace kb {

std::string testTimerText(float seconds) {
  const float t = seconds > 0 ? seconds : 0.0f;
  const int minutes = static_cast<int>(std::floor(t / 60.0f));
  const int secs = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, secs);
  return buf;
}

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
  if (timeValue >= 0) {
    timeValue -= engine().time().deltaTime;
  } else {
    ended_ = true;
    if (customizer) customizer->LoadStats();
    gameObject().scene().destroy(gameObject());
  }
  TimeRew = static_cast<int>(std::nearbyint(timeValue));
  if (TxtDisplay) TxtDisplay->text = testTimerText(timeValue);
}

}  // namespace kb
