/*
 * Turns a plan of junctions and streets into a graph of directed lanes and answers questions about
 * it. The constructor builds everything from the stored plan in a fixed order: first the lanes
 * with their list per junction, then the junction radii and the ways on, which both read those
 * lists. The path through a junction comes from one calculation, `shape`, which `turnStart`,
 * `turnEnd` and `appendTurn` share, so the distances reported and the points laid out agree. Route
 * search works on junctions, and `laneBetween` turns a pair of neighbours back into a lane. The
 * queries are const and look things up by plain scans.
 */
#include "platform/ai/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace kb::ai {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kStraight = 0.61f;  // radians (35°): less than this through a node is straight on

Vec3 flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}
// Positive when `b` points to the left of `a`: heading +Z (0, 1) with `b` along -X (-1, 0) gives
// 0·0 - 1·(-1) = 1. The turn angles below take their sign from this, so left is positive and right
// negative.
float cross2(const Vec3& a, const Vec3& b) { return a.x * b.z - a.z * b.x; }
// `v` turned by `a` radians about +Y, to the left for a positive angle
Vec3 turned(const Vec3& v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return Vec3(v.x * c - v.z * s, v.y, v.x * s + v.z * c);
}
// Takes 0..1 to 0..1 with zero slope at both ends, so a sideways shift starts and finishes
// parallel to the lane, without a kink.
float smooth(float x) { return x * x * (3.0f - 2.0f * x); }
// Metres of road used to shift sideways by `across`: 1.5 m takes 9 m, while under 5 cm counts as
// no shift at all and takes none.
float easeLength(float across) { return across < 0.05f ? 0.0f : 6.0f + 2.0f * across; }

}  // namespace

RoadGraph::RoadGraph(StreetPlan plan) : plan_(std::move(plan)) {
  const size_t nodes = plan_.junctions.size();
  out_.resize(nodes);
  degree_.assign(nodes, 0);
  radius_.assign(nodes, 0.0f);
  for (size_t si = 0; si < plan_.streets.size(); ++si) {
    const auto [i, j] = plan_.streets[si];
    // Counts streets, not lanes, so a two-lane street still adds one arm to each of its junctions.
    ++degree_[static_cast<size_t>(i)];
    ++degree_[static_cast<size_t>(j)];
    const float width = streetWidth(static_cast<int>(si));
    const bool two = width >= plan_.twoLaneWidth;
    // Once for each direction. The offset is measured to the right of the lane's own heading, so
    // the same figure puts opposing lanes on opposite sides of the centre line.
    for (int k = 0; k < 2; ++k) {
      const int first = static_cast<int>(lanes_.size());
      for (int index = 0; index < (two ? 2 : 1); ++index) {
        Lane l;
        l.from = k ? j : i;
        l.to = k ? i : j;
        l.street = static_cast<int>(si);
        l.index = index;
        // On a one-lane street the lane's line stays at least 1.7 m inside the edge: a 6 m street
        // allows an offset of at most 1.3 m.
        l.offset = !two ? std::min(plan_.laneOffset, width * 0.5f - 1.7f) : index == 0 ? plan_.kerbLaneOffset : plan_.innerLaneOffset;
        // The two lanes of a direction are pushed one after the other, so with `first` = 10, lane
        // 10 gets sibling 11 and lane 11 gets 10.
        l.sibling = two ? first + 1 - index : -1;
        const Vec3 d = flat(plan_.junctions[static_cast<size_t>(l.to)] - plan_.junctions[static_cast<size_t>(l.from)]);
        l.length = glm::length(d);
        l.dir = d / std::max(1e-4f, l.length);
        const Vec3 side = rightOf(l.dir) * l.offset;
        l.a = plan_.junctions[static_cast<size_t>(l.from)] + side;
        l.b = plan_.junctions[static_cast<size_t>(l.to)] + side;
        out_[static_cast<size_t>(l.from)].push_back(static_cast<int>(lanes_.size()));
        lanes_.push_back(l);
      }
    }
  }
  // a junction's asphalt reaches further along its arms the narrower the angle between two of them
  for (size_t n = 0; n < nodes; ++n) {
    // Where fewer than three streets meet the radius stays zero.
    if (degree_[n] < 3) continue;
    std::vector<float> angles;
    float half = 0.0f;
    for (int l : out_[n]) {
      const Lane& lane = lanes_[static_cast<size_t>(l)];
      // One lane for each arm is enough; a second lane with the same heading would make a gap of
      // zero and pass for the narrowest angle.
      if (lane.index) continue;
      angles.push_back(std::atan2(lane.dir.x, lane.dir.z));
      half = std::max(half, streetWidth(lane.street) * 0.5f);
    }
    std::sort(angles.begin(), angles.end());
    float narrowest = kPi;
    for (size_t k = 0; k < angles.size(); ++k) {
      // The last arm's gap wraps round to the first, hence the full turn added.
      const float gap = k + 1 < angles.size() ? angles[k + 1] - angles[k] : angles.front() + 2.0f * kPi - angles[k];
      narrowest = std::min(narrowest, gap);
    }
    // At right angles the sine is 1 and the radius is half the widest street; at 30° it doubles.
    // The clamp keeps the sine away from zero, and very sharp angles stop at 2.5 half widths.
    radius_[n] = std::min(2.5f * half, half / std::sin(std::clamp(narrowest, 0.3f, kPi * 0.5f)));
  }
  // the ways on: one lane a street leaving `to`; a right turn ends in the kerb-side lane, a left
  // turn in the inner one, straight on keeps its lane
  for (Lane& l : lanes_) {
    // The second pass runs only when the first found no way on, and then takes just the lanes
    // leading back.
    for (int pass = 0; pass < 2 && l.next.empty(); ++pass)
      for (int n : out_[static_cast<size_t>(l.to)]) {
        const Lane& o = lanes_[static_cast<size_t>(n)];
        if ((o.to == l.from) != (pass == 1)) continue;  // back the way it came only at a dead end
        const float turn = std::atan2(cross2(l.dir, o.dir), glm::dot(l.dir, o.dir));
        const int count = o.sibling >= 0 ? 2 : 1;
        // Limits the lane arrived in, not the one left, so a left turn may start from the
        // kerb-side lane too. Going straight on from lane 1 into a one-lane street gives min(1, 0)
        // = 0.
        const int want = std::abs(turn) < kStraight ? std::min(l.index, count - 1) : turn < 0.0f ? 0 : count - 1;
        if (o.index == want) l.next.push_back(n);
      }
  }
}

