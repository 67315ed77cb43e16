#pragma once
// The tyre curve and the slip measures the vehicle reports.

#include <algorithm>
#include <cmath>

namespace kb::vehicle::tyre {

inline constexpr float kMinSlipSpeed = 0.5f;  // m/s: the floor under the forward speed in slip measures

// Sideways slip: the slip angle at the contact, in radians,
//   atan2(lateral velocity, max(|longitudinal velocity|, 0.5 m/s)),
// positive when the contact slides to the wheel's right. Straight driving and ordinary cornering stay
// well under 0.1; a handbrake turn or a power slide passes 0.25.
inline float sidewaysSlip(float lateral, float longitudinal) {
  return std::atan2(lateral, std::max(std::abs(longitudinal), kMinSlipSpeed));
}

// Forward slip: (wheel rim speed - ground speed) / max(|ground speed|, 0.5 m/s); positive when spinning.
inline float forwardSlip(float rimSpeed, float longitudinal) {
  return (rimSpeed - longitudinal) / std::max(std::abs(longitudinal), kMinSlipSpeed);
}

// Share of the peak sideways grip at slip angle `alpha` (rad): rises steeply, peaks near 0.15 rad
// (about 8.5°) and settles at about 80 % when sliding, so a slide is catchable but not glued.
inline float lateralCurve(float alpha) {
  constexpr float C = 1.4f;
  constexpr float B = 13.8f;  // tan(pi / (2 C)) / 0.15
  return std::sin(C * std::atan(B * std::abs(alpha)));
}

// Camber's small grip effect: up to +3 % at 3° either way, falling off beyond.
inline float camberGrip(float camberDeg) {
  const float c = std::abs(camberDeg);
  return std::clamp(1.0f + 0.01f * std::min(c, 3.0f) - 0.015f * std::max(0.0f, c - 3.0f), 0.7f, 1.03f);
}

inline constexpr float kSlidingShare = 0.8f;  // longitudinal grip of a spinning or locked wheel

// Share of the peak forward grip at forward slip `slip`: the whole of it up to the peak near 0.1 (a
// tyre pulls hardest slipping a little), falling to kSlidingShare by 0.3 and beyond.
inline float longitudinalCurve(float slip) {
  const float t = std::clamp((std::abs(slip) - 0.1f) / 0.2f, 0.0f, 1.0f);
  return 1.0f - (1.0f - kSlidingShare) * t * t * (3.0f - 2.0f * t);
}

}  // namespace kb::vehicle::tyre
