#pragma once
// The parking demo driver: plans a way into a bay with the parking planner and drives it slowly,
// one run of one direction at a time, through the four inputs a player gives (throttle, brake,
// steer, handbrake) on the car's own vehicle model. It steers the middle of the rear axle onto the
// path (the planned curvature plus a correction that settles the offset over about a car's
// length), keeps walking pace, stops on the handbrake where the run ends, picks the other gear at a
// standstill the way an automatic box does, and when it stands short of the goal plans again from
// where it stopped.
//
// The plane of the planner is the ground seen from above: plane x is the world's +Z, plane y the
// world's +X, so a car heading along the world's +Z has heading 0 and steering to its right turns it
// counter-clockwise on the plane.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ai/ParkingPlanner.h"
#include "platform/runtime/Math.h"

namespace kb {
class VehicleController;
}

namespace kb::ai::parking {

// World to plane and back (positions on the ground, headings about +Y from +Z).
Pose toPlane(const Vec3& position, float yawRadians);
Vec3 toWorld(const Pose& p, float height);

// The car's shape and steering as the planner needs them, read from its figures: it plans its turns
// at `curvatureShare` of the lock (less with a second rear axle, which turns wider).
CarShape shapeOf(const VehicleController& car, float curvatureShare = 0.8f);
// Where the car stands now: the middle of its rear axle(s) and its heading, on the plane.
Pose rearAxlePose(const VehicleController& car);
// The same for the middle of its body (what a bay is measured against).
Pose bodyPose(const VehicleController& car);
// The rear-axle pose that puts the body's middle at `body`.
Pose rearAxleFor(const CarShape& shape, const Pose& body);

struct FollowerTuning {
  float cruise = 0.7f;        // m/s
  float creep = 0.1f;         // m/s, the least speed while a run has length left
  float stopAccel = 0.4f;     // m/s², the slowing towards a stop the speed plan allows
  float settle = 1.3f;        // m, the length over which an offset from the path is taken out
  float stopWithin = 0.005f;  // m short of a run's end where the handbrake goes on, besides the lead
  float stopLead = 0.1f;      // s: the handbrake goes on this long times the speed before the end
                              // (the brakes take a while to bite); learnt from every stop
  float lostAt = 0.35f;       // m off the path: stop and plan again
  float stuckAfter = 4.0f;    // s without moving while it should: stop and plan again
};

class ParkingFollower {
 public:
  ParkingFollower(VehicleController& car, const CarShape& shape, std::vector<PathPoint> path, FollowerTuning tuning = {});

  bool step(float dt);                 // one physics step; true once the car stands at the path's end (or gave up)
  bool done() const { return done_; }
  bool gaveUp() const { return gaveUp_; }               // off the path or stuck: stands, wants a new plan
  float stopLead() const { return t_.stopLead; }         // s, as learnt
  float crossTrack() const { return crossTrack_; }     // m, last offset from the path
  float worstCrossTrack() const { return worst_; }     // m, largest offset so far
  int run() const { return static_cast<int>(run_); }

 private:
  void write(float throttle, float brake, float steer, float handbrake);
  VehicleController* car_;
  CarShape shape_;
  std::vector<std::vector<PathPoint>> runs_;
  std::vector<std::vector<float>> along_;  // path length at each point of each run
  FollowerTuning t_;
  size_t run_ = 0, idx_ = 0;
  float integral_ = 0.0f, standing_ = 0.0f, crossTrack_ = 0.0f, worst_ = 0.0f, still_ = 0.0f;
  float triggerSpeed_ = 0.0f;  // m/s when the handbrake went on
  bool stopping_ = false, done_ = false, gaveUp_ = false;
};

struct DemoResult {
  bool parked = false;
  float positionError = 0.0f;  // m, body middle from the bay's
  float headingError = 0.0f;   // degrees
  float time = 0.0f;           // s, from the first step to standing still at the end
  int plans = 0;
  int cusps = 0;
};

// The whole demo: plan, follow, check, plan again from where the car stopped (up to `retries`
// times) until the body's middle is within `tolerance` m and `headingTolerance` degrees of the goal.
// Each plan runs in slices of `kChecksPerStep` collision checks, one slice a physics step (a few
// milliseconds at most); the car stands on its handbrake until the plan is ready.
class ParkingDemo {
 public:
  static constexpr int64_t kChecksPerStep = 6000;

  ParkingDemo(VehicleController& car, std::vector<Box> obstacles, PlannerSettings settings, const Pose& bodyGoal,
              FollowerTuning tuning = {});

  bool step(float dt);  // true when finished (parked, or given up)
  const DemoResult& result() const { return result_; }
  bool failed() const { return failed_; }
  bool planning() const { return search_ != nullptr; }
  int planSteps() const { return planSteps_; }  // physics steps spent waiting for plans

 private:
  bool plan();          // starts a plan from where the car stands; false when no more tries are left
  bool planned();       // the running plan advanced a slice; true once it is done (found or not)
  void finishShort();   // no way on from here: as close as it got is the result
  VehicleController* car_;
  CarShape shape_;
  ParkingPlanner planner_;
  Pose goal_;
  FollowerTuning tuning_;
  std::vector<ParkingFollower> follower_;  // empty until planned
  std::unique_ptr<PlanSearch> search_;     // the plan being made
  DemoResult result_;
  int planSteps_ = 0;
  bool failed_ = false, finished_ = false;
  float tolerance_ = 0.05f, headingTolerance_ = 0.8f;
  int retries_ = 5;
};

}  // namespace kb::ai::parking