// A street with no width of its own, or one of zero or less, gets the plan's common road width.
float RoadGraph::streetWidth(int street) const {
  const size_t s = static_cast<size_t>(street);
  return s < plan_.streetWidths.size() && plan_.streetWidths[s] > 0.0f ? plan_.streetWidths[s] : plan_.roadWidth;
}

// Works out the path from one lane to the next as a shift onto the turn's line, an arc, and a
// shift back to the new lane. `next` must leave the junction `lane` ends at, as everything is
// measured from that junction.
RoadGraph::TurnShape RoadGraph::shape(int lane, int next) const {
  const Lane &l = lanes_[static_cast<size_t>(lane)], &n = lanes_[static_cast<size_t>(next)];
  const Vec3 j = plan_.junctions[static_cast<size_t>(l.to)];
  const Vec3 d1 = l.dir, d2 = n.dir;
  const float turn = std::atan2(cross2(d1, d2), glm::dot(d1, d2));
  TurnShape t;
  if (std::abs(turn) > 2.8f) {
    // a dead end: round on a half circle between the two lines
    t.uTurn = true;
    t.oIn = l.offset;
    t.oOut = n.offset;
    t.in = j + rightOf(d1) * l.offset;
    t.out = j + rightOf(d2) * n.offset;
    t.centre = (t.in + t.out) * 0.5f;
    t.radius = glm::length(flat(t.in - t.out)) * 0.5f;
    t.angle = kPi;
    return t;
  }
  // The smaller offset of the pair is the one nearer the centre line; left turns sweep from there
  // whichever lane the car came in.
  auto innermost = [&](const Lane& x) { return x.sibling >= 0 ? std::min(x.offset, lanes_[static_cast<size_t>(x.sibling)].offset) : x.offset; };
  float r = plan_.bendRadius;
  if (std::abs(turn) < kStraight) {
    t.oIn = l.offset;
    t.oOut = n.offset;
  } else if (turn < 0.0f) {
    // The smaller of the two offsets is taken, so a right turn may swing towards the centre line
    // first but is never moved nearer the kerb.
    t.oIn = std::min(plan_.rightTurnOffset, l.offset);
    t.oOut = std::min(plan_.rightTurnOffset, n.offset);
    r = plan_.rightTurnRadius;
  } else {
    t.oIn = innermost(l);
    t.oOut = innermost(n);
    r = plan_.leftTurnRadius;
  }
  t.easeIn = easeLength(std::abs(l.offset - t.oIn));
  t.easeOut = easeLength(std::abs(n.offset - t.oOut));
  const Vec3 p1 = j + rightOf(d1) * t.oIn, p2 = j + rightOf(d2) * t.oOut;
  const float c = cross2(d1, d2);
  // Almost parallel lines have no usable crossing point, and dividing by such a small `c` would
  // throw it far away.
  if (std::abs(turn) < 0.01f || std::abs(c) < 1e-4f) {
    t.in = p1;
    t.out = p2;
  } else {
    // The corner where the incoming and outgoing lines cross; the arc touches each line `tangent`
    // metres from it.
    const Vec3 x = p1 + d1 * (cross2(p2 - p1, d2) / c);
    float tangent = r * std::tan(std::abs(turn) * 0.5f);
    // A gentle bend uses at most 0.3 of the shorter lane, so bends at both ends of a short street
    // can't overlap. The radius is then worked back: 30° at 40 m wants 10.7 m, but a 20 m lane
    // allows 6 m, leaving a radius of about 22 m.
    if (std::abs(turn) < kStraight) tangent = std::min(tangent, 0.3f * std::min(l.length, n.length));
    t.radius = tangent / std::tan(std::abs(turn) * 0.5f);
    t.angle = turn;
    t.in = x - d1 * tangent;
    t.out = x + d2 * tangent;
    // The centre lies to the left of the entry for a left turn and to the right for a right one.
    t.centre = t.in - rightOf(d1) * (t.radius * (turn > 0.0f ? 1.0f : -1.0f));
  }
  // Distance before the junction at which the car leaves its lane's line; `end` is the distance
  // past it at which the car is on the next one.
  t.start = glm::dot(flat(j - t.in), d1) + t.easeIn;
  t.end = glm::dot(flat(t.out - j), d2) + t.easeOut;
  return t;
}

