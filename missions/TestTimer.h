#pragma once
// The handling trial's countdown: 90 s on the clock tagged "TimerTxtTest"; when it runs out the
// car's saved set-up comes back (whatever was only being tried goes) and the countdown object
// removes itself. A trial bought before then has been saved, so the reload keeps it.
#include <string>

#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

class VehicleCustomizer;

class TestTimer : public Component {
 public:
  int TimeRew = 0;                       // remaining whole seconds (halves to even)
  float timeValue = 90;                  // seconds left
  ui::Text* TxtDisplay = nullptr;        // found by tag "TimerTxtTest" at start
  VehicleCustomizer* customizer = nullptr;  // the scene's, found at start

  void start() override;
  void update() override;

 private:
  bool ended_ = false;
};


}  // namespace kb
