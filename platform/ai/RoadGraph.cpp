/*
 * Builds a directed lane graph from a street plan and answers geometric and routing questions
 * about it. The constructor lays two opposite lanes per street and links them through their next
 * lists; the queries afterwards are const and only read the result. A driving path is made of lane
 * lines joined by appendTurn, whose curve has to leave and meet those lines at the distances
 * turnStart and turnEnd report, so these must change together. Lanes and junctions are passed as
 * indices without a range check.
 */
#include "platform/ai/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace kb::ai {
namespace {

enum class Turn { Straight, Left, Right };

constexpr float kEaseIn = 6.0f;  // m along the lane to move across to a right turn's line and back

Turn turnOf(const Vec3& d1, const Vec3& d2) {
  // 0.7 is the cosine of about 45°, so a smaller bend than that counts as straight on.
  if (glm::dot(d1, d2) > 0.7f) return Turn::Straight;
  return glm::dot(rightOf(d1), d2) > 0.0f ? Turn::Right : Turn::Left;
}

}  // namespace

RoadGraph::RoadGraph(StreetPlan plan) : plan_(std::move(plan)) {
  out_.resize(plan_.junctions.size());
  for (const auto& [i, j] : plan_.streets) {
    for (int k = 0; k < 2; ++k) {
      Lane l;
      l.from = k ? j : i;
      l.to = k ? i : j;
      Vec3 d = plan_.junctions[static_cast<size_t>(l.to)] - plan_.junctions[static_cast<size_t>(l.from)];
      d.y = 0.0f;
      l.length = glm::length(d);
      l.dir = d / l.length;
      const Vec3 side = rightOf(l.dir) * plan_.laneOffset;
      l.a = plan_.junctions[static_cast<size_t>(l.from)] + side;
      l.b = plan_.junctions[static_cast<size_t>(l.to)] + side;
      // The index is taken before the push, so it is the one the lane is about to get: street 3
      // yields lanes 6 and 7.
      out_[static_cast<size_t>(l.from)].push_back(static_cast<int>(lanes_.size()));
      lanes_.push_back(l);
    }
  }
  // Needs a second pass, because the lanes leaving a junction are complete only once the whole
  // plan has been read.
  for (Lane& l : lanes_)
    for (int n : out_[static_cast<size_t>(l.to)])
      if (lanes_[static_cast<size_t>(n)].to != l.from) l.next.push_back(n);
}

float RoadGraph::turnStart(int lane, int next) const {
  const Lane &l = lanes_[static_cast<size_t>(lane)], &n = lanes_[static_cast<size_t>(next)];
  switch (turnOf(l.dir, n.dir)) {
    case Turn::Straight: return 0.0f;
    // By default 2.8 + 5.5 + 6 = 14.3 m: the arc begins 8.3 m before the centre, and the 6 m ahead
    // of it shift the car from the 3.6 m line to the 2.8 m one.
    case Turn::Right: return plan_.rightTurnOffset + plan_.rightTurnRadius + kEaseIn;
    // By default 8 - 3.6 = 4.4 m, where an arc of that radius touches both lane lines.
    case Turn::Left: return plan_.leftTurnRadius - plan_.laneOffset;
  }
  return 0.0f;
}

float RoadGraph::turnEnd(int lane, int next) const { return turnStart(lane, next); }

void RoadGraph::appendTurn(int lane, int next, std::vector<Vec3>& out, float step) const {
  const Lane &l = lanes_[static_cast<size_t>(lane)], &n = lanes_[static_cast<size_t>(next)];
  const Vec3 j = plan_.junctions[static_cast<size_t>(l.to)];
  const Turn t = turnOf(l.dir, n.dir);
  if (t == Turn::Straight) {
    out.push_back(l.b);
    return;
  }
  // a quarter circle tangent to both lines; a right turn eases across to its own line first
  const bool right = t == Turn::Right;
  const float r = right ? plan_.rightTurnRadius : plan_.leftTurnRadius;
  const Vec3 side = right ? rightOf(l.dir) : -rightOf(l.dir);
  const float offset = right ? plan_.rightTurnOffset : plan_.laneOffset;
  // The point where the arc touches the approach line; the geometry takes the two lanes to meet at
  // a right angle.
  const Vec3 start = j + rightOf(l.dir) * offset - l.dir * (right ? offset + r : r - offset);
  const Vec3 centre = start + side * r;
  // Arc length over step, rounded up: 8 m radius at 1 m gives 12.57, so 13 pieces.
  const int steps = std::max(4, static_cast<int>(std::ceil(r * 1.5708f / step)));
  // A left arc starts on the lane's own line, a point the caller already has, so it is skipped. A
  // right arc starts after the ease-in and must add its first point.
  for (int k = right ? 0 : 1; k <= steps; ++k) {
    const float a = 1.5708f * static_cast<float>(k) / static_cast<float>(steps);
    out.push_back(centre - side * (r * std::cos(a)) + l.dir * (r * std::sin(a)));
  }
  if (right) out.push_back(n.a + n.dir * turnEnd(lane, next));
}

