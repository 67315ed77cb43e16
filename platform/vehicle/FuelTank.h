#pragma once
// The fuel tank, in litres. Burning stops at empty. Filling is not capped here: a gas station pours
// until its own target, which may end a little past the last step.

#include <algorithm>

namespace kb::vehicle {

class FuelTank {
 public:
  float level() const { return level_; }        // litres
  void setLevel(float litres) { level_ = std::max(0.0f, litres); }  // a gas station may pour a little past full
  void fill(float litres) { level_ = std::max(0.0f, level_ + litres); }
  void burn(float litres) { level_ = std::max(0.0f, level_ - std::max(0.0f, litres)); }
  bool empty() const { return level_ <= 0.0f; }
  // Burn rate in litres per second for the figure `consumption` (at full throttle and maximum rpm).
  static float rate(float consumption, float throttle, float rpmFraction) {
    return consumption * (0.08f + 0.92f * std::clamp(throttle, 0.0f, 1.0f)) * std::clamp(rpmFraction, 0.0f, 1.0f);
  }

 private:
  float level_ = 0.0f;
};

}  // namespace kb::vehicle
