/*
 * Registers the handling trial's countdown by name: its reward time, remaining time, display and
 * customizer, with no operations to call.
 */
#include "missions/RegisterTestTimer.h"

#include "missions/TestTimer.h"
#include "platform/runtime/Registry.h"
#include "tuning/VehicleCustomizer.h"

namespace kb {

void registerTestTimer(Registry& r) {
  r.add<TestTimer>("TestTimer")
      .field("TimeRew", &TestTimer::TimeRew)
      .field("timeValue", &TestTimer::timeValue)
      .field("TxtDisplay", &TestTimer::TxtDisplay)
      .field("customizer", &TestTimer::customizer);
}

}  // namespace kb