// Distance is measured on the ground to the lane as a segment. When no lane passes the heading
// test, along is left untouched and offLine receives the largest float.
int RoadGraph::nearestLane(const Vec3& p, const Vec3& heading, float* along, float* offLine) const {
  int best = -1;
  float bestD = std::numeric_limits<float>::max();
  const float hl = glm::length(Vec3(heading.x, 0, heading.z));
  for (size_t i = 0; i < lanes_.size(); ++i) {
    const Lane& l = lanes_[i];
    if (hl > 1e-3f && glm::dot(l.dir, Vec3(heading.x, 0, heading.z) / hl) < 0.5f) continue;
    Vec3 rel = p - l.a;
    rel.y = 0.0f;
    const float s = std::clamp(glm::dot(rel, l.dir), 0.0f, l.length);
    Vec3 off = rel - l.dir * s;
    const float d = glm::length(off);
    if (d < bestD) {
      bestD = d;
      best = static_cast<int>(i);
      if (along) *along = s;
    }
  }
  if (offLine) *offLine = bestD;
  return best;
}

int RoadGraph::laneBetween(int from, int to) const {
  for (int l : out_[static_cast<size_t>(from)])
    if (lanes_[static_cast<size_t>(l)].to == to) return l;
  return -1;
}

std::vector<int> RoadGraph::route(int from, int to) const {
  // -2 marks a junction not reached yet and -1 the start, which also ends the walk back from the
  // goal.
  std::vector<int> prev(plan_.junctions.size(), -2);
  std::deque<int> open{from};
  prev[static_cast<size_t>(from)] = -1;
  while (!open.empty()) {
    const int j = open.front();
    open.pop_front();
    if (j == to) break;
    for (int l : out_[static_cast<size_t>(j)]) {
      const int n = lanes_[static_cast<size_t>(l)].to;
      if (prev[static_cast<size_t>(n)] != -2) continue;
      prev[static_cast<size_t>(n)] = j;
      open.push_back(n);
    }
  }
  std::vector<int> path;
  if (prev[static_cast<size_t>(to)] == -2) return path;
  for (int j = to; j != -1; j = prev[static_cast<size_t>(j)]) path.push_back(j);
  std::reverse(path.begin(), path.end());
  return path;
}

int RoadGraph::nearestJunction(const Vec3& p) const {
  int best = -1;
  float bestD = std::numeric_limits<float>::max();
  for (size_t i = 0; i < plan_.junctions.size(); ++i) {
    Vec3 d = p - plan_.junctions[i];
    d.y = 0;
    if (glm::dot(d, d) < bestD) {
      bestD = glm::dot(d, d);
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Each street is tested as a strip lengthened by half a road width at both ends, which covers the
// junction squares. A 100 m street 12 m wide spans -6 to 106 m along and 6 m either side; a
// positive margin shrinks all of these.
bool RoadGraph::onRoad(const Vec3& p, float margin) const {
  const float h = junctionHalf() - margin;
  for (const auto& [i, j] : plan_.streets) {
    const Vec3 a = plan_.junctions[static_cast<size_t>(i)], b = plan_.junctions[static_cast<size_t>(j)];
    Vec3 d = b - a;
    d.y = 0;
    const float len = glm::length(d);
    d /= len;
    Vec3 rel = p - a;
    rel.y = 0;
    const float s = glm::dot(rel, d);
    const float side = std::abs(glm::dot(rel, rightOf(d)));
    if (s >= -h && s <= len + h && side <= h) return true;
  }
  return false;
}

}  // namespace kb::ai