float RoadGraph::turnStart(int lane, int next) const { return shape(lane, next).start; }

float RoadGraph::turnEnd(int lane, int next) const { return shape(lane, next).end; }

// Adds the points after the turn's start, not the start itself. `step` is the largest spacing
// wanted and must be above zero.
void RoadGraph::appendTurn(int lane, int next, std::vector<Vec3>& out, float step) const {
  const Lane &l = lanes_[static_cast<size_t>(lane)], &n = lanes_[static_cast<size_t>(next)];
  const Vec3 j = plan_.junctions[static_cast<size_t>(l.to)];
  const TurnShape t = shape(lane, next);
  const float y = l.a.y;
  // across to the arc's line
  const int inSteps = static_cast<int>(std::ceil(t.easeIn / step));
  // With no shift to make there are no steps, which also keeps the division by `easeIn` from ever
  // meeting zero.
  for (int k = 1; k <= inSteps; ++k) {
    const float u = t.easeIn * static_cast<float>(k) / static_cast<float>(inSteps);
    out.push_back(j - l.dir * (t.start - u) + rightOf(l.dir) * (l.offset + (t.oIn - l.offset) * smooth(u / t.easeIn)));
  }
  if (std::abs(t.angle) > 1e-3f) {
    // At least four pieces, so that a tight arc isn't flattened into a single chord.
    const int steps = std::max(4, static_cast<int>(std::ceil(t.radius * std::abs(t.angle) / step)));
    const Vec3 from = flat(t.in - t.centre);
    for (int k = 1; k <= steps; ++k) out.push_back(t.centre + turned(from, t.angle * static_cast<float>(k) / static_cast<float>(steps)));
  } else {
    out.push_back(t.out);
  }
  // back to the next lane's line
  const int outSteps = static_cast<int>(std::ceil(t.easeOut / step));
  const float along = glm::dot(flat(t.out - j), n.dir);
  for (int k = 1; k <= outSteps; ++k) {
    const float u = t.easeOut * static_cast<float>(k) / static_cast<float>(outSteps);
    out.push_back(j + n.dir * (along + u) + rightOf(n.dir) * (t.oOut + (n.offset - t.oOut) * smooth(u / t.easeOut)));
  }
  for (Vec3& p : out) p.y = y;
  // Sets the last point from the next lane's own line, so the path joins it without rounding
  // error.
  out.back() = n.a + n.dir * t.end;
}

