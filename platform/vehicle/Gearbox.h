#pragma once
// The gearbox and clutch: automatic or manual shifting, neutral and reverse.
// Gear numbers: -1 reverse, 0 neutral, 1..n forward.

#include "platform/vehicle/VehicleFigures.h"

namespace kb::vehicle {

class Gearbox {
 public:
  struct Drive {
    float throttle = 0.0f;    // 0..1 as pressed
    float brake = 0.0f;       // 0..1 as pressed
    float speedKmh = 0.0f;    // signed along the heading
    float rpm = 0.0f;         // engine, in gear: the driven wheels' spin through the present ratio
    float roadRpm = 0.0f;     // what the road speed alone would give in the present gear
    bool up = false, down = false;  // manual requests (edges already detected)
  };

  void update(float dt, const VehicleFigures& figures, const Drive& in);
  float ratio(const VehicleFigures& figures) const;  // relative ratio, negative in reverse, 0 in neutral
  int gear() const { return gear_; }
  bool shifting() const { return timer_ > 0.0f; }
  float clutch() const;                         // 0 open .. 1 engaged (open while shifting)
  bool neutral() const { return gear_ == 0; }
  void shiftTo(int gear, const VehicleFigures& figures);  // starts a shift (clutch opens for clutchInertia)
  void reset(int gear = 1) { gear_ = gear; timer_ = 0.0f; }

 private:
  int gear_ = 1;
  float timer_ = 0.0f;
};

}  // namespace kb::vehicle
