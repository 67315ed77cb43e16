#pragma once
// Nitrous: 0..100, burnt while the boost input is held on throttle, refilling slowly otherwise.

#include <algorithm>

namespace kb::vehicle {

class Nitrous {
 public:
  static constexpr float kMax = 100.0f;
  static constexpr float kBurnRate = 25.0f;    // per second: a full bottle lasts 4 s
  static constexpr float kRefillRate = 2.0f;   // per second once released
  static constexpr float kPush = 3.0f;         // m/s² of extra push while it burns

  void update(float dt, bool fitted, bool requested, float throttle) {
    active_ = fitted && requested && throttle > 0.1f && amount_ > 0.0f;
    if (active_) amount_ = std::max(0.0f, amount_ - kBurnRate * dt);
    else if (!requested) amount_ = std::min(kMax, amount_ + kRefillRate * dt);
  }
  float amount() const { return amount_; }                      // 0..100
  void setAmount(float a) { amount_ = std::clamp(a, 0.0f, kMax); }
  bool active() const { return active_; }
  float torqueFactor() const { return active_ ? 1.3f : 1.0f; }

 private:
  float amount_ = kMax;
  bool active_ = false;
};

}  // namespace kb::vehicle
