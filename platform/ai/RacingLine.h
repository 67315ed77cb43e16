#pragma once
// A racing line through a course of waypoints on the ground, and the fastest speed a car can hold
// along it.
//
// The course is a polyline of road centre points (the streets a race runs along) with a usable
// half width either side of it (the kerb less the car and a margin). The line starts as that
// polyline sampled every metre and is pulled straight in many passes, each point towards the
// middle of its neighbours and back inside the corridor: it runs wide into a bend, clips the inside
// and runs wide out of it. Its ends stay where they are (the grid and the finish).
//
// The speed profile is the classic three passes: the bend limit v = sqrt(mu g r) at every point,
// then forwards with what the engine can add (inside the friction circle), then backwards with
// what the brakes can take off. Its lap time is the minimum time of that car on that line.
#include <memory>
#include <vector>

#include "platform/runtime/Math.h"

namespace kb::ai {

struct RacingCourse {
  std::vector<Vec3> waypoints;  // road centre line, in driving order
  float halfWidth = 4.5f;       // m either side of it the car's centre may use
};

// What the car can do, as measured on it (see RacingDriver's measureLimits) or assumed by a driver.
struct CarLimits {
  float grip = 1.0f;                 // sideways acceleration limit in g
  float brake = 8.0f;                // m/s² at full brake on a straight
  float downforcePerMass = 0.0f;     // extra grip per (m/s)², as a fraction of g
  // full-throttle acceleration at speeds 0, step, 2·step ... (m/s²); the last value holds beyond
  std::vector<float> accel{4.0f};
  float accelStep = 2.0f;            // m/s between entries
  float topSpeed = 60.0f;            // m/s

  float accelAt(float v) const;
};

struct RacingLine {
  std::vector<Vec3> points;     // about a metre apart
  std::vector<float> s;         // distance along the line at each point
  std::vector<float> curvature; // 1/m, signed: positive bends to the right
  std::vector<float> roomLeft, roomRight;  // m the car may move off the line either side
  float length() const { return s.empty() ? 0.0f : s.back(); }
  size_t nearest(const Vec3& p, size_t hint, size_t window) const;  // index of the closest point
  Vec3 pointAt(float dist, size_t hint = 0) const;
  Vec3 directionAt(float dist, size_t hint = 0) const;
  Vec3 leftAt(size_t i) const;  // unit, to the left of the line at point i
};

RacingLine makeRacingLine(const RacingCourse& course, int passes = 600);

// Lines made ahead of the race that needs them, on a worker thread: making one takes tens of
// milliseconds, so the city asks for its courses' lines when it loads and a race start only picks
// its line up. Made once per course (the same points, width and passes) for the whole run.
// `prepare` starts making it and returns at once; `racingLineFor` returns it, waiting for the
// worker only when it is not done yet (or making it there and then when nobody asked before).
void prepareRacingLine(const RacingCourse& course, int passes = 600);
std::shared_ptr<const RacingLine> racingLineFor(const RacingCourse& course, int passes = 600);

// Speeds along `line` (one per point) for a car with `limits`, from `startSpeed` at the first point.
std::vector<float> speedProfile(const RacingLine& line, const CarLimits& limits, float startSpeed = 0.0f);
// Seconds to run the line with `profile`.
float profileTime(const RacingLine& line, const std::vector<float>& profile);

}  // namespace kb::ai
