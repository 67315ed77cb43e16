#pragma once
// The one driver-input record. Keyboard, gamepad, on-screen buttons, the racing AI and test scripts
// write it; the vehicle only reads it (values outside their ranges are clamped when read).

namespace kb::vehicle {

struct VehicleInputs {
  float throttle = 0.0f;   // 0..1
  float brake = 0.0f;      // 0..1; at a standstill in automatic it engages reverse
  float steer = 0.0f;      // -1 full left .. 1 full right
  float handbrake = 0.0f;  // 0..1
  float clutch = 0.0f;     // 0 engaged .. 1 fully pressed (manual driving)
  bool boost = false;      // nitrous
  bool gearUp = false;     // a request: acted on when it turns true
  bool gearDown = false;   // a request: acted on when it turns true
};

}  // namespace kb::vehicle
