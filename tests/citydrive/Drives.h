#pragma once
// The drives the handling table is made of, each on the city's own colliders: standing at the spawn
// point, flat out from it, 0-100 and 100-0 on an avenue, and on the open ground beyond the west
// fence (the only stretch long and wide enough) the top speed, a steady turn, full lock and slides.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/citydrive/CityRig.h"

namespace kb::citydrive {

using vehicle::VehicleModel;

// Avenue x = 30 runs north the whole height of the city; the spawn point is in its kerb-side lane.
inline constexpr float kLaneX = 34.1f;
inline const Vec3 kAvenueSouth{kLaneX, 0.6f, -170.0f};
// The open ground beyond the west fence (farmland, solid and flat for two kilometres).
inline const Vec3 kOpenGround{-1330.0f, 0.6f, 0.0f};

inline bool isDriven(const VehicleModel& car, size_t wheel) {
  const auto d = car.figures().drivetrain;
  const bool front = car.figures().wheels[wheel].front;
  return d == vehicle::Drivetrain::FWD ? front : d == vehicle::Drivetrain::RWD ? !front : true;
}

inline float drivenSlip(const VehicleModel& car) {
  float s = 0.0f;
  for (size_t i = 0; i < car.wheelCount(); ++i)
    if (isDriven(car, i) && car.wheels()[i].grounded) s = std::max(s, std::abs(car.wheels()[i].forwardSlip));
  return s;
}

inline float rollDegrees(const VehicleModel& car) {
  const Vec3 right = car.rotation() * vehicle::kRight, up = car.rotation() * vehicle::kUp;
  return glm::degrees(std::atan2(right.y, up.y));
}

struct Rest {
  float heightSwing = 0.0f;  // m, highest minus lowest body height
  int framesShort = 0;       // steps with a wheel off the ground
  float creep = 0.0f;        // m, on the ground
};

inline Rest standStill(CityRig& rig, const content::CarInfo& info) {
  VehicleModel& car = rig.drive(info);
  const Vec3 start = car.position();
  float lo = 1e9f, hi = -1e9f;
  Rest r;
  rig.run(5.0f, [&](float) {
    lo = std::min(lo, car.position().y);
    hi = std::max(hi, car.position().y);
    r.framesShort += car.groundedWheels() < static_cast<int>(car.wheelCount());
  });
  r.heightSwing = hi - lo;
  const Vec3 moved = car.position() - start;
  r.creep = std::hypot(moved.x, moved.z);
  return r;
}

struct Straight {
  float deviation = 0.0f;     // m, furthest from the lane's line
  float shiftDrop = 0.0f;     // km/h, most speed lost over a gear change
  float limiterHeld = 0.0f;   // s, longest run on the limiter
  float slipSettled = 0.0f;   // s after the start when the driven wheels' slip last exceeded 0.3
  int topGear = 0;
  float speed = 0.0f;         // km/h at the end
};

// Flat out from the spawn point with the wheel straight for 8 s, or until the last junction before
// the north wall.
inline Straight flatOut(CityRig& rig, const content::CarInfo& info) {
  VehicleModel& car = rig.drive(info);
  const float x0 = car.position().x;
  Straight s;
  float before = 0.0f, lowest = 0.0f, onLimiter = 0.0f;
  bool shifting = false;
  car.inputs() = {};
  car.inputs().throttle = 1.0f;
  rig.run(8.0f, [&](float t) {
    if (car.position().z > 178.0f) return;
    s.deviation = std::max(s.deviation, std::abs(car.position().x - x0));
    const float v = car.speed();
    if (car.changingGear() && !shifting) before = v, lowest = v;
    if (car.changingGear()) lowest = std::min(lowest, v);
    if (!car.changingGear() && shifting) s.shiftDrop = std::max(s.shiftDrop, before - std::min(lowest, v));
    shifting = car.changingGear();
    onLimiter = car.engineRPM() > car.figures().maxEngineRPM * 0.985f ? onLimiter + kStep : 0.0f;
    s.limiterHeld = std::max(s.limiterHeld, onLimiter);
    if (drivenSlip(car) > 0.3f) s.slipSettled = t + kStep;
    s.topGear = std::max(s.topGear, car.currentGear());
    s.speed = v;
  });
  return s;
}

// Drives flat out from a standstill until `kmh`; the time taken (limit when never).
inline float accelerate(CityRig& rig, VehicleModel& car, float kmh, float limit = 30.0f) {
  car.inputs() = {};
  car.inputs().throttle = 1.0f;
  float t = 0.0f;
  while (t < limit && car.speed() < kmh) {
    rig.world().step();
    t += kStep;
  }
  car.inputs() = {};
  return t;
}

// 0-100 km/h on the avenue from its south end.
inline float zeroToHundred(CityRig& rig, const content::CarInfo& info, float torque) {
  VehicleModel& car = rig.drive(info, &kAvenueSouth);
  car.setMaximumTorque(torque);
  return accelerate(rig, car, 100.0f);
}

// 0-100 km/h on the avenue, watching what holds the car back: the share of the time in gear when
// traction control held a driven wheel at its tyre's limit, and, over those moments below 60 km/h
// (where drag is small), the push the car got as a share of what the driven tyres could pass on.
struct Sprint {
  float time = 0.0f;         // s
  float tyreLimited = 0.0f;  // 0..1 of the time in gear
  float gripUsed = 0.0f;     // mass x acceleration over the driven tyres' friction x load
};

inline Sprint sprintToHundred(CityRig& rig, const content::CarInfo& info, float torque) {
  VehicleModel& car = rig.drive(info, &kAvenueSouth);
  car.setMaximumTorque(torque);
  car.inputs() = {};
  car.inputs().throttle = 1.0f;
  const vehicle::VehicleFigures& f = car.figures();
  Sprint s;
  int inGear = 0, limited = 0;
  double pushed = 0.0, grip = 0.0;
  while (s.time < 30.0f && car.speed() < 100.0f) {
    float tyres = 0.0f;
    for (size_t i = 0; i < car.wheelCount(); ++i)
      if (isDriven(car, i)) tyres += f.tyreGrip * (f.wheels[i].front ? 1.0f : f.rearGrip) * car.wheels()[i].load;
    const float before = car.speed() / 3.6f;
    rig.world().step();
    s.time += kStep;
    if (car.changingGear()) continue;
    ++inGear;
    if (!car.tcsActing()) continue;
    ++limited;
    if (car.speed() < 60.0f) {
      pushed += f.mass * (car.speed() / 3.6f - before) / kStep;
      grip += tyres;
    }
  }
  car.inputs() = {};
  s.tyreLimited = inGear ? static_cast<float>(limited) / static_cast<float>(inGear) : 0.0f;
  s.gripUsed = grip > 0.0 ? static_cast<float>(pushed / grip) : 0.0f;
  return s;
}

struct Stop {
  float distance = 0.0f;  // m
  bool abs = false;       // ABS stepped in on the way
};

// 100-0 km/h on the avenue.
inline Stop stopFromHundred(CityRig& rig, const content::CarInfo& info, float brakeTorque) {
  VehicleModel& car = rig.drive(info, &kAvenueSouth);
  car.setMaximumBrake(brakeTorque);
  car.setVelocity(car.rotation() * vehicle::kForward * (100.0f / 3.6f));
  const Vec3 start = car.position();
  car.inputs() = {};
  car.inputs().brake = 1.0f;
  Stop s;
  float t = 0.0f;
  while (t < 15.0f && car.speed() > 0.5f) {
    rig.world().step();
    s.abs = s.abs || car.absActing();
    t += kStep;
  }
  car.inputs() = {};
  s.distance = glm::length(car.position() - start);
  return s;
}

// Flat out on the open ground from just under the maximum speed: the speed it settles on.
inline float topSpeed(CityRig& rig, const content::CarInfo& info, float maxSpeed) {
  VehicleModel& car = rig.drive(info, &kOpenGround, -90.0f);
  car.setMaximumSpeed(maxSpeed);
  car.setVelocity(car.rotation() * vehicle::kForward * (maxSpeed * 0.9f / 3.6f));
  car.inputs() = {};
  car.inputs().throttle = 1.0f;
  float peak = 0.0f;
  rig.run(15.0f, [&](float t) { if (t > 10.0f) peak = std::max(peak, car.speed()); });
  return peak;
}

// A steady turn at about 60 km/h, the steering held where the sideways pull is 0.6 g: the body roll.
inline float rollInTurn(CityRig& rig, const content::CarInfo& info, float g = 0.6f, float* held = nullptr) {
  VehicleModel& car = rig.drive(info, &kOpenGround, -90.0f);
  car.setVelocity(car.rotation() * vehicle::kForward * (60.0f / 3.6f));
  float steer = 0.1f, rollSum = 0.0f;
  int samples = 0;
  car.inputs() = {};
  rig.run(8.0f, [&](float t) {
    const float v = car.speed() / 3.6f;
    const float yaw = std::abs(rig.world().angularVelocity(car.body()).y);
    const float pull = v * yaw / 9.81f;
    steer = std::clamp(steer + (g - pull) * 0.02f, 0.0f, 1.0f);
    car.inputs().steer = steer;
    car.inputs().throttle = std::clamp((60.0f - car.speed()) * 0.1f, 0.0f, 1.0f);
    if (t > 5.0f) rollSum += std::abs(rollDegrees(car)), ++samples;
    if (held) *held = pull;
  });
  return samples ? rollSum / static_cast<float>(samples) : 0.0f;
}

// Full lock at 100 km/h for one second: the heading change, degrees.
inline float fullLockHeading(CityRig& rig, const content::CarInfo& info) {
  VehicleModel& car = rig.drive(info, &kOpenGround, -90.0f);
  car.setVelocity(car.rotation() * vehicle::kForward * (100.0f / 3.6f));
  const float h0 = rig.heading();
  car.inputs() = {};
  car.inputs().steer = 1.0f;
  rig.run(1.0f);
  float d = rig.heading() - h0;
  while (d > glm::pi<float>()) d -= 2.0f * glm::pi<float>();
  while (d < -glm::pi<float>()) d += 2.0f * glm::pi<float>();
  return std::abs(glm::degrees(d));
}

// Longest run (s) with the rear wheels sliding sideways past 0.25 rad.
struct SlipWatch {
  float run = 0.0f, longest = 0.0f;
  void sample(const VehicleModel& car) {
    run = car.sliding() ? run + kStep : 0.0f;
    longest = std::max(longest, run);
  }
};

// The handbrake pulled for a second in a full-lock turn from 50 km/h.
inline float handbrakeSlide(CityRig& rig, const content::CarInfo& info) {
  VehicleModel& car = rig.drive(info, &kOpenGround, -90.0f);
  car.setVelocity(car.rotation() * vehicle::kForward * (50.0f / 3.6f));
  SlipWatch w;
  car.inputs() = {};
  rig.run(3.0f, [&](float t) {
    car.inputs().steer = t > 0.1f ? 1.0f : 0.0f;
    car.inputs().handbrake = t > 0.1f && t < 1.1f ? 1.0f : 0.0f;
    w.sample(car);
  });
  return w.longest;
}

// A power slide: into a full-lock turn at 45 km/h on full throttle; once the tail is out the driver
// holds it with the steering alone, winding off lock as the slide grows past half a radian.
inline float powerSlide(CityRig& rig, const content::CarInfo& info) {
  VehicleModel& car = rig.drive(info, &kOpenGround, -90.0f);
  car.setVelocity(car.rotation() * vehicle::kForward * (45.0f / 3.6f));
  SlipWatch w;
  bool out = false;
  car.inputs() = {};
  rig.run(6.0f, [&](float) {
    const float slip = std::abs(car.rearRightSidewaysSlip());
    out = out || slip > 0.35f;
    car.inputs().throttle = 1.0f;
    car.inputs().steer = out ? std::clamp(2.5f * (0.5f - slip), -1.0f, 1.0f) : 1.0f;
    w.sample(car);
  });
  return w.longest;
}

// The power slide a player starts: into a full-lock turn at 35 km/h on full throttle, both held
// for 5 s; then the driver lets go of both and the car should gather itself.
struct HeldSlide {
  float sliding = 0.0f;   // s, longest run with the rear past 0.25 rad while both are held
  float peak = 0.0f;      // rad, largest rear slip while held
  float recovery = 0.0f;  // s after letting go until the rear stays under 0.25 rad (4 s: never)
};

inline HeldSlide powerSlideHeld(CityRig& rig, const content::CarInfo& info, bool tcs) {
  VehicleModel& car = rig.drive(info, &kOpenGround, -90.0f);
  car.setTCS(tcs);
  car.setVelocity(car.rotation() * vehicle::kForward * (35.0f / 3.6f));
  SlipWatch w;
  HeldSlide h;
  car.inputs() = {};
  car.inputs().throttle = 1.0f;
  car.inputs().steer = 1.0f;
  rig.run(5.0f, [&](float) {
    w.sample(car);
    h.peak = std::max(h.peak, std::abs(car.rearRightSidewaysSlip()));
  });
  h.sliding = w.longest;
  car.inputs() = {};
  rig.run(4.0f, [&](float t) {
    if (car.sliding()) h.recovery = t + kStep;
  });
  return h;
}

// A handbrake turn in the front-drive manner: full lock and the handbrake for a second from
// 50 km/h, then the wheel straight and no throttle. How long the rear goes on sliding, and how far
// the car turns after the handbrake is let go.
struct Recovery {
  float time = 0.0f;    // s after letting go until the rear stays under 0.25 rad (3 s: never)
  float turned = 0.0f;  // degrees of heading after letting go
};

inline Recovery handbrakeRecovery(CityRig& rig, const content::CarInfo& info) {
  VehicleModel& car = rig.drive(info, &kOpenGround, -90.0f);
  car.setVelocity(car.rotation() * vehicle::kForward * (50.0f / 3.6f));
  car.inputs() = {};
  rig.run(1.1f, [&](float t) {
    car.inputs().steer = t > 0.1f ? 1.0f : 0.0f;
    car.inputs().handbrake = t > 0.1f ? 1.0f : 0.0f;
  });
  car.inputs() = {};
  Recovery r;
  float last = rig.heading();
  rig.run(3.0f, [&](float t) {
    if (car.sliding()) r.time = t + kStep;
    float d = rig.heading() - last;
    while (d > glm::pi<float>()) d -= 2.0f * glm::pi<float>();
    while (d < -glm::pi<float>()) d += 2.0f * glm::pi<float>();
    r.turned += std::abs(glm::degrees(d));
    last = rig.heading();
  });
  return r;
}

// Flat out from a standstill at the avenue's south end: the time from 40 to 110 km/h (30 s: never),
// with the engine's maximum torque at `torque`, and the share of that time in gear when traction
// control held a driven wheel at its tyre's limit.
struct RollOn {
  float time = 30.0f;        // s
  float tyreLimited = 0.0f;  // 0..1
};

inline RollOn fortyToHundredTen(CityRig& rig, const content::CarInfo& info, float torque) {
  VehicleModel& car = rig.drive(info, &kAvenueSouth);
  car.setMaximumTorque(torque);
  car.inputs() = {};
  car.inputs().throttle = 1.0f;
  float t = 0.0f, from = -1.0f;
  int inGear = 0, limited = 0;
  while (t < 30.0f && car.speed() < 110.0f) {
    rig.world().step();
    t += kStep;
    if (from < 0.0f && car.speed() >= 40.0f) from = t;
    if (from < 0.0f || car.changingGear()) continue;
    ++inGear;
    limited += car.tcsActing() ? 1 : 0;
  }
  car.inputs() = {};
  RollOn r;
  if (from >= 0.0f && car.speed() >= 110.0f) r.time = t - from;
  r.tyreLimited = inGear ? static_cast<float>(limited) / static_cast<float>(inGear) : 0.0f;
  return r;
}

// Flat out from a standstill: the road speed (km/h) at which the automatic box leaves first gear.
inline float firstGearEnd(CityRig& rig, const content::CarInfo& info) {
  VehicleModel& car = rig.drive(info, &kAvenueSouth);
  car.inputs() = {};
  car.inputs().throttle = 1.0f;
  float t = 0.0f, v = 0.0f;
  while (t < 20.0f && car.currentGear() <= 1) {
    v = car.speed();
    rig.world().step();
    t += kStep;
  }
  car.inputs() = {};
  return v;
}

// Nose and tail under a full stop from 100 km/h: how far (m) the body's front and rear ends move
// down (positive) or up (negative) from where they ride, the largest over the first second.
struct Dive {
  float nose = 0.0f, tail = 0.0f;
};

inline Dive brakeDive(CityRig& rig, const content::CarInfo& info) {
  VehicleModel& car = rig.drive(info, &kAvenueSouth);
  car.setVelocity(car.rotation() * vehicle::kForward * (100.0f / 3.6f));
  rig.run(0.5f);
  const float half = car.figures().dimensions.z * 0.5f;
  auto ends = [&] {
    const Vec3 p = car.position(), f = car.rotation() * vehicle::kForward;
    return std::pair<float, float>{p.y + f.y * half, p.y - f.y * half};
  };
  const auto [nose0, tail0] = ends();
  car.inputs() = {};
  car.inputs().brake = 1.0f;
  Dive d;
  rig.run(1.0f, [&](float) {
    const auto [nose, tail] = ends();
    if (std::abs(nose0 - nose) > std::abs(d.nose)) d.nose = nose0 - nose;
    if (std::abs(tail0 - tail) > std::abs(d.tail)) d.tail = tail0 - tail;
  });
  car.inputs() = {};
  return d;
}

}  // namespace kb::citydrive
