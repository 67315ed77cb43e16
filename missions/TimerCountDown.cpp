/*
 * Counts a clock down through step, which update feeds with the frame time, and schedules the
 * object's own removal once the time is used up.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "missions/TimerCountDown.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"

namespace kb {

// Whole seconds are cut off, not rounded: 89.6 gives 01:29, while step stores 90 in TimeRew.
std::string TimerCountDown::format(float seconds) {
  const float t = std::max(0.0f, seconds);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(std::floor(t / 60.0f)), static_cast<int>(std::floor(std::fmod(t, 60.0f))));
  return buf;
}

void TimerCountDown::start() {
  if (GameObject* o = gameObject().scene().findWithTag("TimerTxt")) TxtDisplay = o->GetComponent<ui::Text>();
}

void TimerCountDown::step(float dt) {
  if (timeValue > 0) {
    // This branch runs on every frame after zero, so IsInvoking keeps a single Remove pending.
    timeValue -= dt;
  } else if (!IsInvoking("Remove")) {
    Invoke("Remove", 3.0f);  // the clock lingers at 00:00 for a moment, then goes
  }
  if (TxtDisplay) TxtDisplay->text = format(timeValue);
  TimeRew = std::max(0, static_cast<int32_t>(std::nearbyint(timeValue)));  // the default rounding: halves to even
}

void TimerCountDown::update() { step(engine().time().deltaTime); }

void TimerCountDown::Remove() { gameObject().scene().destroy(gameObject()); }

}  // namespace kb