// Returns -1 when no lane heads within 60° of `heading`; `along` is then left untouched and
// `offLine` gets the largest float. A heading of almost no length lets lanes of every direction
// compete.
int RoadGraph::nearestLane(const Vec3& p, const Vec3& heading, float* along, float* offLine) const {
  int best = -1;
  float bestD = std::numeric_limits<float>::max();
  const float hl = glm::length(Vec3(heading.x, 0, heading.z));
  for (size_t i = 0; i < lanes_.size(); ++i) {
    const Lane& l = lanes_[i];
    if (hl > 1e-3f && glm::dot(l.dir, Vec3(heading.x, 0, heading.z) / hl) < 0.5f) continue;
    const Vec3 rel = flat(p - l.a);
    const float s = std::clamp(glm::dot(rel, l.dir), 0.0f, l.length);
    const float d = glm::length(rel - l.dir * s);
    if (d < bestD) {
      bestD = d;
      best = static_cast<int>(i);
      if (along) *along = s;
    }
  }
  if (offLine) *offLine = bestD;
  return best;
}

// On a two-lane street this is the kerb-side lane, as it was listed first; -1 when no street joins
// the two.
int RoadGraph::laneBetween(int from, int to) const {
  for (int l : out_[static_cast<size_t>(from)])
    if (lanes_[static_cast<size_t>(l)].to == to) return l;
  return -1;
}

// Breadth-first, so the route has the fewest junctions, not the fewest metres. It includes both
// ends, is a single entry when they are the same, and empty when `to` can't be reached.
std::vector<int> RoadGraph::route(int from, int to) const {
  std::vector<int> prev(plan_.junctions.size(), -2);
  std::deque<int> open{from};
  prev[static_cast<size_t>(from)] = -1;
  while (!open.empty()) {
    const int j = open.front();
    open.pop_front();
    if (j == to) break;
    for (int l : out_[static_cast<size_t>(j)]) {
      const int n = lanes_[static_cast<size_t>(l)].to;
      // -2 means not reached yet and -1 marks the start. Marking a junction as it is queued keeps
      // it from being queued twice.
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
    const Vec3 d = flat(p - plan_.junctions[i]);
    if (glm::dot(d, d) < bestD) {
      bestD = glm::dot(d, d);
      best = static_cast<int>(i);
    }
  }
  return best;
}

// `margin` narrows each street on both sides and at its ends: a 10 m street with a margin of 1
// counts 4 m either side and 4 m beyond each junction, which covers the corners where streets
// meet.
bool RoadGraph::onRoad(const Vec3& p, float margin) const {
  for (size_t si = 0; si < plan_.streets.size(); ++si) {
    const auto [i, j] = plan_.streets[si];
    const float h = streetWidth(static_cast<int>(si)) * 0.5f - margin;
    const Vec3 a = plan_.junctions[static_cast<size_t>(i)], b = plan_.junctions[static_cast<size_t>(j)];
    Vec3 d = flat(b - a);
    const float len = glm::length(d);
    d /= len;
    const Vec3 rel = flat(p - a);
    const float s = glm::dot(rel, d);
    const float side = std::abs(glm::dot(rel, rightOf(d)));
    if (s >= -h && s <= len + h && side <= h) return true;
  }
  return false;
}

}  // namespace kb::ai
