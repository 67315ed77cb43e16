#include "platform/vehicle/Gearbox.h"

#include <algorithm>
#include <cmath>

namespace kb::vehicle {

float Gearbox::ratio(const VehicleFigures& figures) const {
  if (gear_ < 0) return -figures.reverseRatio;
  if (gear_ == 0 || figures.gearRatios.empty()) return 0.0f;
  return figures.gearRatios[std::min<size_t>(gear_, figures.gearRatios.size()) - 1];
}

float Gearbox::clutch() const {
  if (gear_ == 0 || timer_ > 0.0f) return 0.0f;
  return 1.0f;
}

void Gearbox::shiftTo(int gear, const VehicleFigures& figures) {
  const int top = static_cast<int>(figures.gearRatios.size());
  gear = std::clamp(gear, -1, top);
  if (gear == gear_) return;
  gear_ = gear;
  timer_ = std::max(0.0f, figures.clutchInertia);
}

void Gearbox::update(float dt, const VehicleFigures& figures, const Drive& in) {
  if (timer_ > 0.0f) timer_ = std::max(0.0f, timer_ - dt);
  const int top = static_cast<int>(figures.gearRatios.size());
  if (gear_ > top) gear_ = top;
  if (!figures.automaticGear) {
    if (in.up) shiftTo(gear_ + 1, figures);
    if (in.down) shiftTo(gear_ - 1, figures);
    return;
  }
  const bool standing = std::abs(in.speedKmh) < 2.0f;
  // Automatic: brake at a standstill selects reverse, throttle at a standstill selects first.
  if (standing && in.brake > 0.1f && in.throttle < 0.05f && gear_ >= 0) { shiftTo(-1, figures); return; }
  if (standing && in.throttle > 0.05f && gear_ <= 0) { shiftTo(1, figures); return; }
  if (gear_ <= 0) {
    if (gear_ == 0) shiftTo(1, figures);
    return;
  }
  if (shifting()) return;
  const float up = std::clamp(figures.gearShiftingThreshold, 0.3f, 1.0f) * figures.maxEngineRPM;
  const float down = up * 0.7f;  // the next gear down is taken when the road speed would hold it under this
  // Up by the engine's speed: at the shift point under throttle, and in any case before it would
  // over-rev; but not while spinning wheels rev it at a road speed the next gear could not hold
  // (it would come straight back down).
  if (gear_ < top && ((in.rpm > up && in.throttle > 0.05f) || in.rpm > figures.maxEngineRPM * 0.98f)) {
    const float next = figures.gearRatios[gear_] / figures.gearRatios[gear_ - 1];
    if (in.roadRpm * next > down) {
      shiftTo(gear_ + 1, figures);
      return;
    }
  }
  if (gear_ > 1) {
    // Down by the road speed, when the lower gear would still sit comfortably under the shift point.
    const float lower = figures.gearRatios[gear_ - 2] / figures.gearRatios[gear_ - 1];
    if (in.roadRpm * lower < down) shiftTo(gear_ - 1, figures);
  }
}

}  // namespace kb::vehicle
