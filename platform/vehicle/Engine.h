#pragma once
// The engine: its speed, the torque it gives at the crank, the rev limiter, start and stop.

#include <vector>

#include "platform/vehicle/VehicleFigures.h"

namespace kb::vehicle {

// Linear lookup in evenly spaced samples over 0..1 (clamped). An empty table reads as 1.
float sampleCurve(const std::vector<float>& samples, float x);

class Engine {
 public:
  // coupledRpm: the speed the driven wheels impose through the gearbox; clutch 0..1 how firmly.
  void update(float dt, const VehicleFigures& figures, float throttle, float coupledRpm, float clutch);
  // Crank torque (N·m) at the present speed for this throttle, before turbo and nitrous; negative is
  // engine braking. Zero while stopped or while the limiter cuts.
  float torque(const VehicleFigures& figures, float throttle) const;

  float rpm() const { return rpm_; }                 // rpm
  bool running() const { return running_; }
  bool limiterCutting() const { return cutTimer_ > 0.0f; }
  void start(float idleRpm) { running_ = true; rpm_ = idleRpm; }
  void stop() { running_ = false; }

 private:
  float rpm_ = 800.0f;
  bool running_ = true;
  float cutTimer_ = 0.0f;  // s left of a rev-limiter cut
};

}  // namespace kb::vehicle
