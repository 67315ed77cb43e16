#include "platform/ai/ParkingFollower.h"

#include <algorithm>
#include <cmath>

#include "platform/simulation/VehicleController.h"

namespace kb::ai::parking {
namespace {

// Steering to the driver's right turns the car counter-clockwise on the plane.
constexpr float kSteerSign = 1.0f;

struct Axles {
  float front = -1.35f, rear = 1.35f;  // m along the body's z (-z is the front)
};

Axles axlesOf(const vehicle::VehicleFigures& f) {
  Axles a;
  float fz = 0.0f, rz = 0.0f;
  int fn = 0, rn = 0;
  for (const auto& w : f.wheels) {
    if (w.front) {
      fz += w.mount.z;
      ++fn;
    } else {
      rz += w.mount.z;
      ++rn;
    }
  }
  if (fn > 0) a.front = fz / static_cast<float>(fn);
  if (rn > 0) a.rear = rz / static_cast<float>(rn);
  return a;
}

float headingOf(const vehicle::VehicleModel& m) {
  const Vec3 f = m.rotation() * vehicle::kForward;
  return std::atan2(f.x, f.z);
}

}  // namespace

Pose toPlane(const Vec3& p, float yaw) { return {p.z, p.x, wrapAngle(yaw)}; }
Vec3 toWorld(const Pose& p, float height) { return {p.y, height, p.x}; }

CarShape shapeOf(const VehicleController& car, float share) {
  const vehicle::VehicleFigures& f = const_cast<VehicleController&>(car).figures();
  const Axles a = axlesOf(f);
  CarShape s;
  s.length = f.dimensions.z;
  s.width = f.dimensions.x;
  s.wheelbase = std::max(0.5f, a.rear - a.front);
  s.rearOverhang = s.length * 0.5f - a.rear;
  // a second rear axle scrubs its tyres round a turn, so such a car turns wider than its front
  // wheels' angle says (the van needs nearly full lock forwards, and more than that backwards, for
  // what its geometry gives at 0.8): it plans its turns with a fifth less, and keeps lock in hand
  // to take out an offset
  int rearWheels = 0;
  for (const auto& w : f.wheels) rearWheels += w.front ? 0 : 1;
  if (rearWheels > 2) share *= 0.8f;
  s.maxCurvature = share * std::tan(glm::radians(f.maxSteerAngle)) / s.wheelbase;
  return s;
}

Pose bodyPose(const VehicleController& car) {
  const vehicle::VehicleModel& m = *car.model();
  return toPlane(m.position(), headingOf(m));
}

Pose rearAxlePose(const VehicleController& car) {
  const vehicle::VehicleModel& m = *car.model();
  const Axles a = axlesOf(m.figures());
  const Vec3 p = m.position() + m.rotation() * Vec3(0.0f, 0.0f, a.rear);
  return toPlane(p, headingOf(m));
}

Pose rearAxleFor(const CarShape& s, const Pose& body) {
  const float back = s.length * 0.5f - s.rearOverhang;
  return {body.x - back * std::cos(body.theta), body.y - back * std::sin(body.theta), body.theta};
}

// [SECTION] follower
ParkingFollower::ParkingFollower(VehicleController& car, const CarShape& shape, std::vector<PathPoint> path, FollowerTuning tuning)
    : car_(&car), shape_(shape), runs_(splitRuns(path)), t_(tuning) {
  for (const auto& r : runs_) {
    std::vector<float> s(r.size(), 0.0f);
    for (size_t i = 1; i < r.size(); ++i) s[i] = s[i - 1] + std::hypot(r[i].pose.x - r[i - 1].pose.x, r[i].pose.y - r[i - 1].pose.y);
    along_.push_back(std::move(s));
  }
  done_ = runs_.empty();
}

void ParkingFollower::write(float throttle, float brake, float steer, float handbrake) {
  car_->setScriptInputs(throttle, brake, steer, handbrake);
  // the physics step reads the model's record; headless rigs step the world without the
  // controller's fixed update, so the record goes to the model at once as well
  vehicle::VehicleInputs& in = car_->model()->inputs();
  in.throttle = throttle;
  in.brake = brake;
  in.steer = -steer;  // the model is the mirror image of the car (see VehicleController.h)
  in.handbrake = handbrake;
}

bool ParkingFollower::step(float dt) {
  if (done_) {
    write(0, 0, 0, 1);
    return true;
  }
  vehicle::VehicleModel& m = *car_->model();
  if (!m.engineRunning()) m.startEngine();
  const std::vector<PathPoint>& r = runs_[run_];
  const std::vector<float>& s = along_[run_];
  const int dir = r.front().direction;
  const Pose car = rearAxlePose(*car_);
  const float speed = m.signedSpeed() / 3.6f;  // m/s, + forwards

  // the nearest point ahead of the last one
  float bestD = 1e9f;
  size_t best = idx_;
  for (size_t i = idx_; i < r.size() && i < idx_ + 40; ++i) {
    const float d = std::hypot(r[i].pose.x - car.x, r[i].pose.y - car.y);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  idx_ = best;
  const PathPoint& p = r[idx_];
  const float travel = p.pose.theta + (dir < 0 ? kPi : 0.0f);
  const float tx = std::cos(travel), ty = std::sin(travel);
  const float dx = car.x - p.pose.x, dy = car.y - p.pose.y;
  const float e = -ty * dx + tx * dy;  // m, to the left of the way of travel
  const float psi = wrapAngle(car.theta + (dir < 0 ? kPi : 0.0f) - travel);
  crossTrack_ = e;
  worst_ = std::max(worst_, std::abs(e));
  const float remaining = s.back() - (s[idx_] + tx * dx + ty * dy);

  // the wheel turns a little behind the command: steer for the curvature a short way ahead
  const size_t ahead = std::min(r.size() - 1, idx_ + static_cast<size_t>(std::max(0.0f, std::abs(speed) * 0.15f / 0.05f)));
  const float k1 = 1.0f / (t_.settle * t_.settle), k2 = 2.0f / t_.settle;
  const float kTravel = r[ahead].curvature * static_cast<float>(dir) - k1 * e - k2 * std::sin(psi);
  const float kSteer = kTravel * static_cast<float>(dir);
  const float maxAngle = glm::radians(m.figures().maxSteerAngle);
  const float steer = std::clamp(kSteerSign * std::atan(kSteer * shape_.wheelbase) / maxAngle, -1.0f, 1.0f);

  const int gear = m.currentGear();
  const bool rightGear = dir > 0 ? gear > 0 : gear < 0;
  const float v = speed * static_cast<float>(dir);
  if (!stopping_ && (std::abs(e) > t_.lostAt || still_ > t_.stuckAfter)) {
    gaveUp_ = stopping_ = true;  // stand, then hand back for a new plan
    triggerSpeed_ = 0.0f;
  }
  if (!stopping_ && remaining < t_.stopWithin + t_.stopLead * std::max(0.0f, v)) {
    stopping_ = true;
    triggerSpeed_ = std::max(0.0f, v);
  }
  if (stopping_) {
    write(0, 0, steer, 1);
    standing_ = std::abs(speed) < 0.03f ? standing_ + dt : 0.0f;
    if (standing_ > 0.25f) {
      // how far past (or short of) the end it stood teaches the lead for the next stop
      if (!gaveUp_ && triggerSpeed_ > 0.05f)
        t_.stopLead = std::clamp(t_.stopLead - remaining / triggerSpeed_ * 0.8f, 0.0f, 0.8f);
      stopping_ = false;
      standing_ = still_ = 0.0f;
      integral_ = 0.0f;
      idx_ = 0;
      if (gaveUp_ || ++run_ >= runs_.size()) {
        done_ = true;
        run_ = std::min(run_, runs_.size() - 1);
      }
    }
    return done_;
  }
  still_ = rightGear && std::abs(speed) < 0.02f ? still_ + dt : 0.0f;
  if (!rightGear) {
    // an automatic box picks reverse for the brake and first for the throttle at a standstill
    if (std::abs(speed) > 0.3f) {
      write(0, 0, steer, 1);
    } else {
      write(dir > 0 ? 0.3f : 0.0f, dir > 0 ? 0.0f : 0.3f, steer, 0.0f);
    }
    return false;
  }
  const float target = std::max(t_.creep, std::min(t_.cruise, std::sqrt(2.0f * t_.stopAccel * std::max(0.0f, remaining - t_.stopWithin))));
  const float err = target - v;
  integral_ = std::clamp(integral_ + err * dt, -0.5f, 0.5f);
  float pedal = std::clamp(0.25f * err + 0.3f * integral_, 0.0f, 1.0f);
  float hand = 0.0f;
  if (err < -0.15f) {
    pedal = 0.0f;
    hand = std::clamp(-err * 0.8f, 0.0f, 1.0f);
  }
  // in automatic reverse the brake pedal drives and the throttle holds back
  if (dir > 0) write(pedal, 0, steer, hand);
  else write(0, pedal, steer, hand);
  return false;
}

// [SECTION] the demo
ParkingDemo::ParkingDemo(VehicleController& car, std::vector<Box> obstacles, PlannerSettings settings, const Pose& bodyGoal, FollowerTuning tuning)
    : car_(&car), shape_(shapeOf(car)), planner_(shape_, std::move(obstacles), settings), goal_(bodyGoal), tuning_(tuning) {}

bool ParkingDemo::plan() {
  if (result_.plans > retries_) return false;
  ++result_.plans;
  search_ = std::make_unique<PlanSearch>(planner_, rearAxlePose(*car_), rearAxleFor(shape_, goal_));
  return true;
}

bool ParkingDemo::planned() {
  ++planSteps_;
  if (!search_->advance(kChecksPerStep)) return false;
  PlanResult p = search_->result();
  search_.reset();
  if (!p.found) return true;
  result_.cusps += p.cusps;
  if (!follower_.empty()) tuning_.stopLead = follower_.front().stopLead();
  follower_.clear();
  follower_.emplace_back(*car_, shape_, std::move(p.path), tuning_);
  return true;
}

void ParkingDemo::finishShort() {
  const bool moved = !follower_.empty();
  result_.parked = moved && result_.positionError <= 0.10f && result_.headingError <= 1.5f;
  failed_ = !result_.parked;
  finished_ = true;
}

bool ParkingDemo::step(float dt) {
  if (finished_) {
    car_->setScriptInputs(0, 0, 0, 1);
    return true;
  }
  if (!search_ && follower_.empty() && !plan()) {
    failed_ = finished_ = true;
    return true;
  }
  result_.time += dt;
  if (search_) {
    // standing still on the handbrake while the plan is made
    car_->setScriptInputs(0, 0, 0, 1);
    const bool first = follower_.empty();
    if (!planned()) return false;
    if (follower_.empty() || (!first && follower_.front().done())) {
      // no way found (from the start, or on from where it stopped short)
      if (first) failed_ = true;
      else finishShort();
      finished_ = true;
      return true;
    }
    return false;
  }
  if (!follower_.front().step(dt)) return false;
  const Pose at = bodyPose(*car_);
  result_.positionError = std::hypot(at.x - goal_.x, at.y - goal_.y);
  result_.headingError = std::abs(glm::degrees(wrapAngle(at.theta - goal_.theta)));
  if (result_.positionError <= tolerance_ && result_.headingError <= headingTolerance_) {
    result_.parked = finished_ = true;
    return true;
  }
  // short of the goal (or off the path): plan again from here
  if (!plan()) {
    finishShort();
    return true;
  }
  return false;
}

}  // namespace kb::ai::parking
