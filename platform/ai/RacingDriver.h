#pragma once
// One racing opponent's driver: it follows a racing line at the speed the bends ahead allow for
// the grip it believes the car has, brakes where the braking distance says, passes slower cars on
// the side with room, never turns into a car alongside, and gets itself out when stuck or turned
// round. It writes the same four inputs a player gives; the car's physics is the player's.
//
// Skill and form on the day only change what the driver dares (the share of the grip it uses in
// the bends, how early it brakes, how hard it accelerates out) and, in a drag race, its reaction;
// the car is never helped or held back. There is no catch-up help.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ai/Driver.h"
#include "platform/ai/RacingLine.h"

namespace kb {
class VehicleController;
}
namespace kb::vehicle {
struct VehicleFigures;
}

namespace kb::ai {

// What a driver believes of a car from its figures (calibrated against driving the game's cars).
CarLimits estimateLimits(const vehicle::VehicleFigures& f);
// The engine speed at which shifting up from `gear` (1-based) gives the most drive at the wheels:
// where the torque in this gear falls to the next gear's at the same road speed, else just under
// the cut-off.
float bestShiftRpm(const vehicle::VehicleFigures& f, int gear);
// The engine's peak power over the car's mass, W/kg: what puts cars in one class.
float powerToWeight(const vehicle::VehicleFigures& f);

struct RacingStyle {
  float skill = 1.0f;       // 0..1
  float pace = 1.0f;        // this driver's form on the day: a share of its skill's speed (≤ 1)
  float reaction = 0.17f;   // s from the start to the throttle (drag races)
  bool drag = false;        // a straight sprint in its own lane: no passing, shifts at the best engine speed
  float grip = 0.0f;        // g, the car's measured grip (0: judged by its figures)
  float brake = 0.0f;       // m/s², its measured full braking (0: judged by its figures)
};

class RacingDriver {
 public:
  // `line` is shared by the race's opponents; `lane` moves this driver's line sideways (drag lanes).
  RacingDriver(std::shared_ptr<const RacingLine> line, VehicleController& car, RacingStyle style, float lane = 0.0f);

  void start();                                         // the lights are green
  void step(float dt, const std::vector<Obstacle>& others);

  VehicleController& car() const { return *car_; }
  const RacingStyle& style() const { return style_; }
  float progress() const { return s_; }                 // m along the line
  float offLine() const { return lateral_; }            // m from its own lane or chosen offset
  float offset() const { return offset_; }              // m, chosen offset left of the line
  bool started() const { return started_; }
  float sinceStart() const { return clock_; }
  float firstThrottleAt() const { return firstThrottle_; }  // s after the start (-1 before)
  int recoveries() const { return recoveries_; }        // backing-off manoeuvres
  int resets() const { return resets_; }                // put back on the line (last resort)
  const std::vector<float>& targetProfile() const { return profile_; }
  const CarLimits& assumed() const { return assumed_; }

 private:
  float targetSpeed(float v) const;
  void reset();

  std::shared_ptr<const RacingLine> line_;
  VehicleController* car_;
  RacingStyle style_;
  CarLimits assumed_;
  std::vector<float> profile_;
  float lane_ = 0.0f;
  float throttleShare_ = 1.0f;  // of full throttle it dares
  float passOffset_ = 0.0f, passFor_ = 0.0f;  // the offset of a pass under way, and how long it is held
  size_t idx_ = 0;
  float s_ = 0.0f, lateral_ = 0.0f, offset_ = 0.0f, steer_ = 0.0f;
  bool started_ = false;
  float clock_ = 0.0f, firstThrottle_ = -1.0f;
  float stuck_ = 0.0f, reverseFor_ = 0.0f, sinceRecovery_ = 100.0f;
  int tries_ = 0, recoveries_ = 0, resets_ = 0;
};

}  // namespace kb::ai
