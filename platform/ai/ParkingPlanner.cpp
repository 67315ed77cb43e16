/*
 * Searches for a path that takes the car from start to goal without touching obstacles or leaving
 * the bounds. plan grows short arcs from the start, cheapest estimate first, keeping the best cost
 * for each cell of position and heading, and ends as soon as a free curve word joins a node to the
 * goal. Every pose it accepts goes through collides, which tests the car's box, grown by the
 * margin, with overlaps. The arcs and the word are then sampled into one path, which splitRuns
 * cuts wherever the direction changes. plan changes no member, so one planner can be asked
 * repeatedly.
 */
#include "platform/ai/ParkingPlanner.h"

#include <algorithm>
#include <queue>

namespace kb::ai::parking {
namespace {

// Serves both as a corner point and as a direction to project on.
struct Axis {
  float x, y;
};

void corners(const Box& b, Axis out[4]) {
  const float c = std::cos(b.theta), s = std::sin(b.theta);
  const float lx = c * b.halfLength, ly = s * b.halfLength, wx = -s * b.halfWidth, wy = c * b.halfWidth;
  out[0] = {b.x + lx + wx, b.y + ly + wy};
  out[1] = {b.x + lx - wx, b.y + ly - wy};
  out[2] = {b.x - lx - wx, b.y - ly - wy};
  out[3] = {b.x - lx + wx, b.y - ly + wy};
}

// Projects both boxes on the axis and looks for a gap. The comparison is strict, so boxes that
// just touch are not separated and count as overlapping.
bool separated(const Axis a[4], const Axis b[4], Axis axis) {
  float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
  for (int i = 0; i < 4; ++i) {
    const float pa = a[i].x * axis.x + a[i].y * axis.y, pb = b[i].x * axis.x + b[i].y * axis.y;
    amin = std::min(amin, pa);
    amax = std::max(amax, pa);
    bmin = std::min(bmin, pb);
    bmax = std::max(bmax, pb);
  }
  return amax < bmin || bmax < amin;
}

struct Node {
  Pose pose;
  float g = 0.0f;
  int parent = -1;
  int direction = 0;  // how it was reached: +1, -1, 0 for the start
  int steer = 0;      // curvature choice it was reached with
  float curvature = 0.0f;
};

}  // namespace

bool overlaps(const Box& a, const Box& b) {
  // The sum of all half sizes is more than any two corners can span, so this cheap test never
  // throws out a real overlap. Two boxes with half sizes 2 and 1 have a reach of 6.
  const float reach = a.halfLength + a.halfWidth + b.halfLength + b.halfWidth;
  if (std::abs(a.x - b.x) > reach || std::abs(a.y - b.y) > reach) return false;
  Axis ca[4], cb[4];
  corners(a, ca);
  corners(b, cb);
  // Two rectangles are apart exactly when a gap shows along one of their edge directions, so these
  // four axes are enough.
  const Axis axes[4] = {{std::cos(a.theta), std::sin(a.theta)}, {-std::sin(a.theta), std::cos(a.theta)},
                        {std::cos(b.theta), std::sin(b.theta)}, {-std::sin(b.theta), std::cos(b.theta)}};
  for (const Axis& ax : axes)
    if (separated(ca, cb, ax)) return false;
  return true;
}

// A pose is the middle of the rear axle, but a box is placed by its centre. With a length of 4 m
// and a rear overhang of 0.9 m the centre lies 1.1 m ahead of the axle. The margin is added on
// every side, so the box grows by twice the margin each way.
Box CarShape::at(const Pose& p, float margin) const {
  const float centre = length * 0.5f - rearOverhang;  // ahead of the rear axle
  Box b;
  b.x = p.x + centre * std::cos(p.theta);
  b.y = p.y + centre * std::sin(p.theta);
  b.theta = p.theta;
  b.halfLength = length * 0.5f + margin;
  b.halfWidth = width * 0.5f + margin;
  return b;
}

ParkingPlanner::ParkingPlanner(CarShape car, std::vector<Box> obstacles, PlannerSettings settings)
    : car_(car), obstacles_(std::move(obstacles)), s_(settings) {}

bool ParkingPlanner::collides(const Pose& p) const {
  const Box b = car_.at(p, s_.margin);
  Axis c[4];
  corners(b, c);
  // The bounds are straight and parallel to the axes, so the whole box is inside once its corners
  // are. A corner exactly on a bound is allowed.
  for (const Axis& k : c)
    if (k.x < s_.minX || k.x > s_.maxX || k.y < s_.minY || k.y > s_.maxY) return true;
  for (const Box& o : obstacles_)
    if (overlaps(b, o)) return true;
  return false;
}

// Tests poses at most 0.12 m apart. The two passes together look at each pose once. A word without
// pieces has no poses and counts as free.
bool ParkingPlanner::wordFree(const Pose& from, const CurveWord& w) const {
  std::vector<PathPoint> pts;
  sampleWord(from, w, 1.0f / car_.maxCurvature, 0.12f, pts);
  // a blocked word is usually blocked in many places: look every fifth pose first
  for (size_t i = 0; i < pts.size(); i += 5)
    if (collides(pts[i].pose)) return false;
  for (size_t i = 0; i < pts.size(); ++i)
    if (i % 5 != 0 && collides(pts[i].pose)) return false;
  return true;
}

// The steering charge uses the plain length, even in reverse. With a radius of 5 m, penalties of 2
// (reverse), 0.5 (steer) and 3 (switch), and pieces L 1, S -2, the cost is 5 + 2.5 + 20 + 3 =
// 30.5.
float ParkingPlanner::wordCost(const CurveWord& w) const {
  const float r = 1.0f / car_.maxCurvature;
  float cost = 0.0f;
  for (int i = 0; i < w.count; ++i) {
    const float l = std::abs(w.lengths[static_cast<size_t>(i)]) * r;
    cost += w.lengths[static_cast<size_t>(i)] < 0.0f ? l * s_.reversePenalty : l;
    if (w.pieces[static_cast<size_t>(i)] != CurveWord::S) cost += s_.steerPenalty * l;
  }
  return cost + s_.switchPenalty * static_cast<float>(w.cusps());
}

PlanResult ParkingPlanner::plan(const Pose& start, const Pose& goal) const {
  PlanResult out;
  const float radius = 1.0f / car_.maxCurvature;
  // the grid covers the ground the car may use, or the start and the goal with room round them
  float x0 = std::max(s_.minX, std::min(start.x, goal.x) - 20.0f), x1 = std::min(s_.maxX, std::max(start.x, goal.x) + 20.0f);
  float y0 = std::max(s_.minY, std::min(start.y, goal.y) - 20.0f), y1 = std::min(s_.maxY, std::max(start.y, goal.y) + 20.0f);
  // The extra cell takes in the far edge: 40 m in cells of 0.5 m gives 81. At least one cell is
  // kept even if the range is empty.
  const int nx = std::max(1, static_cast<int>((x1 - x0) / s_.cell) + 1), ny = std::max(1, static_cast<int>((y1 - y0) / s_.cell) + 1);
  const int nh = s_.headings;
  // Lowest cost so far at which each cell and heading was reached; 1e30 means not reached yet.
  std::vector<float> best(static_cast<size_t>(nx) * static_cast<size_t>(ny) * static_cast<size_t>(nh), 1e30f);
  auto cellOf = [&](const Pose& p) -> long {
    const int ix = static_cast<int>((p.x - x0) / s_.cell), iy = static_cast<int>((p.y - y0) / s_.cell);
    if (ix < 0 || iy < 0 || ix >= nx || iy >= ny) return -1;
    int ih = static_cast<int>(std::floor((wrapAngle(p.theta) + kPi) / (2.0f * kPi) * static_cast<float>(nh)));
    // A heading of exactly π would land one past the last slot: with 72 headings it gives 72,
    // which is clamped to 71.
    ih = std::clamp(ih, 0, nh - 1);
    return (static_cast<long>(iy) * nx + ix) * nh + ih;
  };
  // Estimates the metres left with the shortest curve word, so the heading counts as well as the
  // distance. Obstacles and penalties are ignored. If no word is found, the straight-line distance
  // stands in.
  auto heuristic = [&](const Pose& p) {
    CurveWord w;
    if (!shortestWord(p, goal, radius, w)) return std::hypot(goal.x - p.x, goal.y - p.y);
    return w.length() * radius;
  };

  // No search can help when either end is blocked, so it is not started.
  if (collides(start) || collides(goal)) return out;

  std::vector<Node> nodes;
  nodes.reserve(4096);
  using Entry = std::pair<float, int>;
  // std::greater puts the lowest estimate on top. A queued entry cannot be changed, so a better
  // way to a cell is pushed as a new node and the old one is skipped when it comes up.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  // Direction 0 spares the first move the switch penalty. The middle steering choice is straight
  // ahead when the number of curvatures is odd: index 2 of 5.
  nodes.push_back({start, 0.0f, -1, 0, s_.curvatures / 2, 0.0f});
  open.push({heuristic(start), 0});

  const int nk = std::max(1, s_.curvatures);
  int found = -1;
  CurveWord finish;
  const float arcCheck = 0.15f;
  while (!open.empty() && out.expansions < s_.maxExpansions) {
    const auto [f, ni] = open.top();
    open.pop();
    // A copy, not a reference: the push_back further down may move the vector's storage while n is
    // still in use.
    const Node n = nodes[static_cast<size_t>(ni)];
    const long c = cellOf(n.pose);
    if (c >= 0 && n.g > best[static_cast<size_t>(c)] + 1e-4f) continue;  // reached more cheaply since
    ++out.expansions;

    // the analytic finish: the cheapest free curve word from here to the goal, tried at every
    // node close to the goal and at every few further out (checking words is most of the cost)
    const float toGoal = std::hypot(goal.x - n.pose.x, goal.y - n.pose.y);
    // expansions has already been raised, so with finishEvery at 5 the 1st, 6th and 11th nodes
    // pass. The start is therefore tried at once if it is in range, and an open way to the goal
    // needs no search.
    if (toGoal < s_.finishRange && (toGoal < 6.0f || out.expansions % s_.finishEvery == 1 || s_.finishEvery <= 1)) {
      std::vector<CurveWord> words = curveWords(n.pose, goal, radius);
      std::sort(words.begin(), words.end(), [&](const CurveWord& a, const CurveWord& b) { return wordCost(a) < wordCost(b); });
      bool done = false;
      // Only the four cheapest words are checked. If all are blocked, the search carries on from
      // this node.
      for (size_t i = 0; i < words.size() && i < 4; ++i) {
        if (!wordFree(n.pose, words[i])) continue;
        finish = words[i];
        found = ni;
        done = true;
        break;
      }
      if (done) break;
    }

    for (int dir : {1, -1}) {
      for (int k = 0; k < nk; ++k) {
        // Spreads the choices evenly over -1 to 1: five give -1, -0.5, 0, 0.5, 1. A single choice
        // means straight ahead and avoids dividing by zero.
        const float kn = nk == 1 ? 0.0f : static_cast<float>(k) / static_cast<float>(nk - 1) * 2.0f - 1.0f;  // -1..1
        const float curv = kn * car_.maxCurvature;
        const float len = s_.step * static_cast<float>(dir);
        bool free = true;
        // A step of 0.5 m gives four checks, 0.125 m apart. The last falls on the arc's end, so p
        // is the new node's pose when the loop finishes free.
        const int checks = static_cast<int>(std::ceil(s_.step / arcCheck));
        Pose p = n.pose;
        for (int j = 1; j <= checks && free; ++j) {
          p = drive(n.pose, curv, len * static_cast<float>(j) / static_cast<float>(checks));
          free = !collides(p);
        }
        if (!free) continue;
        const long pc = cellOf(p);
        if (pc < 0) continue;
        // For a step of 0.5 m in reverse at half lock, with a reverse penalty of 2 and a steer
        // penalty of 0.2, this adds 1.0 + 0.05.
        float g = n.g + s_.step * (dir < 0 ? s_.reversePenalty : 1.0f) + s_.steerPenalty * std::abs(kn) * s_.step;
        if (n.direction != 0 && n.direction != dir) g += s_.switchPenalty;
        const float knPrev = nk == 1 ? 0.0f : static_cast<float>(n.steer) / static_cast<float>(nk - 1) * 2.0f - 1.0f;
        // Charges for turning the wheel between arcs; from one full lock to the other the change
        // is 2.
        g += s_.steerChangePenalty * std::abs(kn - knPrev);
        if (g >= best[static_cast<size_t>(pc)]) continue;
        best[static_cast<size_t>(pc)] = g;
        // The node keeps its exact pose, not the cell's centre, so each arc starts just where its
        // parent ended and the chain can be driven.
        nodes.push_back({p, g, ni, dir, k, curv});
        open.push({g + heuristic(p), static_cast<int>(nodes.size()) - 1});
      }
    }
  }
  if (found < 0) return out;

  // the arcs from the start to the finish's node, then the finish
  std::vector<int> chain;
  // Walks back through the parents until the start's -1, then reverses the list into driving
  // order.
  for (int i = found; i >= 0; i = nodes[static_cast<size_t>(i)].parent) chain.push_back(i);
  std::reverse(chain.begin(), chain.end());
  for (size_t i = 1; i < chain.size(); ++i) {
    const Node& from = nodes[static_cast<size_t>(chain[i - 1])];
    const Node& to = nodes[static_cast<size_t>(chain[i])];
    const float len = s_.step * static_cast<float>(to.direction);
    const int n = std::max(1, static_cast<int>(std::ceil(s_.step / s_.sampleStep)));
    // The arc's end is left out, because the next arc or the finishing word begins there.
    for (int j = 0; j < n; ++j) out.path.push_back({drive(from.pose, to.curvature, len * static_cast<float>(j) / static_cast<float>(n)), to.curvature, to.direction});
  }
  sampleWord(nodes[static_cast<size_t>(found)].pose, finish, radius, s_.sampleStep, out.path);
  out.found = true;
  int last = 0;
  for (size_t i = 0; i < out.path.size(); ++i) {
    // Adds up straight distances between samples, so arcs come out very slightly short. Changes of
    // direction are counted over the whole path, including the joint between the arcs and the
    // finishing word.
    if (i > 0) out.length += std::hypot(out.path[i].pose.x - out.path[i - 1].pose.x, out.path[i].pose.y - out.path[i - 1].pose.y);
    if (last != 0 && out.path[i].direction != last) ++out.cusps;
    last = out.path[i].direction;
  }
  return out;
}

// Cuts the path into stretches driven one way, each with its own starting point. Dropping a run
// can leave two neighbours with the same direction, so callers should read the direction from the
// points and not assume it alternates.
std::vector<std::vector<PathPoint>> splitRuns(const std::vector<PathPoint>& path) {
  std::vector<std::vector<PathPoint>> runs;
  for (const PathPoint& p : path) {
    if (runs.empty() || runs.back().back().direction != p.direction) {
      runs.emplace_back();
      if (runs.size() > 1) {
        // a run starts where the previous one stopped
        PathPoint first = runs[runs.size() - 2].back();
        first.direction = p.direction;
        first.curvature = p.curvature;
        runs.back().push_back(first);
      }
    }
    const PathPoint& back = runs.back().empty() ? p : runs.back().back();
    // Points less than 0.1 mm apart are merged, which removes the doubled poses where pieces meet.
    // The later point wins, so the curvature is that of the piece about to be driven.
    if (!runs.back().empty() && std::hypot(back.pose.x - p.pose.x, back.pose.y - p.pose.y) < 1e-4f) {
      runs.back().back() = p;
      continue;
    }
    runs.back().push_back(p);
  }
  // a run of no length (a piece that was only a turn on the spot of zero length) is dropped
  std::vector<std::vector<PathPoint>> out;
  for (auto& r : runs)
    if (r.size() >= 2) out.push_back(std::move(r));
  return out;
}

}  // namespace kb::ai::parking
