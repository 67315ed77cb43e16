#include "platform/ai/RacingDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/simulation/VehicleController.h"
#include "platform/vehicle/Engine.h"

namespace kb::ai {
namespace {

constexpr float kG = 9.81f;
constexpr float kPassShare = 0.97f;  // a car ahead slower than this share of one's own pace is passed
constexpr float kPassRoom = 0.8f;     // m more than the side-by-side distance a pass takes
constexpr float kSkillSpread = 0.25f;  // a driver of skill s drives at 1 - kSkillSpread (1 - s) of the car's pace

Vec3 flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

// The engine's drive at a share of the cut-off, as the engine makes it at full throttle.
float driveAt(const vehicle::VehicleFigures& f, float x) {
  const float fade = std::clamp((1.0f - x) / 0.03f, 0.0f, 1.0f);
  return vehicle::sampleCurve(f.torqueCurve, x) * fade;
}

}  // namespace

CarLimits estimateLimits(const vehicle::VehicleFigures& f) {
  CarLimits l;
  // the tyres' peak friction, less what the load moving outwards in a bend costs the inner wheels
  const float rear = std::clamp(f.rearGrip, 0.6f, 1.2f);
  l.grip = f.tyreGrip * 0.86f * std::min(1.0f, 0.5f + 0.5f * rear);
  l.brake = std::min(l.grip * kG * 0.92f, 4.0f * f.brakeTorque / (std::max(500.0f, f.mass) * 0.33f));
  l.downforcePerMass = f.downforce / (std::max(500.0f, f.mass) * kG);
  l.topSpeed = f.maxSpeed / 3.6f;
  // only the bends and the braking steer a driver: out of a bend it asks for all the engine has
  // (inside the tyres' grip), so the engine it assumes is stronger than any car's
  l.accelStep = l.topSpeed;
  l.accel = {20.0f};
  return l;
}

float bestShiftRpm(const vehicle::VehicleFigures& f, int gear) {
  const size_t g = static_cast<size_t>(std::max(1, gear));
  if (g >= f.gearRatios.size()) return f.maxEngineRPM * 0.965f;
  const float now = f.gearRatios[g - 1], next = f.gearRatios[g];
  const float q = next / std::max(1e-3f, now);
  // the engine runs out of breath over the last 3 % before the cut-off and, pulling a car, never
  // quite gets through it: past that the shift only comes late
  constexpr float kLast = 0.965f;
  for (float x = 0.3f; x <= kLast; x += 0.0005f)
    if (driveAt(f, x) * now < driveAt(f, x * q) * next) return x * f.maxEngineRPM;
  return f.maxEngineRPM * kLast;
}

float powerToWeight(const vehicle::VehicleFigures& f) {
  float peak = 0.0f;
  for (float x = 0.05f; x <= 1.0f; x += 0.01f)
    peak = std::max(peak, driveAt(f, x) * f.maxEngineTorque * x * f.maxEngineRPM * (2.0f * 3.14159265f / 60.0f));
  return peak / std::max(1.0f, f.mass);
}

RacingDriver::RacingDriver(std::shared_ptr<const RacingLine> line, VehicleController& car, RacingStyle style, float lane)
    : line_(std::move(line)), car_(&car), style_(style), lane_(lane) {
  style_.skill = std::clamp(style_.skill, 0.0f, 1.0f);
  assumed_ = estimateLimits(car.figures());
  if (style_.grip > 0.0f) assumed_.grip = style_.grip;
  if (style_.brake > 0.0f) assumed_.brake = style_.brake;
  // skill and form are the share of the car a driver dares to use: of the grip in the bends, of
  // the brakes and of the throttle out of them (a drag starter uses it all; its skill is its reaction)
  const float form = style_.drag ? 1.0f : std::clamp(style_.pace, 0.5f, 1.0f) * (1.0f - kSkillSpread * (1.0f - style_.skill));
  assumed_.grip *= 0.98f * form * form;
  assumed_.brake *= 0.96f * form;
  throttleShare_ = form * form;
  profile_ = speedProfile(*line_, assumed_, 0.0f);
  if (!profile_.empty()) {
    // stop at the end of the run-out
    profile_.back() = 0.0f;
    for (size_t i = profile_.size() - 1; i > 0; --i) {
      const float ds = line_->s[i] - line_->s[i - 1];
      profile_[i - 1] = std::min(profile_[i - 1], std::sqrt(profile_[i] * profile_[i] + 2.0f * assumed_.brake * 0.7f * ds));
    }
  }
  offset_ = lane_;
  const Vec3 p = car.gameObject().transform.position();
  idx_ = line_->nearest(p, 0, line_->points.size());
  s_ = line_->points.empty() ? 0.0f : line_->s[idx_];
}

void RacingDriver::start() {
  if (started_) return;
  started_ = true;
  clock_ = 0.0f;
  // where it stands on the grid is where it starts from: it joins the line after the first metres
  if (!style_.drag && !line_->points.empty()) {
    const Vec3 p = car_->gameObject().transform.position();
    offset_ = glm::dot(flat(p - line_->points[idx_]), line_->leftAt(idx_));
  }
}

float RacingDriver::targetSpeed(float v) const {
  // the brakes take a moment to bite: look a little ahead for the slowest point
  const size_t ahead = idx_ + static_cast<size_t>(v * 0.45f) + 2;
  float t = 1e9f;
  for (size_t i = idx_; i <= ahead && i < profile_.size(); ++i) t = std::min(t, profile_[i]);
  return t;
}

void RacingDriver::reset() {
  // the last resort: back on the line, standing, facing along it
  const Vec3 p = line_->points[idx_];
  const Vec3 d = line_->directionAt(line_->s[idx_], idx_);
  car_->placeAt(p + Vec3(0, 0.3f, 0), glm::angleAxis(std::atan2(d.x, d.z), Vec3(0, 1, 0)));
  offset_ = 0.0f;
  ++resets_;
  tries_ = 0;
  stuck_ = reverseFor_ = 0.0f;
}

void RacingDriver::step(float dt, const std::vector<Obstacle>& others) {
  vehicle::VehicleModel* model = car_->model();
  if (!model || line_->points.size() < 2) return;
  const RacingLine& line = *line_;
  const Transform& t = car_->gameObject().transform;
  const Vec3 pos = t.position();
  const Vec3 fwd = glm::normalize(flat(t.rotation() * Vec3(0, 0, 1)));
  const Vec3 vel = flat(model->velocity());
  const float v = glm::dot(vel, fwd);

  // [SECTION] where it is on the line
  idx_ = line.nearest(pos, idx_, 25);
  {
    const size_t j = std::min(idx_, line.points.size() - 2);
    const Vec3 d = flat(line.points[j + 1] - line.points[j]);
    const float seg = std::max(1e-4f, glm::length(d));
    s_ = line.s[j] + std::clamp(glm::dot(flat(pos - line.points[j]), d) / seg, -1.0f, seg + 1.0f);
  }
  const Vec3 left = line.leftAt(idx_);
  const float across = glm::dot(flat(pos - line.points[idx_]), left);
  lateral_ = std::abs(across - offset_);

  if (!started_ || (style_.drag && clock_ < style_.reaction)) {
    if (started_) clock_ += dt;
    car_->setScriptInputs(0.0f, 0.0f, 0.0f, 1.0f);
    return;
  }
  clock_ += dt;
  // a drag starter changes gear itself, as a player with the manual box does, at the best engine speed
  bool shiftUp = false;
  if (style_.drag) {
    model->figures().automaticGear = false;
    const int gear = model->currentGear();
    if (gear >= 1 && !model->changingGear() && gear < static_cast<int>(model->figures().gearRatios.size()) &&
        model->engineRPM() >= bestShiftRpm(model->figures(), gear) - 20.0f)
      shiftUp = true;
  }

  // [SECTION] the others: alongside (never turn into them), ahead (pass or follow)
  const vehicle::VehicleFigures& f = model->figures();
  const float hw = f.dimensions.x * 0.5f, hl = f.dimensions.z * 0.5f;
  float lo = -line.roomRight[idx_], hi = line.roomLeft[idx_];
  float desired = style_.drag ? lane_ : 0.0f;
  float cap = 1e9f, yieldTo = 1e9f;
  const float vFree = targetSpeed(std::max(0.0f, v));
  // passes begin and go on only where no braking for a bend comes within the next stretch
  bool clearAhead = true;
  for (size_t k = idx_, last = std::min(profile_.size() - 1, idx_ + 60); k <= last && clearAhead; ++k)
    clearAhead = profile_[k] >= 0.9f * vFree;
  for (const Obstacle& o : others) {
    if (o.who == car_) continue;
    const Vec3 rel = flat(o.position - pos);
    if (glm::dot(rel, rel) > 60.0f * 60.0f) continue;
    const size_t j = line.nearest(o.position, idx_, 60);
    const Vec3 lj = line.leftAt(j);
    const float e = glm::dot(flat(o.position - line.points[j]), lj);
    const float ds = line.s[j] - s_;
    const float sep = hw + o.halfWidth + 0.9f;
    const float lenSum = hl + o.halfLength;
    const Vec3 dj = line.directionAt(line.s[j], j);
    const float vo = glm::dot(flat(o.velocity), dj);
    if (std::abs(ds) < lenSum + 2.5f) {
      if (across >= e) lo = std::max(lo, e + sep);
      else hi = std::min(hi, e - sep);
      // the car behind gives way to one alongside that it cannot keep clear of sideways
      if (ds > 0.0f && std::abs(across - e) < sep + 0.6f) yieldTo = std::min(yieldTo, std::max(0.0f, vo - 3.0f));
      continue;
    }
    if (ds <= 0.0f) continue;
    const float gap = ds - lenSum;
    const float closing = v - vo;
    // in the way where the car is now or where it is heading (and where the other is heading)
    const float eAhead = e + glm::dot(flat(o.velocity), lj) * 0.5f;
    const bool inTheWay = std::abs(e - across) < sep || std::abs(e - offset_) < sep || std::abs(eAhead - across) < sep;
    // pass a car a few per cent off this driver's pace (or one getting going again, or traffic)
    // on the side where the road has room for both from here to well past it
    const float followGap = 3.5f + 0.35f * std::max(0.0f, v);  // what it keeps behind a car it follows
    const bool slow = vo < kPassShare * vFree && (closing > 0.4f || gap < followGap + 4.0f);
    if (!style_.drag && slow && clearAhead && std::abs(e - desired) < sep && gap < followGap + 6.0f + std::max(0.0f, closing) * 3.0f) {
      // wide enough that, alongside, neither has to give way to the other
      const float candL = e + sep + kPassRoom, candR = e - sep - kPassRoom;
      float roomL = 1e9f, roomR = 1e9f;
      for (size_t k = idx_, last = std::min(line.points.size() - 1, j + 10); k <= last; ++k) {
        roomL = std::min(roomL, line.roomLeft[k]);
        roomR = std::min(roomR, line.roomRight[k]);
      }
      const bool okL = candL <= roomL;
      const bool okR = -candR <= roomR;
      const float was = desired;
      if (okL && (!okR || std::abs(candL - offset_) <= std::abs(candR - offset_))) desired = candL;
      else if (okR) desired = candR;
      if (desired != was) {
        passOffset_ = desired;
        passFor_ = 2.0f;
      }
    }
    if (inTheWay) {
      const float brakeRoom = std::max(0.0f, gap - followGap);
      cap = std::min(cap, std::sqrt(std::max(0.0f, vo) * std::max(0.0f, vo) + 2.0f * assumed_.brake * 0.9f * brakeRoom));
    }
  }
  if (!style_.drag) {
    // a pass once begun is held for a while, not given up the moment the other car looks quicker
    passFor_ = clearAhead ? passFor_ - dt : 0.0f;
    if (desired == 0.0f && passFor_ > 0.0f) desired = passOffset_;
    desired = std::clamp(desired, -line.roomRight[idx_], line.roomLeft[idx_]);
    if (lo <= hi) desired = std::clamp(desired, lo, hi);
    else cap = std::min(cap, yieldTo);  // squeezed between a car and the kerb: drop back
    if (std::abs(across - desired) > 0.5f || yieldTo < v - 1.0f) cap = std::min(cap, yieldTo);
    const float rate = 3.5f * dt;
    offset_ += std::clamp(desired - offset_, -rate, rate);
  } else {
    offset_ = lane_;
  }

  // [SECTION] speed
  float vt = std::min(targetSpeed(std::max(0.0f, v)), cap);
  if (!style_.drag && std::abs(offset_) > 0.5f) vt *= 1.0f - 0.015f * std::abs(offset_);
  const bool atEnd = s_ > line.length() - 2.0f;
  if (atEnd) vt = 0.0f;

  // [SECTION] steering: pure pursuit on the line moved by the offset
  const float look = 3.5f + 0.2f * std::max(0.0f, v);
  const size_t li = std::min(line.points.size() - 1, idx_ + static_cast<size_t>(look));
  const Vec3 target = line.pointAt(s_ + look, idx_) + line.leftAt(li) * offset_;
  const Vec3 to = flat(target - pos);
  const float lat = glm::dot(to, rightOf(fwd)), lon = glm::dot(to, fwd);
  const float alpha = std::atan2(lat, lon);
  const float dist = std::max(1.0f, glm::length(to));
  const float wheelbase = std::max(1.5f, f.dimensions.z * 0.6f);
  const float delta = std::atan(2.0f * wheelbase * std::sin(alpha) / dist);
  const float kmh = std::max(0.0f, v) * 3.6f;
  const float maxAngle = glm::radians(f.maxSteerAngle + (f.highSpeedSteerAngle - f.maxSteerAngle) * std::min(1.0f, kmh / 200.0f));
  float steer = std::clamp(delta / std::max(0.05f, maxAngle), -1.0f, 1.0f);

  // [SECTION] pedals
  float throttle = 0.0f, brake = 0.0f, handbrake = 0.0f;
  const float err = vt - v;
  if (err > 0.8f) throttle = throttleShare_;
  else if (err > 0.0f) throttle = std::min(throttleShare_, 0.35f + 0.8f * err);
  else if (err < -0.4f) brake = std::clamp(-err * 0.3f, 0.15f, 1.0f);
  if (atEnd && v < 1.0f) {
    throttle = brake = 0.0f;
    handbrake = 1.0f;
  }

  // [SECTION] stuck or turned round: back off with the wheel the other way; put back as the last resort
  const Vec3 dir = line.directionAt(s_, idx_);
  const float heading = std::atan2(fwd.x * dir.z - fwd.z * dir.x, glm::dot(fwd, dir));
  sinceRecovery_ += dt;
  if (!atEnd && reverseFor_ <= 0.0f) {
    const bool wants = vt > 3.0f && cap > 2.0f;
    if ((wants && v < 1.0f) || (std::abs(heading) > 1.9f && v < 4.0f)) stuck_ += dt;
    else if (v > 3.0f) stuck_ = 0.0f;
    if (stuck_ > 1.5f) {
      stuck_ = 0.0f;
      ++tries_;
      ++recoveries_;
      sinceRecovery_ = 0.0f;
      reverseFor_ = 1.2f;
    }
  }
  if (v > 6.0f && sinceRecovery_ > 5.0f) tries_ = 0;
  if (tries_ >= 4 || std::abs(across) > line.roomLeft[idx_] + line.roomRight[idx_] + 6.0f) {
    reset();
    car_->setScriptInputs(0.0f, 0.0f, 0.0f, 1.0f);
    return;
  }
  if (reverseFor_ > 0.0f) {
    reverseFor_ -= dt;
    throttle = handbrake = 0.0f;
    brake = 0.8f;
    steer = -steer;
  }
  if (throttle > 0.0f && firstThrottle_ < 0.0f) firstThrottle_ = clock_;
  steer_ = steer;
  car_->setScriptInputs(throttle, brake, steer, handbrake);
  if (shiftUp) car_->inputs().gearUp = true;
}

}  // namespace kb::ai
