#pragma once
// Turbo boost 0..30: builds with throttle once the engine is in its upper half, bleeds off without.

#include <algorithm>

namespace kb::vehicle {

class Turbo {
 public:
  static constexpr float kMaxBoost = 30.0f;

  void update(float dt, bool fitted, float throttle, float rpmFraction) {
    const bool building = fitted && throttle > 0.1f && rpmFraction > 0.35f;
    boost_ += building ? dt * kMaxBoost * throttle / 1.2f : -dt * kMaxBoost / 0.6f;
    boost_ = std::clamp(boost_, 0.0f, kMaxBoost);
  }
  float boost() const { return boost_; }                                       // 0..30
  float torqueFactor() const { return 1.0f + 0.3f * boost_ / kMaxBoost; }      // up to +30 %
  void reset() { boost_ = 0.0f; }

 private:
  float boost_ = 0.0f;
};

}  // namespace kb::vehicle
