/*
 * Steers and paces a car along a path of points laid over a road graph's lanes and turns. A
 * restart lays the path from one lane, extend() lengthens it by a turn and a lane at a time, and
 * localize() finds how far along it the car is. On each step the nearest constraint (a car ahead,
 * a closed stop line, a car to give way to) becomes one gap, which sets the acceleration, while a
 * point ahead on the path sets the wheel. Cars know each other through the Obstacle records that
 * describe() fills in, so what one step leaves behind is what the others plan with. place() has to
 * lay a path before step() does anything.
 */
#include "platform/ai/Driver.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/runtime/GameObject.h"
#include "platform/simulation/VehicleController.h"

namespace kb::ai {
namespace {

constexpr float kSweep = 2.0f;       // s of path swept ahead against the others
constexpr int kSamples = 8;          // sweep samples after now
constexpr float kSweepSpeed = 5.0f;  // m/s at least, so a car standing at a junction sees what it would meet
constexpr float kMargin = 0.25f;     // m round each car in the sweep

// Drops the height, so the distances and angles below are horizontal and slopes do not count.
Vec3 flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

// Radius of the circle through three points: the product of the sides over four times the area.
// cross2 is already twice the area, hence the factor 2. For (0,0), (1,0), (1,1): 1 * 1 * 1.414 /
// (2 * 1) = 0.707.
float circumradius(const Vec3& a, const Vec3& b, const Vec3& c) {
  const float ab = glm::length(flat(b - a)), bc = glm::length(flat(c - b)), ca = glm::length(flat(a - c));
  const Vec3 u = flat(b - a), w = flat(c - a);
  const float cross2 = std::abs(u.x * w.z - u.z * w.x);
  // Points nearly in line have no usable circle; the huge radius gives a speed limit too high to
  // matter and avoids a division by zero.
  if (cross2 < 1e-4f) return 1e6f;
  return ab * bc * ca / (2.0f * cross2);
}

// Eases from 0 to 1 with no slope at either end, so a sideways shift starts and ends without a
// kink: 0.25 gives 0.156, 0.5 gives 0.5. It expects 0 to 1; callers clamp what could go beyond.
float smooth(float x) { return x * x * (3.0f - 2.0f * x); }

// The obstacle's heading: its own, else its velocity's; zero when neither is known.
Vec3 headingOf(const Obstacle& o) {
  // A forward vector shorter than 0.5 counts as not set. Below 1 m/s the velocity is not taken as
  // a heading either, and the zero returned is what reachAcross() and meet() test for.
  if (glm::dot(o.forward, o.forward) > 0.25f) return glm::normalize(flat(o.forward));
  const Vec3 v = flat(o.velocity);
  return glm::dot(v, v) > 1.0f ? glm::normalize(v) : Vec3(0.0f);
}

// How far the obstacle reaches across the unit direction `n` from its centre.
float reachAcross(const Obstacle& o, const Vec3& n) {
  const Vec3 f = headingOf(o);
  // With the heading unknown the longer half is used, so the obstacle is taken at its widest.
  if (glm::dot(f, f) < 0.25f) return std::max(o.halfLength, o.halfWidth);
  // Half extent of the turned rectangle along n. With halves of 2.0 and 0.9 a car in line with the
  // lane reaches 0.9 across it, one standing crosswise 2.0, one at 45 degrees about 2.05.
  return std::abs(o.halfLength * glm::dot(f, n)) + std::abs(o.halfWidth * glm::dot(rightOf(f), n));
}

// Where the obstacle will be `t` seconds on: its plan when it has one, else straight on.
Vec3 futureOf(const Obstacle& o, float t) {
  if (!o.planned) return flat(o.position + o.velocity * t);
  // The plan holds positions 0.5 s apart, the first at 0.5 s, with the present position before it.
  // For t = 1.25, k is 2.5, so the result lies halfway between future[1] and future[2]; beyond 2 s
  // it stays at the last one.
  const float k = std::clamp(t / 0.5f, 0.0f, 4.0f);
  const int i = std::min(3, static_cast<int>(k));
  const Vec3 a = i == 0 ? o.position : o.future[static_cast<size_t>(i - 1)];
  const Vec3 b = o.future[static_cast<size_t>(i)];
  return flat(a + (b - a) * (k - static_cast<float>(i)));
}

// Two cars as two circles each (front and back half), `m` apart or closer.
bool meet(const Vec3& p1, const Vec3& f1, float hl1, float hw1, const Vec3& p2, const Vec3& f2, float hl2, float hw2) {
  const float r1 = hw1 + kMargin, r2 = hw2 + kMargin;
  // The circles are shifted so that their outer edge falls on the bumper plus the margin: halves
  // of 2.0 and 0.9 give radius 1.15 at 1.1 m from the centre, reaching 2.25 m.
  const float e1 = std::max(0.0f, hl1 - hw1), e2 = std::max(0.0f, hl2 - hw2);
  // Without a heading there is no front or back half, so one circle as large as the longer half
  // stands for the whole obstacle.
  const bool round2 = glm::dot(f2, f2) < 0.25f;
  const float rr2 = round2 ? std::max(hl2, hw2) + kMargin : r2;
  for (float a : {-1.0f, 1.0f})
    for (float b : {-1.0f, 1.0f}) {
      const Vec3 c1 = p1 + f1 * (a * e1), c2 = round2 ? p2 : p2 + f2 * (b * e2);
      const Vec3 d = flat(c1 - c2);
      if (glm::dot(d, d) < (r1 + rr2) * (r1 + rr2)) return true;
      if (round2 && b > 0.0f) break;
    }
  return false;
}

// Who goes first where two would meet: inside a junction before outside, then whoever has waited
// longer (in steps of 3 s), then the lower rank. One order for all, so no two wait for each other.
std::tuple<int, int, int> order(bool inside, float waited, int rank) {
  // Tuples compare from the left and the smaller goes first, so the wait enters negated: 7 s gives
  // -2 and beats 5 s with -1. Waits over 12 s all count as -4, and equal steps fall through to the
  // rank.
  return {inside ? 0 : 1, -static_cast<int>(std::min(waited, 12.0f) / 3.0f), rank};
}

}  // namespace

// A null entry means the junction is free. The present holder may ask again and gets true; `who`
// is compared by address and is not dereferenced. `junction` must be a valid index.
bool JunctionQueue::tryHold(int junction, const void* who) {
  const void*& h = holder_[static_cast<size_t>(junction)];
  if (h && h != who) return false;
  h = who;
  return true;
}

// Does nothing unless `who` is the holder, so a driver may release each junction it leaves without
// knowing whether it held it.
void JunctionQueue::release(int junction, const void* who) {
  if (holder_[static_cast<size_t>(junction)] == who) holder_[static_cast<size_t>(junction)] = nullptr;
}

void JunctionQueue::releaseAll(const void* who) {
  for (const void*& h : holder_)
    if (h == who) h = nullptr;
}

// Keeps pointers to the graph and the car, so both must outlive the driver. The half sizes are
// read once, here.
Driver::Driver(const RoadGraph& graph, VehicleController& car, DriverTuning tuning) : graph_(&graph), car_(&car), tuning_(tuning) {
  const Vec3 d = car.figures().dimensions;
  halfWidth_ = d.x * 0.5f;
  halfLength_ = d.z * 0.5f;
}

// Keeps pts_, len_ and vmax_ the same length; whatever adds or drops a point must treat all three
// alike.
void Driver::append(const Vec3& p) {
  if (!pts_.empty()) {
    const float d = glm::length(flat(p - pts_.back()));
    // Points closer than 5 cm are skipped, so no segment has zero length for the divisions and
    // normalizing further on.
    if (d < 0.05f) return;
    len_.push_back(len_.back() + d);
  } else {
    len_.push_back(s_);
  }
  pts_.push_back(p);
  vmax_.push_back(1e6f);
  const size_t n = pts_.size();
  // A point's bend is known once its successor is there, so the limit is set for the last but one;
  // until then it is practically unlimited. From v = sqrt(a * r), 4 m/s² and a 25 m radius give 10
  // m/s.
  if (n >= 3) vmax_[n - 2] = std::sqrt(tuning_.lateralAccel * circumradius(pts_[n - 3], pts_[n - 2], pts_[n - 1]));
}

void Driver::place(int lane, float along, const Chooser& choose) {
  // restart() leaves these timers alone, because it also serves changes of path in mid-drive,
  // where waits and tries have to carry on. A car put somewhere new begins without them.
  stalled_ = reverseFor_ = frozen_ = standoff_ = waited_ = blocked_ = crossingFor_ = holdFor_ = 0.0f;
  tries_ = 0;
  restart(lane, along, 0.0f, 0.0f, choose);
}

// Builds the sideways profile for the general restart below. With `across` 3 and `over` 10 the
// path is 3 m right of the line at first, 1.5 m after 5 m and on the line after 10 m; a negative
// `across` is to the left.
void Driver::restart(int lane, float along, float across, float over, const Chooser& choose, int forceNext) {
  // across to the lane's line (a lane change, or back onto the lane after a knock)
  restart(lane, along, [across, over](float u) { return over > 0.0f ? across * (1.0f - smooth(std::min(1.0f, u / over))) : 0.0f; }, over,
          choose, forceNext);
}

// Throws the old path away and lays a new one from `along` to where the lane's next turn begins;
// extend() adds the rest on the next step. Distances start from 0 again, so no path distance taken
// before this call means anything after it.
void Driver::restart(int lane, float along, const std::function<float(float)>& side, float over, const Chooser& choose, int forceNext) {
  pts_.clear();
  len_.clear();
  vmax_.clear();
  crossings_.clear();
  pieces_.clear();
  idx_ = 0;
  s_ = 0.0f;
  sinceRestart_ = 0.0f;
  inside_ = -1;
  const Lane& l = graph_->lanes()[static_cast<size_t>(lane)];
  tail_ = lane;
  // The way on must be known now, since it decides where on this lane the turn begins. A negative
  // forceNext leaves it to the chooser.
  tailNext_ = forceNext >= 0 ? forceNext : choose(*graph_, lane);
  const float end = l.length - graph_->turnStart(lane, tailNext_);
  // At least half a metre of lane is left before the turn, which gives the path the two points
  // that localize() and step() need.
  along = std::min(along, end - 0.5f);
  over = std::clamp(end - 0.5f - along, 0.0f, over);
  pieces_.push_back({0.0f, lane});
  const Vec3 right = rightOf(l.dir);
  append(l.a + l.dir * along + right * side(0.0f));
  // `side` metres right of the lane's line for the first `over` metres
  const int steps = static_cast<int>(std::ceil(over / 2.0f));
  // Points at most 2 m apart follow the profile: 10 m take five steps. When `over` is 0 there are
  // no steps, and nothing is divided by it.
  for (int k = 1; k <= steps; ++k) {
    const float u = over * static_cast<float>(k) / static_cast<float>(steps);
    append(l.a + l.dir * (along + u) + right * side(u));
  }
  append(l.a + l.dir * end);
  localize();
}

// Adds the turn from the tail lane into its chosen successor, then that lane's straight up to its
// own next turn. The choice therefore runs one lane ahead of the path's end.
void Driver::extend(const Chooser& choose) {
  const Lane& l = graph_->lanes()[static_cast<size_t>(tail_)];
  const int next = tailNext_;
  const float start = graph_->turnStart(tail_, next), end = graph_->turnEnd(tail_, next);
  const float sTurn = len_.back();
  std::vector<Vec3> turn;
  graph_->appendTurn(tail_, next, turn);
  for (const Vec3& p : turn) append(p);
  const float sJoin = len_.back();
  if (graph_->isJunction(l.to)) {
    const float r = graph_->junctionRadius(l.to);
    Crossing c;
    c.junction = l.to;
    c.exitLane = next;
    // turnStart() is measured back from the lane's end and turnEnd() forward from the next lane's
    // start, while the junction's edge is at its radius. A turn starting at 12 m with a radius of
    // 8 puts sIn 4 m after the turn begins; sOut is found the same way back from the join.
    c.sIn = sTurn + (start - r);
    c.sOut = sJoin - (end - r);
    crossings_.push_back(c);
  }
  const Lane& n = graph_->lanes()[static_cast<size_t>(next)];
  pieces_.push_back({sJoin, next});
  tail_ = next;
  tailNext_ = choose(*graph_, next);
  // On a short lane the next turn may begin before this one has ended; the path still goes half a
  // metre forward so that it does not double back.
  append(n.a + n.dir * std::max(end + 0.5f, n.length - graph_->turnStart(next, tailNext_)));
}

// Projects the car onto the next dozen segments and takes the nearest. The search starts at idx_
// and does not go back, so s_ does not jump to an earlier stretch. The path must have at least two
// points.
void Driver::localize() {
  const Vec3 p = car_->gameObject().transform.position();
  float best = 1e9f;
  size_t bestI = idx_;
  float bestT = 0.0f;
  const size_t last = std::min(pts_.size() - 1, idx_ + 12);
  for (size_t i = idx_; i < last; ++i) {
    const Vec3 a = pts_[i], d = flat(pts_[i + 1] - a);
    const float segLen = len_[i + 1] - len_[i];
    const float t = std::clamp(glm::dot(flat(p - a), d) / std::max(1e-4f, segLen * segLen), 0.0f, 1.0f);
    const float dist = glm::length(flat(p - (a + d * t)));
    // At a corner two segments are equally near; the margin lets the earlier one win, so rounding
    // does not push the car on.
    if (dist < best - 1e-3f) {
      best = dist;
      bestI = i;
      bestT = t;
    }
  }
  idx_ = bestI;
  s_ = len_[bestI] + bestT * (len_[bestI + 1] - len_[bestI]);
  // An unsigned distance: which side of the path the car is on is not kept.
  lateral_ = best;
}

// Searches from the car's own segment on. A distance before it gives that segment's start, one
// past the path's end gives the last point.
Vec3 Driver::pointAt(float s) const {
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

// Pieces lie in path order, so the last one starting at or before s is the lane. A turn counts as
// the lane it leaves until the join. Gives -1 when there is no path.
int Driver::laneAt(float s) const {
  int lane = pieces_.empty() ? -1 : pieces_.front().lane;
  for (const Piece& p : pieces_)
    if (p.s <= s) lane = p.lane;
  return lane;
}

// The highest speed from which each coming bend can still be met, by v² = limit² + 2ad with 60
// percent of the comfortable braking. With comfortBrake 3, a 6 m/s bend 20 m ahead allows sqrt(36
// + 72), about 10.4 m/s now. Looking over the braking distance plus 15 m finds bends in time.
float Driver::allowedSpeed(float v) const {
  float allowed = tuning_.desiredSpeed;
  const float reach = v * v / (2.0f * tuning_.comfortBrake) + 15.0f;
  for (size_t i = idx_; i < pts_.size() && len_[i] < s_ + reach; ++i) {
    // Measured from the front bumper; points under or behind it get distance 0, so their limit
    // holds in full.
    const float d = std::max(0.0f, len_[i] - s_ - halfLength_);
    allowed = std::min(allowed, std::sqrt(vmax_[i] * vmax_[i] + 2.0f * tuning_.comfortBrake * 0.6f * d));
  }
  return allowed;
}

// Far off the path, or turned more than about 69 degrees from it while 1.5 m off, or stalled
// through three tries at backing off.
bool Driver::lost() const { return lateral_ > 4.5f || (std::abs(heading_) > 1.2f && lateral_ > 1.5f) || tries_ >= 3; }

// What the other drivers get to see. The waiting flags, junction and plan are those the last
// step() left.
void Driver::describe(Obstacle& o) const {
  const Transform& t = car_->gameObject().transform;
  o.position = t.position();
  if (const vehicle::VehicleModel* m = car_->model()) o.velocity = m->velocity();
  o.halfLength = halfLength_;
  o.halfWidth = halfWidth_;
  o.who = this;
  o.forward = flat(t.rotation() * Vec3(0, 0, 1));
  o.rank = rank;
  o.junction = inside_;
  o.exitLane = exitLane_;
  o.waiting = waiting_;
  o.waited = waited_;
  o.planned = pts_.size() >= 2;
  // Without a path `future` is left alone, and futureOf() goes by the velocity instead.
  if (!o.planned) return;
  for (size_t k = 0; k < o.future.size(); ++k) {
    // The plan stops at planReach_, so a car held up is not expected to drive through what holds
    // it. At 10 m/s with 8 m of reach the four positions are 5, 8, 8 and 8 m ahead.
    const float ahead = std::min(planSpeed_ * 0.5f * static_cast<float>(k + 1), planReach_);
    // Once the car is 1.5 m off its path, the path no longer tells where it goes, so its velocity
    // does.
    o.future[k] = lateral_ < 1.5f ? pointAt(s_ + ahead) : o.position + flat(o.velocity) * (0.5f * static_cast<float>(k + 1));
  }
}

bool Driver::laneClear(int lane, float along, float back, float ahead, const std::vector<Obstacle>& others) const {
  const Lane& l = graph_->lanes()[static_cast<size_t>(lane)];
  for (const Obstacle& o : others) {
    if (o.who == this) continue;
    const Vec3 rel = flat(o.position - l.a);
    const float s = glm::dot(rel, l.dir), side = std::abs(glm::dot(rel, rightOf(l.dir)));
    // Obstacles that do not reach into this car's width on the lane, with 0.6 m to spare, do not
    // count.
    if (side > halfWidth_ + reachAcross(o, rightOf(l.dir)) + 0.6f) continue;
    // a car coming up from behind faster needs room to brake
    const float closing = std::max(0.0f, glm::dot(flat(o.velocity), l.dir) - speed_);
    // Each m/s by which the other is faster adds 3 m to the stretch that must be free behind: 5
    // m/s faster means 15 m more.
    if (s > along - back - closing * 3.0f - o.halfLength && s < along + ahead + o.halfLength) return false;
  }
  return true;
}

bool Driver::tryLaneChange(float v, const std::vector<Obstacle>& others, const Chooser& choose, const Obstacle* blocker) {
  const int lane = currentLane();
  if (lane < 0) return false;
  const Lane& cur = graph_->lanes()[static_cast<size_t>(lane)];
  // With no second lane in this direction the way round is the oncoming side, and that needs a
  // blocker to measure the pass by.
  if (cur.sibling < 0) return blocker && tryPass(*blocker, others, choose);
  const Lane& sib = graph_->lanes()[static_cast<size_t>(cur.sibling)];
  const Vec3 pos = car_->gameObject().transform.position();
  const float along = glm::dot(flat(pos - sib.a), sib.dir);
  const float across = glm::dot(flat(pos - (sib.a + sib.dir * along)), rightOf(sib.dir));
  // The change takes 2.5 s of driving but at least 10 m: 30 m at 12 m/s.
  const float over = std::max(10.0f, v * 2.5f);
  // on the lane proper, with the change done before the junction ahead
  if (along < graph_->junctionRadius(sib.from) + 1.0f || along + over > sib.length - graph_->junctionRadius(sib.to) - 1.0f) return false;
  if (!laneClear(cur.sibling, along, halfLength_ + 6.0f, over + 8.0f, others)) return false;
  restart(cur.sibling, along, across, over, choose);
  ++laneChanges_;
  return true;
}

// Overtakes on the oncoming side of the same street and comes back before the next junction. The
// path stays that of the present lane, with a sideways profile that swings out and in.
bool Driver::tryPass(const Obstacle& blocker, const std::vector<Obstacle>& others, const Chooser& choose) {
  const int lane = currentLane();
  if (lane < 0) return false;
  const Lane& cur = graph_->lanes()[static_cast<size_t>(lane)];
  int opp = -1;
  for (size_t i = 0; i < graph_->lanes().size() && opp < 0; ++i) {
    const Lane& o = graph_->lanes()[i];
    if (o.street == cur.street && o.from == cur.to && o.index == 0) opp = static_cast<int>(i);
  }
  if (opp < 0) return false;
  const Lane& other = graph_->lanes()[static_cast<size_t>(opp)];
  const Vec3 pos = car_->gameObject().transform.position();
  const float along = glm::dot(flat(pos - cur.a), cur.dir);
  const float across = glm::dot(flat(pos - (cur.a + cur.dir * along)), rightOf(cur.dir));
  // The longer half is used so that a blocker standing askew is cleared too.
  const float sb = glm::dot(flat(blocker.position - cur.a), cur.dir), hb = std::max(blocker.halfLength, blocker.halfWidth);
  const float width = cur.offset + other.offset;
  // Marks along the lane: fully across by `full`, turning back at `back`, home at `done`. With the
  // car at 0, the blocker at 20 and half lengths of 2.2, these are 14.6, 26.4 and 36.4 m.
  const float full = std::max(along + 8.0f, sb - hb - halfLength_ - 1.0f), back = sb + hb + halfLength_ + 2.0f, done = back + 10.0f;
  if (along < graph_->junctionRadius(cur.from) + 1.0f || done > cur.length - graph_->junctionRadius(cur.to) - 1.0f) return false;
  // the other side clear to the end of the street, nobody at the junction there who could come
  // into it, and nothing more to pass
  const Vec3 ahead = graph_->junctions()[static_cast<size_t>(cur.to)];
  for (const Obstacle& o : others) {
    if (o.who == this || &o == &blocker) continue;
    const Vec3 rel = flat(o.position - cur.a);
    const float so = glm::dot(rel, cur.dir), lat = glm::dot(rel, rightOf(cur.dir));
    if (std::abs(lat + other.offset) < 2.4f && so > along - 6.0f) return false;
    if (std::abs(lat - cur.offset) < 2.0f && so > sb && so < done + 6.0f) return false;
    if (glm::length(flat(o.position - ahead)) < graph_->junctionRadius(cur.to) + 30.0f) return false;
  }
  restart(lane, along,
          [=](float u) {
            const float d = along + u;
            const float shift = d < full ? smooth((d - along) / (full - along)) : d < back ? 1.0f : d < done ? 1.0f - smooth((d - back) / (done - back)) : 0.0f;
            // The profile counts to the right, so the swing out is negative. The second term fades
            // the car's present offset over the first 8 m, so the new path begins where the car
            // is.
            return -width * shift + across * (1.0f - smooth(std::min(1.0f, u / 8.0f)));
          },
          done - along, choose);
  ++laneChanges_;
  return true;
}

// When the exit lane has no room, takes the lane beside it instead, if that one is free for `need`
// metres beyond the junction and the turn into it has not been passed. With need 8 and radius 6 it
// looks from 4 to 16 m along that lane.
bool Driver::intoOtherLane(const Crossing& c, float need, const std::vector<Obstacle>& others, const Chooser& choose) {
  const int lane = currentLane();
  if (lane < 0) return false;
  const Lane& cur = graph_->lanes()[static_cast<size_t>(lane)];
  const int exit = graph_->lanes()[static_cast<size_t>(c.exitLane)].sibling;
  if (cur.to != c.junction || exit < 0) return false;
  const Lane& out = graph_->lanes()[static_cast<size_t>(exit)];
  if (!laneClear(exit, graph_->junctionRadius(out.from) + need * 0.5f, need * 0.5f + 2.0f, need * 0.5f + 2.0f, others)) return false;
  const Vec3 pos = car_->gameObject().transform.position();
  const float along = glm::dot(flat(pos - cur.a), cur.dir);
  if (along > cur.length - graph_->turnStart(lane, exit) - 1.0f) return false;
  const float across = glm::dot(flat(pos - (cur.a + cur.dir * along)), rightOf(cur.dir));
  // Four metres of path for each metre of offset, at most 8, because the turn is near.
  restart(lane, along, across, std::min(8.0f, std::abs(across) * 4.0f), choose, exit);
  return true;
}

// Looks for another way through the junction ahead whose turn passes clear of the blocker, and
// takes the first that fits.
bool Driver::tryDetour(const Obstacle& blocker, const Chooser& choose) {
  const int lane = currentLane();
  if (lane < 0 || crossings_.empty()) return false;
  // Once committed and with its rear more than 3 m past the edge, the car is too far in to take
  // another turn.
  if (crossings_.front().committed && s_ - halfLength_ > crossings_.front().sIn + 3.0f) return false;
  const Lane& cur = graph_->lanes()[static_cast<size_t>(lane)];
  if (cur.to != crossings_.front().junction || cur.next.size() < 2) return false;
  const Vec3 pos = car_->gameObject().transform.position();
  const float along = glm::dot(flat(pos - cur.a), cur.dir);
  const float across = glm::dot(flat(pos - (cur.a + cur.dir * along)), rightOf(cur.dir));
  const float clear = std::max(blocker.halfLength, blocker.halfWidth) + halfWidth_ + 1.0f;
  const int taken = crossings_.front().exitLane;
  for (int n : cur.next) {
    if (n == taken) continue;
    const float start = graph_->turnStart(lane, n);
    // The turn for this way begins behind the car or within a metre of it.
    if (along > cur.length - start - 1.0f) continue;
    std::vector<Vec3> pts{cur.b - cur.dir * start};
    graph_->appendTurn(lane, n, pts, 1.0f);
    bool free = true;
    for (const Vec3& p : pts)
      if (glm::length(flat(p - blocker.position)) < clear) free = false;
    if (!free) continue;
    restart(lane, along, across, std::min(8.0f, std::abs(across) * 4.0f), choose, n);
    ++detours_;
    return true;
  }
  return false;
}

// Lays a path from where the car stands onto the nearest lane, easing in over 8 m or four times
// the offset: 3 m off gives 12 m. Farther than 8 m from any lane it gives up and the old path
// stays.
bool Driver::tryRejoin(const Chooser& choose) {
  const Transform& t = car_->gameObject().transform;
  const Vec3 pos = t.position(), fwd = flat(t.rotation() * Vec3(0, 0, 1));
  float along = 0.0f, off = 0.0f;
  const int lane = graph_->nearestLane(pos, fwd, &along, &off);
  if (lane < 0 || off > 8.0f) return false;
  const Lane& l = graph_->lanes()[static_cast<size_t>(lane)];
  const float across = glm::dot(flat(pos - (l.a + l.dir * along)), rightOf(l.dir));
  restart(lane, along, across, std::max(8.0f, std::abs(across) * 4.0f), choose);
  return true;
}

// One tick of driving: path upkeep, gap, speed, steering, pedals, then ways round an obstacle. The
// order matters, since the junction and sweep parts narrow the gap the speed part uses, and the
// last part may replace the path that everything before it measured on. With `chase` set, the car
// heads for that point and skips the junction rules, the sweep and the ways round.
void Driver::step(float dt, const std::vector<Obstacle>& others, JunctionQueue& junctions, const Chooser& choose, const Vec3* chase) {
  vehicle::VehicleModel* model = car_->model();
  if (!model || pts_.size() < 2) return;
  while (len_.back() - s_ < 60.0f) extend(choose);
  localize();
  // forget what lies behind
  if (idx_ > 24) {
    // Four points are kept behind the car. The lengths are not renumbered, so s_, the crossings
    // and the pieces stay valid; idx_ alone has to move.
    const long drop = static_cast<long>(idx_) - 4;
    pts_.erase(pts_.begin(), pts_.begin() + drop);
    len_.erase(len_.begin(), len_.begin() + drop);
    vmax_.erase(vmax_.begin(), vmax_.begin() + drop);
    idx_ -= static_cast<size_t>(drop);
  }
  while (pieces_.size() > 1 && pieces_[1].s < s_ - 20.0f) pieces_.erase(pieces_.begin());
  sinceRestart_ += dt;

  const Transform& t = car_->gameObject().transform;
  const Vec3 pos = t.position();
  const Vec3 fwd = glm::normalize(flat(t.rotation() * Vec3(0, 0, 1)));
  const Vec3 vel = model->velocity();
  // Forward speed; rolling backwards counts as 0.
  const float v = std::max(0.0f, glm::dot(flat(vel), fwd));
  speed_ = v;
  const Vec3 pathDir = directionAt(s_);
  heading_ = std::atan2(fwd.x * pathDir.z - fwd.z * pathDir.x, glm::dot(fwd, pathDir));

  // [SECTION] what is ahead on the path
  float gap = 1e9f, leaderV = 0.0f;
  const Obstacle* leader = nullptr;
  const float reach = 12.0f + v * 3.0f;
  for (const Obstacle& o : others) {
    if (o.who == this) continue;
    const Vec3 rel = flat(o.position - pos);
    if (glm::dot(rel, rel) > (reach + 8.0f) * (reach + 8.0f)) continue;
    // The obstacle is projected onto the path segments one by one, so a car round a bend is found
    // by path distance and not straight across. The first segment on which it lies within reach
    // decides.
    for (size_t i = idx_; i + 1 < pts_.size() && len_[i] < s_ + reach; ++i) {
      const Vec3 a = pts_[i], d = flat(pts_[i + 1] - a);
      const float segLen = len_[i + 1] - len_[i];
      const float along = glm::dot(flat(o.position - a), d) / std::max(1e-4f, segLen);
      if (along < -0.01f || along > segLen) continue;
      const Vec3 n = rightOf(d / std::max(1e-4f, segLen));
      const float side = std::abs(glm::dot(flat(o.position - a), n));
      if (side > halfWidth_ + reachAcross(o, n) + 0.3f) continue;
      const float sO = len_[i] + along;
      if (sO <= s_) continue;
      // From bumper to bumper; negative when the two already overlap.
      const float g = sO - s_ - halfLength_ - o.halfLength;
      if (g < gap) {
        gap = g;
        // The leader's speed along the path: crossing or oncoming cars count as standing.
        leaderV = std::max(0.0f, glm::dot(flat(o.velocity), d / std::max(1e-4f, segLen)));
        leader = &o;
      }
      break;
    }
  }
  // The gap to the leader alone, kept because the stop line and the sweep may shorten `gap` below.
  const float followGap = gap;

  // [SECTION] junctions: the first one ahead not yet left
  while (!crossings_.empty() && crossings_.front().sOut < s_ - halfLength_) {
    junctions.release(crossings_.front().junction, this);
    crossings_.erase(crossings_.begin());
  }
  bool waiting = false;
  Crossing* commitNow = nullptr;  // at the stop line with room beyond: it crosses unless it gives way
  const int wasInside = inside_;
  inside_ = -1;
  exitLane_ = -1;
  if (!chase && !crossings_.empty()) {
    Crossing& c = crossings_.front();
    const float stopAt = c.sIn - 1.0f - halfLength_;  // the car's centre at the stop line
    const float toStop = stopAt - s_;
    if (c.sIn - s_ < 40.0f) exitLane_ = c.exitLane;
    if (!c.committed && toStop < -halfLength_) c.committed = true;  // placed or pushed inside: go on
    // The stop line is looked at from the comfortable braking distance plus 10 m: at 10 m/s and 3
    // m/s² that is about 27 m.
    if (!c.committed && toStop < v * v / (2.0f * tuning_.comfortBrake) + 10.0f) {
      // room beyond for the whole car and a gap, counting those crossing to the same lane
      float need = 2.0f * halfLength_ + tuning_.minGap + 1.0f;
      // With half lengths of 2.2 and a minGap of 2 this car needs 7.4 m; each car already inside
      // and bound for the same lane adds 6.4.
      for (const Obstacle& o : others)
        if (o.who != this && o.junction == c.junction && o.exitLane == c.exitLane) need += 2.0f * o.halfLength + tuning_.minGap;
      // a junction held for a race's course is closed to the crossing streets: wait at the stop line
      const bool closed = junctions.holder(c.junction) && junctions.holder(c.junction) != this;
      bool room = !closed;
      for (const Obstacle& o : others) {
        if (!room) break;
        // What moves faster than 3 m/s is expected to have left the space by the time this car
        // gets there.
        if (o.who == this || glm::length(flat(o.velocity)) > 3.0f) continue;
        const Vec3 rel = flat(o.position - pos);
        if (glm::dot(rel, rel) > (c.sOut - s_ + need + 10.0f) * (c.sOut - s_ + need + 10.0f)) continue;
        for (size_t i = idx_; i + 1 < pts_.size() && len_[i] < c.sOut + need + o.halfLength; ++i) {
          if (len_[i + 1] < c.sOut - o.halfLength) continue;
          const Vec3 a = pts_[i], d = flat(pts_[i + 1] - a);
          const float segLen = std::max(1e-4f, len_[i + 1] - len_[i]);
          const float along = glm::dot(flat(o.position - a), d) / segLen;
          if (along < -0.01f || along > segLen) continue;
          const float side = std::abs(glm::dot(flat(o.position - a), rightOf(d / segLen)));
          if (side > halfWidth_ + reachAcross(o, rightOf(d / segLen)) + 0.3f) continue;
          const float sO = len_[i] + along;
          // Any overlap with the stretch from 1 m before the exit to `need` beyond it means the
          // car could end up standing in the junction.
          if (sO - o.halfLength < c.sOut + need && sO + o.halfLength > c.sOut - 1.0f) room = false;
          break;
        }
        if (!room) break;
      }
      // Only noted here: the sweep below may still find someone to give way to, and a committed
      // car no longer stops at the line.
      if (room && toStop < 0.5f) commitNow = &c;
      // On success the restart has emptied crossings_, so `c` refers to nothing any longer, and
      // the gaps belong to the old path.
      if (!room && !closed && sinceRestart_ > 2.0f && intoOtherLane(c, need, others, choose)) return;  // the path changed: on next step
      if (!room) {
        waiting = true;
        // The stop line acts as a standing car, unless the leader is nearer.
        if (toStop < gap) {
          gap = std::max(0.0f, toStop);
          leaderV = 0.0f;
        }
      }
    }
    if (c.committed && s_ + halfLength_ > c.sIn && s_ - halfLength_ < c.sOut) inside_ = c.junction;
  }

  // [SECTION] the sweep: where this car and another would meet within 2 s, one of them gives way:
  // the one that would drive into the other where it stands now, else the one behind in the order
  const Obstacle* yieldTo = nullptr;
  if (!chase) {
    const float vs = std::max(v, kSweepSpeed);
    const auto mine = order(inside_ >= 0, waited_, rank);
    std::array<Vec3, kSamples + 1> sweep, sweepDir;
    for (int k = 0; k <= kSamples; ++k) {
      // Samples are 0.25 s apart, 2.5 m at 10 m/s. They end a metre past the gap to the leader,
      // since the car will not drive through it.
      const float ahead = std::min(vs * kSweep * static_cast<float>(k) / static_cast<float>(kSamples), followGap + 1.0f);
      sweep[static_cast<size_t>(k)] = flat(k == 0 ? pos : pointAt(s_ + ahead));
      sweepDir[static_cast<size_t>(k)] = k == 0 ? fwd : directionAt(s_ + ahead);
    }
    for (const Obstacle& o : others) {
      // The leader is left out because the following gap already deals with it.
      if (o.who == this || &o == leader) continue;
      const Vec3 rel = flat(o.position - pos);
      const float range = (vs + glm::length(flat(o.velocity))) * kSweep + halfLength_ + o.halfLength + 2.0f;
      if (glm::dot(rel, rel) > range * range) continue;
      if (glm::dot(rel, fwd) < -halfLength_) continue;  // behind: it sees this car ahead of it
      const Vec3 of = headingOf(o);
      int hit = -1;
      for (int k = 0; k <= kSamples && hit < 0; ++k) {
        const float tau = kSweep * static_cast<float>(k) / static_cast<float>(kSamples);
        if (meet(sweep[static_cast<size_t>(k)], sweepDir[static_cast<size_t>(k)], halfLength_, halfWidth_, futureOf(o, tau), of, o.halfLength, o.halfWidth))
          hit = k;
      }
      if (hit < 0) continue;
      if (hit == 0 && glm::dot(rel, fwd) < 0.0f) continue;  // touching from the side behind the middle: drive on
      // Two one-sided tests: would this car's sweep hit the other where it stands now, and would
      // the other's plan hit this car where it stands now.
      bool itInMyWay = false, meInItsWay = false;
      for (int k = 0; k <= kSamples; ++k) {
        const float tau = kSweep * static_cast<float>(k) / static_cast<float>(kSamples);
        itInMyWay = itInMyWay || meet(sweep[static_cast<size_t>(k)], sweepDir[static_cast<size_t>(k)], halfLength_, halfWidth_, flat(o.position), of,
                                      o.halfLength, o.halfWidth);
        meInItsWay = meInItsWay || meet(flat(pos), fwd, halfLength_, halfWidth_, futureOf(o, tau), of, o.halfLength, o.halfWidth);
      }
      // A negative rank goes ahead of this car whatever the order says.
      const bool first = o.rank < 0 || order(o.junction >= 0, o.waited, o.rank) < mine;
      // Gives way when just the other is in the way, or when both or neither are and the other
      // goes first. When this car alone stands in the way, it drives on and clears the spot.
      if (!(itInMyWay && !meInItsWay) && !(itInMyWay == meInItsWay && first)) continue;
      // The gap ends a metre before the meeting place: with vs 10 and a hit at sample 4 that is 10
      // m ahead, so the gap is 9.
      const float ahead = std::min(vs * kSweep * static_cast<float>(hit) / static_cast<float>(kSamples), followGap + 1.0f);
      const float g = std::max(0.0f, ahead - 1.0f);
      if (g < gap) {
        gap = g;
        leaderV = 0.0f;
        yieldTo = &o;
      }
      waiting = true;
    }
  }
  if (commitNow && !yieldTo) {
    commitNow->committed = true;
    // Marked at once, so that the next describe() already counts this car as inside.
    if (s_ + halfLength_ > commitNow->sIn) inside_ = commitNow->junction;
  }
  crossingFor_ = inside_ >= 0 && inside_ == wasInside ? crossingFor_ + dt : 0.0f;
  // After backing off the car stands still with a gap of 0. It counts as waiting, so those behind
  // queue instead of trying to pass.
  if (holdFor_ > 0.0f) {
    holdFor_ -= dt;
    gap = 0.0f;
    leaderV = 0.0f;
    waiting = true;
  }
  gap_ = gap;
  // Waiting passes down the queue: a car close behind a waiting one waits too, and is not taken
  // for an obstacle to go round.
  waiting_ = waiting || (leader && leader->waiting && followGap < tuning_.minGap + 6.0f);
  // Between 1 and 3 m/s the wait is neither counted nor cleared, so creeping forward does not cost
  // the car its turn.
  if (waiting_ && v < 1.0f) waited_ += dt;
  else if (v > 3.0f) waited_ = 0.0f;

  // [SECTION] speed: the intelligent driver model towards what the road allows
  float v0 = allowedSpeed(v);
  if (chase) v0 = tuning_.desiredSpeed;
  const float ab = std::sqrt(tuning_.maxAccel * tuning_.comfortBrake);
  float acc = tuning_.maxAccel * (1.0f - std::pow(v / std::max(0.5f, v0), 4.0f));
  if (gap < 1e8f) {
    // The wished gap: the minimum, the headway, and a term for closing speed. With minGap 2,
    // headway 1.5, maxAccel 2 and comfortBrake 3, at 10 m/s it is 17 m behind an equally fast car
    // and about 37 m before a standing one. At exactly that gap the whole of maxAccel is taken
    // off.
    const float sStar = tuning_.minGap + std::max(0.0f, v * tuning_.headway + v * (v - leaderV) / (2.0f * ab));
    acc -= tuning_.maxAccel * (sStar / std::max(0.1f, gap)) * (sStar / std::max(0.1f, gap));
  }
  const bool queued = gap < tuning_.minGap + 4.0f || waiting_;
  // Told to the others through describe(): a waiting car plans to stay, and one about to pull away
  // is given at least 3 m/s so that it is seen coming.
  planSpeed_ = waiting_ && v < 1.0f ? 0.0f : std::max(v, acc > 0.3f ? 3.0f : 0.0f);
  planReach_ = std::max(0.0f, gap) + 0.5f;

  // [SECTION] steering: pure pursuit on the path (or straight at the chased point)
  const float look = tuning_.lookGain * v + tuning_.lookMin;
  const Vec3 target = chase ? *chase : pointAt(s_ + look);
  const Vec3 to = flat(target - pos);
  const float lat = glm::dot(to, rightOf(fwd)), lon = glm::dot(to, fwd);
  const float alpha = std::atan2(lat, lon);
  const float dist = std::max(1.0f, glm::length(to));
  const vehicle::VehicleFigures& f = car_->figures();
  const float wheelbase = std::max(1.5f, f.dimensions.z * 0.6f);
  // The wheel angle whose arc passes through the target. With a wheelbase of 2.7, a target 0.2 rad
  // aside and 10 m off, it is about 0.107 rad, or 6 degrees.
  const float delta = std::atan(2.0f * wheelbase * std::sin(alpha) / dist);
  const float kmh = v * 3.6f;
  // The full lock is taken to change evenly up to 200 km/h; dividing by it turns the angle into a
  // wheel position from -1 to 1.
  const float maxAngle = glm::radians(f.maxSteerAngle + (f.highSpeedSteerAngle - f.maxSteerAngle) * std::min(1.0f, kmh / 200.0f));
  float steer = std::clamp(delta / std::max(0.05f, maxAngle), -1.0f, 1.0f);

  // [SECTION] pedals
  float throttle = 0.0f, brake = 0.0f, handbrake = 0.0f;
  // Acceleration 1 gives throttle 0.55. Between 0 and -0.8 neither pedal is used and the car
  // rolls, which keeps it from flicking between throttle and brake; below that, -3.5 gives half
  // brake.
  if (acc >= 0.0f) {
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
    throttle = handbrake = 0.0f;
    brake = 0.7f;
    // Reversing with the wheel turned the other way swings the nose towards the target. A planned
    // back-off goes straight, to keep the car in its lane.
    steer = changeAfterReverse_ || backedOff_ ? 0.0f : -steer;
  }
  if (v > 5.0f) tries_ = 0;
  if (v < 0.5f) {
    frozen_ += dt;
    // Runs with frozen_, but is also cleared when the car backs off, so the next back-off has to
    // wait its time again.
    standoff_ += dt;
  } else if (v > 1.5f) {
    frozen_ = standoff_ = 0.0f;
  }
  car_->setScriptInputs(throttle, brake, steer, handbrake);

  // [SECTION] round what does not move: a stopped or slow car ahead in the lane (the player's
  // parked one, a stalled one) is passed in the other lane; a car stopped across the junction by
  // another way through it; after a knock the car finds its lane again
  if (chase) return;
  // yieldTo is set when its gap was the shortest so far, so it comes before the leader.
  const Obstacle* blocker = yieldTo ? yieldTo : leader;
  heldBy_ = blocker && gap < 30.0f ? blocker->who : nullptr;
  const float blockerV = blocker ? glm::length(flat(blocker->velocity)) : 1e9f;
  // A car that is waiting will move on by itself, so it is queued behind and not passed.
  const bool standing = blocker && !blocker->waiting && blockerV < 0.5f;
  const bool stuckBehind = blocker && !blocker->waiting && gap < 35.0f &&
                           (standing || (blocker == leader && blockerV < std::min(6.0f, 0.5f * tuning_.desiredSpeed)));
  blocked_ = stuckBehind ? blocked_ + dt : 0.0f;
  // The second half of the manoeuvre begun below: the room gained by reversing is used for one try
  // at the lane change, whether it succeeds or not.
  if (changeAfterReverse_ && reverseFor_ <= 0.0f) {
    changeAfterReverse_ = false;
    if (tryLaneChange(v, others, choose, leader)) blocked_ = 0.0f;
    return;
  }
  // A new path gets 2 s before it may be changed again, so the car does not swap back and forth.
  if (sinceRestart_ < 2.0f || reverseFor_ > 0.0f) return;
  // a car standing in the lane is seen coming: change lane on the way up to it
  if (blocked_ > (standing && v > 2.0f ? 0.3f : 2.0f)) {
    bool moved = false;
    if (blocker == leader) {
      moved = tryLaneChange(v, others, choose, blocker);
      if (!moved && standing && v < 0.5f && gap < 6.0f && currentLane() >= 0 &&
          graph_->lanes()[static_cast<size_t>(currentLane())].sibling >= 0) {
        // too close to pull out: back off first
        reverseFor_ = 1.5f;
        changeAfterReverse_ = true;
        moved = true;
      }
    } else {
      // No blocker is passed on here, so a street with one lane each way gives no pass on the
      // oncoming side for a car that is not the leader.
      moved = (standing && tryDetour(*blocker, choose)) || tryLaneChange(v, others, choose, nullptr);
    }
    if (moved) blocked_ = 0.0f;
  } else if (blocker && v < 0.5f && gap < 3.0f && blockerV < 0.5f &&
             (standoff_ > 10.0f ||
              (standoff_ > 4.0f && (blocker->rank < 0 || order(blocker->junction >= 0, blocker->waited, blocker->rank) < order(inside_ >= 0, waited_, rank)))) &&
             roomBehind(others)) {
    // two cars nose to nose (or one against a car that will not move): the one behind in the
    // order backs off, then takes another way if it has one
    reverseFor_ = 1.5f;
    standoff_ = 0.0f;
    backedOff_ = true;
  } else if (backedOff_) {
    // backed off: another way if there is one, else stay back a while to let the other through
    backedOff_ = false;
    // With no other way found, or the blocker gone or moving, the car holds for 4 s.
    if (!blocker || blockerV >= 0.5f || !tryDetour(*blocker, choose)) holdFor_ = 4.0f;
  } else if (lost() && v < 3.0f && tries_ < 3) {
    tryRejoin(choose);
  }
}

// Checks a strip behind the car, as wide as both cars plus half a metre, for 2 m of space between
// the bumpers. Half lengths of 2.2 make that 6.4 m from centre to centre.
bool Driver::roomBehind(const std::vector<Obstacle>& others) const {
  const Transform& t = car_->gameObject().transform;
  const Vec3 pos = t.position(), fwd = flat(t.rotation() * Vec3(0, 0, 1));
  for (const Obstacle& o : others) {
    if (o.who == this) continue;
    const Vec3 rel = flat(o.position - pos);
    const float back = -glm::dot(rel, fwd), side = std::abs(glm::dot(rel, rightOf(fwd)));
    if (back > 0.0f && back < halfLength_ + o.halfLength + 2.0f && side < halfWidth_ + reachAcross(o, rightOf(fwd)) + 0.5f) return false;
  }
  return true;
}

}  // namespace kb::ai
