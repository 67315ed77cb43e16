#pragma once
#include <cstdint>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

// The running delivery's clock, on the object made from the "Timer" template: counts down every
// frame, shows "mm:ss" in the HUD text tagged "TimerTxt" and keeps the whole seconds left for the
// time bonus. At 00:00 it removes itself 3 s later.
class TimerCountDown : public Component {
 public:
  int32_t TimeRew = 0;          // seconds left, rounded to the nearest (halves to even)
  float timeValue = 90;         // s left
  ui::Text* TxtDisplay = nullptr;

  void step(float dt);          // one frame of dt seconds
  void Remove();                // the timer object goes
  static std::string format(float seconds);  // "01:30" for 90 s; never below "00:00"

  void start() override;
  void update() override;
};

}  // namespace kb
