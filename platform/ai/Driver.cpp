/*
 * Drives a car along a polyline that grows ahead of it and is trimmed behind. Each step extends
 * the path, finds the car on it, takes the nearest of obstacle and junction stop as the gap, and
 * turns gap and bend speed into an acceleration, then into pedals and steering. Points, lengths
 * and bend speeds are parallel arrays, and idx_ and s_ mark the car's place in them. Call place
 * before step, since step does nothing with fewer than two points.
 */
#include "platform/ai/Driver.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/simulation/VehicleController.h"

namespace kb::ai {
namespace {

Vec3 flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

// The radius is the product of the sides over four times the area, and cross2 is twice the area.
// Sides 3, 4 and 5 give 60 / (2 * 12) = 2.5. Height is ignored.
float circumradius(const Vec3& a, const Vec3& b, const Vec3& c) {
  const float ab = glm::length(flat(b - a)), bc = glm::length(flat(c - b)), ca = glm::length(flat(a - c));
  const Vec3 u = flat(b - a), w = flat(c - a);
  const float cross2 = std::abs(u.x * w.z - u.z * w.x);
  // Points nearly in line would divide by almost zero; the huge radius means no bend limit.
  if (cross2 < 1e-4f) return 1e6f;
  return ab * bc * ca / (2.0f * cross2);
}

}  // namespace

// Asking again while already holding succeeds, so a repeated request is harmless.
bool JunctionQueue::tryHold(int junction, const void* who) {
  const void*& h = holder_[static_cast<size_t>(junction)];
  if (h && h != who) return false;
  h = who;
  return true;
}

void JunctionQueue::release(int junction, const void* who) {
  if (holder_[static_cast<size_t>(junction)] == who) holder_[static_cast<size_t>(junction)] = nullptr;
}

void JunctionQueue::releaseAll(const void* who) {
  for (const void*& h : holder_)
    if (h == who) h = nullptr;
}

Driver::Driver(const RoadGraph& graph, VehicleController& car, DriverTuning tuning) : graph_(&graph), car_(&car), tuning_(tuning) {
  const Vec3 d = car.figures().dimensions;
  halfWidth_ = d.x * 0.5f;
  halfLength_ = d.z * 0.5f;
}

void Driver::append(const Vec3& p) {
  if (!pts_.empty()) {
    const float d = glm::length(flat(p - pts_.back()));
    // Near-duplicate points are dropped, so no segment has zero length for directionAt to
    // normalize.
    if (d < 0.05f) return;
    len_.push_back(len_.back() + d);
  } else {
    len_.push_back(s_);
  }
  pts_.push_back(p);
  vmax_.push_back(1e6f);
  const size_t n = pts_.size();
  // A bend needs both neighbours, so the limit goes to the middle point once the third arrives. A
  // radius of 12 m at 3 m/s² allows sqrt(36) = 6 m/s.
  if (n >= 3) vmax_[n - 2] = std::sqrt(tuning_.lateralAccel * circumradius(pts_[n - 3], pts_[n - 2], pts_[n - 1]));
}

void Driver::place(int lane, float along, const Chooser& choose) {
  pts_.clear();
  len_.clear();
  vmax_.clear();
  crossings_.clear();
  pieces_.clear();
  idx_ = 0;
  s_ = 0.0f;
  stalled_ = reverseFor_ = 0.0f;
  tries_ = 0;
  const Lane& l = graph_->lanes()[static_cast<size_t>(lane)];
  tail_ = lane;
  // The next lane is chosen already here because the turn towards it decides where this lane's
  // straight part ends.
  tailNext_ = choose(*graph_, lane);
  const float end = l.length - graph_->turnStart(lane, tailNext_);
  // Keeps the two points at least half a metre apart, so append accepts both and localize has a
  // segment to work on.
  along = std::min(along, end - 0.5f);
  pieces_.push_back({0.0f, lane});
  append(l.a + l.dir * along);
  append(l.a + l.dir * end);
  localize();
}

void Driver::extend(const Chooser& choose) {
  const Lane& l = graph_->lanes()[static_cast<size_t>(tail_)];
  const int next = tailNext_;
  const float h = graph_->junctionHalf();
  const float start = graph_->turnStart(tail_, next), end = graph_->turnEnd(tail_, next);
  const float sTurn = len_.back();
  graph_->appendTurn(tail_, next, pts_);
  // appendTurn wrote straight into the points; give them their lengths and bends
  std::vector<Vec3> turn(pts_.begin() + static_cast<long>(len_.size()), pts_.end());
  pts_.resize(len_.size());
  for (const Vec3& p : turn) append(p);
  const float sJoin = len_.back();
  Crossing c;
  c.junction = l.to;
  // start and h are both measured back from the lane's end. With start 9 and h 6, the square
  // begins 3 m after the turn does. sOut mirrors this on the next lane.
  c.sIn = sTurn + (start - h);
  c.sOut = sJoin - (end - h);
  crossings_.push_back(c);
  const Lane& n = graph_->lanes()[static_cast<size_t>(next)];
  pieces_.push_back({sJoin, next});
  tail_ = next;
  tailNext_ = choose(*graph_, next);
  // The maximum keeps the new straight at least half a metre long when the next lane is too short
  // for both its turns.
  append(n.a + n.dir * std::max(end + 0.5f, n.length - graph_->turnStart(next, tailNext_)));
}

void Driver::localize() {
  const Vec3 p = car_->gameObject().transform.position();
  float best = 1e9f;
  size_t bestI = idx_;
  float bestT = 0.0f;
  // The search runs forward from the last segment over at most twelve, so the place never slips
  // back or jumps to a distant stretch that passes close by.
  const size_t last = std::min(pts_.size() - 1, idx_ + 12);
  for (size_t i = idx_; i < last; ++i) {
    const Vec3 a = pts_[i], d = flat(pts_[i + 1] - a);
    const float segLen = len_[i + 1] - len_[i];
    const float t = std::clamp(glm::dot(flat(p - a), d) / std::max(1e-4f, segLen * segLen), 0.0f, 1.0f);
    const float dist = glm::length(flat(p - (a + d * t)));
    // The small margin lets the earlier segment win a tie, as at a shared corner.
    if (dist < best - 1e-3f) {
      best = dist;
      bestI = i;
      bestT = t;
    }
  }
  idx_ = bestI;
  s_ = len_[bestI] + bestT * (len_[bestI + 1] - len_[bestI]);
  lateral_ = best;
}

Vec3 Driver::pointAt(float s) const {
  // Starts from the car's segment, so only lengths from there on are meaningful; beyond the last
  // point the clamp returns that point.
  size_t i = idx_;
  while (i + 2 < pts_.size() && len_[i + 1] < s) ++i;
  const float seg = len_[i + 1] - len_[i];
  const float t = std::clamp((s - len_[i]) / std::max(1e-4f, seg), 0.0f, 1.0f);
  return pts_[i] + (pts_[i + 1] - pts_[i]) * t;
}

Vec3 Driver::directionAt(float s) const {
  size_t i = idx_;
  while (i + 2 < pts_.size() && len_[i + 1] < s) ++i;
  return glm::normalize(flat(pts_[i + 1] - pts_[i]));
}

int Driver::laneAt(float s) const {
  int lane = pieces_.empty() ? -1 : pieces_.front().lane;
  for (const Piece& p : pieces_)
    if (p.s <= s) lane = p.lane;
  return lane;
}

float Driver::allowedSpeed(float v) const {
  float allowed = tuning_.desiredSpeed;
  const float reach = v * v / (2.0f * tuning_.comfortBrake) + 15.0f;
  for (size_t i = idx_; i < pts_.size() && len_[i] < s_ + reach; ++i) {
    const float d = std::max(0.0f, len_[i] - s_ - halfLength_);
    // The speed from which the car can still slow to the bend's limit over d, using 60% of the
    // comfortable braking. A 6 m/s bend 10 m ahead allows sqrt(36 + 2 * 2.7 * 10), about 9.5 m/s.
    allowed = std::min(allowed, std::sqrt(vmax_[i] * vmax_[i] + 2.0f * tuning_.comfortBrake * 0.6f * d));
  }
  return allowed;
}

bool Driver::lost() const { return lateral_ > 4.5f || (std::abs(heading_) > 1.2f && lateral_ > 1.5f) || tries_ >= 3; }

void Driver::step(float dt, const std::vector<Obstacle>& others, JunctionQueue& junctions, const Chooser& choose, const Vec3* chase) {
  vehicle::VehicleModel* model = car_->model();
  if (!model || pts_.size() < 2) return;
  while (len_.back() - s_ < 60.0f) extend(choose);
  localize();
  // forget what lies behind
  if (idx_ > 24) {
    // Four points stay behind the car: idx_ 25 drops 21 and becomes 4. The remaining lengths are
    // not shifted, because s_, crossings_ and pieces_ count from the same origin. All three arrays
    // must be cut alike.
    const long drop = static_cast<long>(idx_) - 4;
    pts_.erase(pts_.begin(), pts_.begin() + drop);
    len_.erase(len_.begin(), len_.begin() + drop);
    vmax_.erase(vmax_.begin(), vmax_.begin() + drop);
    idx_ -= static_cast<size_t>(drop);
  }
  while (pieces_.size() > 1 && pieces_[1].s < s_ - 20.0f) pieces_.erase(pieces_.begin());

  const Transform& t = car_->gameObject().transform;
  const Vec3 pos = t.position();
  const Vec3 fwd = glm::normalize(flat(t.rotation() * Vec3(0, 0, 1)));
  const Vec3 vel = model->velocity();
  // Only forward motion counts; a car rolling backwards has v = 0.
  const float v = std::max(0.0f, glm::dot(flat(vel), fwd));
  const Vec3 pathDir = directionAt(s_);
  heading_ = std::atan2(fwd.x * pathDir.z - fwd.z * pathDir.x, glm::dot(fwd, pathDir));

  // [SECTION] what is ahead on the path
  float gap = 1e9f, leaderV = 0.0f;
  const float reach = 12.0f + v * 3.0f;
  for (const Obstacle& o : others) {
    if (o.who == this) continue;
    const Vec3 rel = flat(o.position - pos);
    if (glm::dot(rel, rel) > (reach + 8.0f) * (reach + 8.0f)) continue;
    for (size_t i = idx_; i + 1 < pts_.size() && len_[i] < s_ + reach; ++i) {
      const Vec3 a = pts_[i], d = flat(pts_[i + 1] - a);
      const float segLen = len_[i + 1] - len_[i];
      const float along = glm::dot(flat(o.position - a), d) / std::max(1e-4f, segLen);
      if (along < -0.01f || along > segLen) continue;
      const float side = glm::length(flat(o.position - (a + d * (along / segLen))));
      // Obstacles beside the corridor swept by both half widths plus 0.4 m are ignored on this
      // segment.
      if (side > halfWidth_ + o.halfWidth + 0.4f) continue;
      const float sO = len_[i] + along;
      if (sO <= s_) continue;
      const float g = sO - s_ - halfLength_ - o.halfLength;
      if (g < gap) {
        gap = g;
        leaderV = std::max(0.0f, glm::dot(flat(o.velocity), d / std::max(1e-4f, segLen)));
      }
      break;
    }
  }

  // [SECTION] junctions: the first one ahead not yet left
  while (!crossings_.empty() && crossings_.front().sOut < s_ - halfLength_) {
    // The junction is given up only once the car's rear has passed the exit, so the next driver
    // does not enter behind its nose.
    junctions.release(crossings_.front().junction, this);
    crossings_.erase(crossings_.begin());
  }
  bool waiting = false;
  if (!chase && !crossings_.empty()) {
    Crossing& c = crossings_.front();
    const float stopAt = c.sIn - 1.0f - halfLength_;  // the car's centre at the stop line
    const float toStop = stopAt - s_;
    // The request starts within braking distance plus 10 m: at 13.9 m/s that is about 21.5 + 10 =
    // 31.5 m before the stop line.
    if (!c.held && toStop < v * v / (2.0f * tuning_.comfortBrake) + 10.0f) {
      // first in the queue asks; the lane beyond must have room for the whole car
      bool room = true;
      const Vec3 beyond = pointAt(c.sOut + halfLength_ + 3.0f);
      for (const Obstacle& o : others)
        if (o.who != this && glm::length(flat(o.position - beyond)) < o.halfLength + halfLength_ + 1.5f &&
            glm::length(flat(o.velocity)) < 3.0f)
          room = false;
      // A gap shorter than toStop means another car stands before the line, so this one does not
      // claim the junction ahead of it. Once held, it is kept until the exit.
      if ((gap > toStop || toStop < 0.0f) && room) c.held = junctions.tryHold(c.junction, this);
    }
    if (!c.held && toStop > -halfLength_) {
      waiting = true;
      if (toStop < gap) {
        // A refused junction acts as a standing leader at the stop line, so the following model
        // below does the braking.
        gap = std::max(0.0f, toStop);
        leaderV = 0.0f;
      }
    }
  }
  gap_ = gap;

  // [SECTION] speed: the intelligent driver model towards what the road allows
  float v0 = allowedSpeed(v);
  if (chase) v0 = tuning_.desiredSpeed;
  const float ab = std::sqrt(tuning_.maxAccel * tuning_.comfortBrake);
  // The free-road term falls to zero as v reaches v0 and turns negative above it.
  float acc = tuning_.maxAccel * (1.0f - std::pow(v / std::max(0.5f, v0), 4.0f));
  if (gap < 1e8f) {
    // The wanted gap. At 10 m/s behind an equally fast car it is 2.5 + 10 * 1.2 = 14.5 m, and at
    // exactly that gap the term below cancels the full maxAccel.
    const float sStar = tuning_.minGap + std::max(0.0f, v * tuning_.headway + v * (v - leaderV) / (2.0f * ab));
    acc -= tuning_.maxAccel * (sStar / std::max(0.1f, gap)) * (sStar / std::max(0.1f, gap));
  }
  const bool queued = gap < tuning_.minGap + 4.0f || waiting;

  // [SECTION] steering: pure pursuit on the path (or straight at the chased point)
  const float look = tuning_.lookGain * v + tuning_.lookMin;
  const Vec3 target = chase ? *chase : pointAt(s_ + look);
  const Vec3 to = flat(target - pos);
  const float lat = glm::dot(to, rightOf(fwd)), lon = glm::dot(to, fwd);
  const float alpha = std::atan2(lat, lon);
  const float dist = std::max(1.0f, glm::length(to));
  const vehicle::VehicleFigures& f = car_->figures();
  const float wheelbase = std::max(1.5f, f.dimensions.z * 0.6f);
  const float delta = std::atan(2.0f * wheelbase * std::sin(alpha) / dist);
  const float kmh = v * 3.6f;
  // The lock narrows linearly with speed up to 200 km/h, and steer is a share of this angle, so it
  // must follow the car's own limit.
  const float maxAngle = glm::radians(f.maxSteerAngle + (f.highSpeedSteerAngle - f.maxSteerAngle) * std::min(1.0f, kmh / 200.0f));
  float steer = std::clamp(delta / std::max(0.05f, maxAngle), -1.0f, 1.0f);

  // [SECTION] pedals
  float throttle = 0.0f, brake = 0.0f, handbrake = 0.0f;
  if (acc >= 0.0f) {
    // Even acc = 0 gives 0.2 throttle; acc = 1 gives 0.55. Between 0 and -0.8 the car coasts with
    // neither pedal.
    throttle = std::clamp(0.2f + acc * 0.35f, 0.0f, 1.0f);
    if (v > v0 + 0.5f) throttle = 0.0f;
  } else if (acc < -0.8f) {
    brake = std::clamp(-acc / 7.0f, 0.1f, 1.0f);
  }
  if (v < 1.0f && acc < 0.3f) {
    // hold the car: the brake pedal at a standstill would put it in reverse
    throttle = brake = 0.0f;
    handbrake = 1.0f;
  }

  // [SECTION] unstuck: slow, wanting to go and not queued: back off with the wheel the other way
  if (v < 0.5f && acc > 0.5f && !queued) stalled_ += dt;
  else if (v > 2.0f) stalled_ = 0.0f;
  if (reverseFor_ <= 0.0f && stalled_ > 2.5f) {
    reverseFor_ = 1.2f;
    stalled_ = 0.0f;
    ++tries_;
  }
  if (reverseFor_ > 0.0f) {
    reverseFor_ -= dt;
    // Runs after the standstill hold and undoes its handbrake. Here the brake pedal is meant to
    // engage reverse.
    throttle = handbrake = 0.0f;
    brake = 0.7f;
    steer = -steer;
  }
  // Failed attempts are forgotten only at a real driving speed; crawling between them still adds
  // up to the three that make the driver lost.
  if (v > 5.0f) tries_ = 0;
  car_->setScriptInputs(throttle, brake, steer, handbrake);
}

}  // namespace kb::ai
