/*
 * Finds a path for a car among rectangular obstacles: a best-first search over poses joins short
 * arcs until a curve word reaches the goal exactly. The planner sorts its obstacles into square
 * cells once, and each collision test then looks at the few cells under the car. A search works in
 * slices through fixed phases: set up the grid, close cells too near an obstacle, measure
 * distances from the goal, then search with those distances as a guide. Its state lives between
 * slices and points at the planner, which must outlive it. The finished path is cut into runs of
 * one direction for whoever drives it.
 */
#include "platform/ai/ParkingPlanner.h"

#include <algorithm>
#include <queue>

namespace kb::ai::parking {
namespace {

// A plain pair of numbers, used both for a corner's position and for a direction to project on.
struct Axis {
  float x, y;
};

// The corners go round the box in order: front left, front right, rear right, rear left, seen
// along its heading. (lx, ly) is half the length along the heading and (wx, wy) half the width,
// turned a quarter counter-clockwise from it.
void corners(const Box& b, Axis out[4]) {
  const float c = std::cos(b.theta), s = std::sin(b.theta);
  const float lx = c * b.halfLength, ly = s * b.halfLength, wx = -s * b.halfWidth, wy = c * b.halfWidth;
  out[0] = {b.x + lx + wx, b.y + ly + wy};
  out[1] = {b.x + lx - wx, b.y + ly - wy};
  out[2] = {b.x - lx - wx, b.y - ly - wy};
  out[3] = {b.x - lx + wx, b.y - ly + wy};
}

// Projects both boxes on the axis and looks for a gap between the two intervals. The comparison is
// strict, so boxes that just touch are not separated and count as overlapping.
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

// One arc of the search tree: `pose` is where the arc ends, while `direction`, `steer` and
// `curvature` say how it was driven from `parent`. The parent is an index into the node list, so
// it stays valid when the list grows.
struct Node {
  Pose pose;
  float g = 0.0f;
  int parent = -1;
  int direction = 0;  // how it was reached: +1, -1, 0 for the start
  int steer = 0;      // curvature choice it was reached with
  float curvature = 0.0f;
};

}  // namespace

// Half the length plus half the width is never less than half the diagonal, so centres further
// apart than `reach` in x or y rule out contact cheaply. Otherwise two rectangles are apart
// exactly when one of their four edge directions separates them.
bool overlaps(const Box& a, const Box& b) {
  const float reach = a.halfLength + a.halfWidth + b.halfLength + b.halfWidth;
  if (std::abs(a.x - b.x) > reach || std::abs(a.y - b.y) > reach) return false;
  Axis ca[4], cb[4];
  corners(a, ca);
  corners(b, cb);
  const Axis axes[4] = {{std::cos(a.theta), std::sin(a.theta)}, {-std::sin(a.theta), std::cos(a.theta)},
                        {std::cos(b.theta), std::sin(b.theta)}, {-std::sin(b.theta), std::cos(b.theta)}};
  for (const Axis& ax : axes)
    if (separated(ca, cb, ax)) return false;
  return true;
}

// The pose is that of the rear axle, while the box is kept by its middle. With a length of 4.4 m
// and a rear overhang of 0.85 m the middle lies 2.2 - 0.85 = 1.35 m ahead of the axle. The margin
// is added on all four sides.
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

namespace {
constexpr float kBucket = 2.0f;  // m, the side of the cells the obstacles are sorted into
}

ParkingPlanner::ParkingPlanner(CarShape car, std::vector<Box> obstacles, PlannerSettings settings)
    : car_(car), obstacles_(std::move(obstacles)), s_(settings) {
  // Without obstacles the cell list stays empty, which is what `collides` tests before it uses the
  // grid's origin and size.
  if (obstacles_.empty()) return;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Box& o : obstacles_) {
    Axis c[4];
    corners(o, c);
    Bounds b{1e30f, 1e30f, -1e30f, -1e30f};
    for (const Axis& k : c) {
      b.x0 = std::min(b.x0, k.x);
      b.y0 = std::min(b.y0, k.y);
      b.x1 = std::max(b.x1, k.x);
      b.y1 = std::max(b.y1, k.y);
    }
    bounds_.push_back(b);
    x0 = std::min(x0, b.x0);
    y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1);
    y1 = std::max(y1, b.y1);
  }
  // The origin is the least corner of all the obstacles, so offsets from it are never negative and
  // the plain cast to int below rounds down as needed.
  gx0_ = x0;
  gy0_ = y0;
  // The extra cell holds the far edge: obstacles spanning 4 m reach index 4 / 2 = 2, which needs
  // three cells.
  gnx_ = std::max(1, static_cast<int>((x1 - x0) / kBucket) + 1);
  gny_ = std::max(1, static_cast<int>((y1 - y0) / kBucket) + 1);
  cells_.assign(static_cast<size_t>(gnx_) * static_cast<size_t>(gny_), {});
  // An obstacle is listed in each cell its upright extent touches, so a long wall appears many
  // times; `collides` sorts out the repeats.
  for (size_t k = 0; k < bounds_.size(); ++k) {
    const Bounds& b = bounds_[k];
    const int ix0 = static_cast<int>((b.x0 - gx0_) / kBucket), ix1 = static_cast<int>((b.x1 - gx0_) / kBucket);
    const int iy0 = static_cast<int>((b.y0 - gy0_) / kBucket), iy1 = static_cast<int>((b.y1 - gy0_) / kBucket);
    for (int iy = iy0; iy <= iy1; ++iy)
      for (int ix = ix0; ix <= ix1; ++ix) cells_[static_cast<size_t>(iy * gnx_ + ix)].push_back(static_cast<int>(k));
  }
}

// True when the car, grown by the margin, leaves the allowed ground or overlaps an obstacle. The
// allowed ground is an upright rectangle, so testing the four corners covers the whole body.
bool ParkingPlanner::collides(const Pose& p) const {
  const Box b = car_.at(p, s_.margin);
  Axis c[4];
  corners(b, c);
  Bounds q{1e30f, 1e30f, -1e30f, -1e30f};
  for (const Axis& k : c) {
    if (k.x < s_.minX || k.x > s_.maxX || k.y < s_.minY || k.y > s_.maxY) return true;
    q.x0 = std::min(q.x0, k.x);
    q.y0 = std::min(q.y0, k.y);
    q.x1 = std::max(q.x1, k.x);
    q.y1 = std::max(q.y1, k.y);
  }
  if (cells_.empty()) return false;
  // The car may reach past the grid of obstacles, so its cell numbers are clamped to the edge
  // cells; otherwise the lookup would run outside the list.
  auto cellX = [&](float x) { return std::clamp(static_cast<int>(std::floor((x - gx0_) / kBucket)), 0, gnx_ - 1); };
  auto cellY = [&](float y) { return std::clamp(static_cast<int>(std::floor((y - gy0_) / kBucket)), 0, gny_ - 1); };
  if (q.x1 < gx0_ || q.y1 < gy0_ || q.x0 > gx0_ + static_cast<float>(gnx_) * kBucket || q.y0 > gy0_ + static_cast<float>(gny_) * kBucket)
    return false;
  const int ix0 = cellX(q.x0), ix1 = cellX(q.x1), iy0 = cellY(q.y0), iy1 = cellY(q.y1);
  for (int iy = iy0; iy <= iy1; ++iy)
    for (int ix = ix0; ix <= ix1; ++ix)
      for (int k : cells_[static_cast<size_t>(iy * gnx_ + ix)]) {
        // The extents must meet before their common corner means anything, hence the order of the
        // next two tests. Measured from the grid's origin, an obstacle over x 1..5 and a car over
        // 3..7 share cells 1 and 2; their common corner at 3 lies in cell 1, so cell 2 skips the
        // pair.
        const Bounds& o = bounds_[static_cast<size_t>(k)];
        if (o.x1 < q.x0 || o.x0 > q.x1 || o.y1 < q.y0 || o.y0 > q.y1) continue;
        // an obstacle in several of these cells is looked at in one: where the two extents' common
        // corner lies
        if (cellX(std::max(o.x0, q.x0)) != ix || cellY(std::max(o.y0, q.y0)) != iy) continue;
        if (overlaps(b, obstacles_[static_cast<size_t>(k)])) return true;
      }
  return false;
}

// Tests the word at samples at most 0.12 m apart. The second pass leaves out the poses the first
// one did, so a free word costs one check for each sample. The count goes to the caller, whose
// budget it uses up.
bool ParkingPlanner::wordFree(const Pose& from, const CurveWord& w, int64_t& checks) const {
  std::vector<PathPoint> pts;
  sampleWord(from, w, 1.0f / car_.maxCurvature, 0.12f, pts);
  // a blocked word is usually blocked in many places: look every fifth pose first
  for (size_t i = 0; i < pts.size(); i += 5) {
    ++checks;
    if (collides(pts[i].pose)) return false;
  }
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i % 5 == 0) continue;
    ++checks;
    if (collides(pts[i].pose)) return false;
  }
  return true;
}

// Weighs a word as the search weighs its arcs, with turns taken at full lock. At a radius of 5 m,
// a left arc of 1.0 followed by a straight of -0.4 costs 5 m plus 5 times the steer penalty, 2 m
// times the reverse penalty, and one switch penalty.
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

// Runs a whole search in one call. The result is copied out before the search that owns it goes
// away.
PlanResult ParkingPlanner::plan(const Pose& start, const Pose& goal) const {
  PlanSearch search(*this, start, goal);
  while (!search.advance(int64_t{1} << 40)) {
  }
  return search.result();
}

// [SECTION] the search in slices
struct PlanSearch::State {
  // The phases follow each other in this order: the heuristic needs the finished distances, and
  // these need the finished map of closed cells.
  enum class Phase { Setup, Ground, Distances, Search, Finished };
  const ParkingPlanner* planner = nullptr;
  Pose start, goal;
  Phase phase = Phase::Setup;
  PlanResult out;
  // The measure of work the budget is counted in. Collision tests count one each, but ground rows
  // and popped distance cells are charged too, so that each phase uses up its slice.
  int64_t checks = 0;
  // the grid of poses
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  int nx = 1, ny = 1, nh = 1;
  // The least cost found so far for each cell and heading, 1e30 where nothing has arrived yet.
  std::vector<float> best;
  // the way round the obstacles: which cells the rear axle may cross, and how far each is from the goal
  std::vector<uint8_t> blocked;
  std::vector<float> distance;
  // The next row to do, kept here so that the ground phase can go on where the last slice ended.
  int groundRow = 0;
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> cellsOpen;
  // the search itself
  std::vector<Node> nodes;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  // The node from which `finish` reaches the goal; -1 until there is one.
  int found = -1;
  CurveWord finish;

  // The heading runs fastest in the index. With 72 headings, heading 0 falls in slot 36, while π
  // gives 72 and is clamped to 71. Callers take -1 as off the grid.
  long cellOf(const Pose& p) const {
    const float cell = planner->s_.cell;
    const int ix = static_cast<int>((p.x - x0) / cell), iy = static_cast<int>((p.y - y0) / cell);
    if (ix < 0 || iy < 0 || ix >= nx || iy >= ny) return -1;
    int ih = static_cast<int>(std::floor((wrapAngle(p.theta) + kPi) / (2.0f * kPi) * static_cast<float>(nh)));
    ih = std::clamp(ih, 0, nh - 1);
    return (static_cast<long>(iy) * nx + ix) * nh + ih;
  }
  int groundCellOf(const Pose& p) const {
    const float cell = planner->s_.cell;
    const int ix = static_cast<int>((p.x - x0) / cell), iy = static_cast<int>((p.y - y0) / cell);
    if (ix < 0 || iy < 0 || ix >= nx || iy >= ny) return -1;
    return iy * nx + ix;
  }
  // Takes the larger of two estimates: the shortest word knows the turning radius but no
  // obstacles, the ground distance knows the obstacles but no turning. Where the goal can't be
  // reached over open cells, or the pose is off the grid, the word stands alone.
  float heuristic(const Pose& p) const {
    const float radius = 1.0f / planner->car_.maxCurvature;
    CurveWord w;
    const float word = shortestWord(p, goal, radius, w) ? w.length() * radius : std::hypot(goal.x - p.x, goal.y - p.y);
    const int c = groundCellOf(p);
    if (c < 0 || distance[static_cast<size_t>(c)] > 1e29f) return word;
    return std::max(word, distance[static_cast<size_t>(c)]);
  }

  void setup();
  void ground(int64_t until);
  void distances(int64_t until);
  void search(int64_t until);
  void collect();
};

void PlanSearch::State::setup() {
  const PlannerSettings& s = planner->s_;
  // the grid covers the ground the car may use, or the start and the goal with room round them
  x0 = std::max(s.minX, std::min(start.x, goal.x) - 20.0f);
  x1 = std::min(s.maxX, std::max(start.x, goal.x) + 20.0f);
  y0 = std::max(s.minY, std::min(start.y, goal.y) - 20.0f);
  y1 = std::min(s.maxY, std::max(start.y, goal.y) + 20.0f);
  // The extra cell gives the far edge a place: 50 m in cells of 0.5 m makes 101.
  nx = std::max(1, static_cast<int>((x1 - x0) / s.cell) + 1);
  ny = std::max(1, static_cast<int>((y1 - y0) / s.cell) + 1);
  nh = s.headings;
  checks += 2;
  // With the start or the goal blocked the search ends here, before the large tables are
  // allocated, and adds no path.
  if (planner->collides(start) || planner->collides(goal)) {
    phase = Phase::Finished;
    return;
  }
  best.assign(static_cast<size_t>(nx) * static_cast<size_t>(ny) * static_cast<size_t>(nh), 1e30f);
  blocked.assign(static_cast<size_t>(nx) * static_cast<size_t>(ny), 0);
  distance.assign(blocked.size(), 1e30f);
  phase = Phase::Ground;
}

void PlanSearch::State::ground(int64_t until) {
  // a cell is closed to the rear axle when a disc round it, as wide as the body is sure to cover
  // round its rear axle, touches an obstacle (less half a cell, so that no cell a pose could
  // stand in is closed)
  const PlannerSettings& s = planner->s_;
  const CarShape& car = planner->car_;
  // 0.71 of a cell is about half its diagonal. With a width of 1.8 m, an overhang of 0.9 m, a
  // margin of 0.05 m and cells of 0.25 m, r is 0.95 - 0.1775, about 0.77 m. The floor of 0.05
  // keeps a disc when the cells are coarse.
  const float r = std::max(0.05f, std::min(car.width * 0.5f, car.rearOverhang) + s.margin - 0.71f * s.cell);
  const std::vector<Box>& boxes = planner->obstacles_;
  // Charges a cell against one box as an eighth of a check: 100 cells and 12 boxes make 1 + 100 ·
  // 16 / 8 = 201 for the row.
  const int64_t perRow = 1 + static_cast<int64_t>(nx) * static_cast<int64_t>(boxes.size() + 4) / 8;
  for (; groundRow < ny && checks < until; ++groundRow) {
    checks += perRow;
    const float y = y0 + (static_cast<float>(groundRow) + 0.5f) * s.cell;
    for (int ix = 0; ix < nx; ++ix) {
      const float x = x0 + (static_cast<float>(ix) + 0.5f) * s.cell;
      bool closed = x - r < s.minX || x + r > s.maxX || y - r < s.minY || y + r > s.maxY;
      for (size_t k = 0; k < boxes.size() && !closed; ++k) {
        const Box& b = boxes[k];
        const float dx = x - b.x, dy = y - b.y;
        if (std::abs(dx) > b.halfLength + b.halfWidth + r || std::abs(dy) > b.halfLength + b.halfWidth + r) continue;
        const float c = std::cos(b.theta), sn = std::sin(b.theta);
        // The distance from the cell's middle to the box, measured in the box's own frame; both
        // parts are zero inside it, which closes the cell. Offsets of 0.3 and 0.4 m past the two
        // sides give 0.25, closed for any r above 0.5.
        const float u = std::max(0.0f, std::abs(dx * c + dy * sn) - b.halfLength);
        const float v = std::max(0.0f, std::abs(-dx * sn + dy * c) - b.halfWidth);
        closed = u * u + v * v < r * r;
      }
      blocked[static_cast<size_t>(groundRow * nx + ix)] = closed;
    }
  }
  if (groundRow < ny) return;
  const int g = groundCellOf(goal);
  if (g >= 0) {
    // The goal's own cell starts at zero even if it is closed, since the spreading tests only the
    // cells it steps into. Without this seed the distances would stay unreached.
    distance[static_cast<size_t>(g)] = 0.0f;
    cellsOpen.push({0.0f, g});
  }
  phase = Phase::Distances;
}

void PlanSearch::State::distances(int64_t until) {
  // the shortest ways from the goal's cell through the open cells, in eight directions
  const float cell = planner->s_.cell;
  constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1}, kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  const float diagonal = cell * 1.41421356f;
  while (!cellsOpen.empty() && checks < until) {
    const auto [d, c] = cellsOpen.top();
    cellsOpen.pop();
    ++checks;
    // A cell is queued again when a shorter way to it turns up; the older, longer entry is dropped
    // here.
    if (d > distance[static_cast<size_t>(c)]) continue;
    const int cx = c % nx, cy = c / nx;
    for (int k = 0; k < 8; ++k) {
      const int ax = cx + kDx[k], ay = cy + kDy[k];
      if (ax < 0 || ay < 0 || ax >= nx || ay >= ny) continue;
      const size_t a = static_cast<size_t>(ay * nx + ax);
      if (blocked[a]) continue;
      const float nd = d + (k < 4 ? cell : diagonal);
      if (nd >= distance[a]) continue;
      distance[a] = nd;
      cellsOpen.push({nd, static_cast<int>(a)});
    }
  }
  // The budget ran out: the queue keeps the open cells for the next slice. The start node may be
  // pushed only after the spreading is complete, because its heuristic reads the distances.
  if (!cellsOpen.empty()) return;
  nodes.reserve(4096);
  // Direction 0 spares the first move a switch penalty. The middle steering choice stands for
  // straight wheels when the count is odd: 5 / 2 = 2, the centre of 0..4.
  nodes.push_back({start, 0.0f, -1, 0, planner->s_.curvatures / 2, 0.0f});
  open.push({heuristic(start), 0});
  phase = Phase::Search;
}

void PlanSearch::State::search(int64_t until) {
  const ParkingPlanner& pl = *planner;
  const PlannerSettings& s = pl.s_;
  const CarShape& car = pl.car_;
  const float radius = 1.0f / car.maxCurvature;
  const int nk = std::max(1, s.curvatures);
  const float arcCheck = 0.15f;
  // A step of 0.5 m gives 4 checks, one every 0.125 m.
  const int arcChecks = static_cast<int>(std::ceil(s.step / arcCheck));
  while (!open.empty() && out.expansions < s.maxExpansions && checks < until) {
    const auto [f, ni] = open.top();
    open.pop();
    // A copy, not a reference: the pushes below may move the node list in memory.
    const Node n = nodes[static_cast<size_t>(ni)];
    const long c = cellOf(n.pose);
    if (c >= 0 && n.g > best[static_cast<size_t>(c)] + 1e-4f) continue;  // reached more cheaply since
    ++out.expansions;

    // the analytic finish: the cheapest free curve word from here to the goal, tried at every
    // node close to the goal and at every few further out (checking words is most of the cost)
    const float toGoal = std::hypot(goal.x - n.pose.x, goal.y - n.pose.y);
    // With `finishEvery` at 8, expansions 1, 9, 17 and so on try the finish beyond 6 m, so the
    // start itself is tried when in range. A remainder by 1 is never 1, hence the last test.
    if (toGoal < s.finishRange && (toGoal < 6.0f || out.expansions % s.finishEvery == 1 || s.finishEvery <= 1)) {
      std::vector<CurveWord> words = curveWords(n.pose, goal, radius);
      std::sort(words.begin(), words.end(), [&](const CurveWord& a, const CurveWord& b) { return pl.wordCost(a) < pl.wordCost(b); });
      // At most the four cheapest words are tested. The first free one ends the whole search,
      // without comparing its total cost with what other nodes might reach.
      for (size_t i = 0; i < words.size() && i < 4; ++i) {
        if (!pl.wordFree(n.pose, words[i], checks)) continue;
        finish = words[i];
        found = ni;
        break;
      }
      if (found >= 0) {
        phase = Phase::Finished;
        collect();
        return;
      }
    }

    for (int dir : {1, -1}) {
      for (int k = 0; k < nk; ++k) {
        // Spreads the choices evenly over the lock: five give -1, -0.5, 0, 0.5 and 1.
        const float kn = nk == 1 ? 0.0f : static_cast<float>(k) / static_cast<float>(nk - 1) * 2.0f - 1.0f;  // -1..1
        const float curv = kn * car.maxCurvature;
        const float len = s.step * static_cast<float>(dir);
        bool free = true;
        Pose p = n.pose;
        for (int j = 1; j <= arcChecks && free; ++j) {
          // Each check drives from the node's own pose, so rounding doesn't build up, and the last
          // one leaves `p` at the arc's end, the pose of the new node.
          p = drive(n.pose, curv, len * static_cast<float>(j) / static_cast<float>(arcChecks));
          ++checks;
          free = !pl.collides(p);
        }
        if (!free) continue;
        const long pc = cellOf(p);
        if (pc < 0) continue;
        float g = n.g + s.step * (dir < 0 ? s.reversePenalty : 1.0f) + s.steerPenalty * std::abs(kn) * s.step;
        if (n.direction != 0 && n.direction != dir) g += s.switchPenalty;
        // The parent's steering is rebuilt from its index on the same scale, so going from full
        // lock one way to full lock the other costs twice the change penalty.
        const float knPrev = nk == 1 ? 0.0f : static_cast<float>(n.steer) / static_cast<float>(nk - 1) * 2.0f - 1.0f;
        g += s.steerChangePenalty * std::abs(kn - knPrev);
        // A cell and heading takes a new node only when it is cheaper than those before. The
        // dearer ones stay in the queue and are skipped when popped.
        if (g >= best[static_cast<size_t>(pc)]) continue;
        best[static_cast<size_t>(pc)] = g;
        nodes.push_back({p, g, ni, dir, k, curv});
        open.push({g + heuristic(p), static_cast<int>(nodes.size()) - 1});
      }
    }
  }
  // When just the budget ran out, the phase stays as it is and the next slice goes on from the
  // same queue.
  if (open.empty() || out.expansions >= s.maxExpansions) phase = Phase::Finished;  // no way
}

// Drives the stored arcs again with the same curvatures and lengths, so the path follows what the
// search checked. `found` and `finish` must be set before.
void PlanSearch::State::collect() {
  const PlannerSettings& s = planner->s_;
  const float radius = 1.0f / planner->car_.maxCurvature;
  // the arcs from the start to the finish's node, then the finish
  std::vector<int> chain;
  for (int i = found; i >= 0; i = nodes[static_cast<size_t>(i)].parent) chain.push_back(i);
  std::reverse(chain.begin(), chain.end());
  for (size_t i = 1; i < chain.size(); ++i) {
    const Node& from = nodes[static_cast<size_t>(chain[i - 1])];
    const Node& to = nodes[static_cast<size_t>(chain[i])];
    const float len = s.step * static_cast<float>(to.direction);
    const int n = std::max(1, static_cast<int>(std::ceil(s.step / s.sampleStep)));
    // The end of each arc is left out because the next arc starts there. A step of 0.5 m sampled
    // at 0.2 m gives three points, at 0, 0.17 and 0.33 m.
    for (int j = 0; j < n; ++j) out.path.push_back({drive(from.pose, to.curvature, len * static_cast<float>(j) / static_cast<float>(n)), to.curvature, to.direction});
  }
  sampleWord(nodes[static_cast<size_t>(found)].pose, finish, radius, s.sampleStep, out.path);
  out.found = true;
  int last = 0;
  for (size_t i = 0; i < out.path.size(); ++i) {
    if (i > 0) out.length += std::hypot(out.path[i].pose.x - out.path[i - 1].pose.x, out.path[i].pose.y - out.path[i - 1].pose.y);
    // Counting over the joined path also catches a change of direction between the last arc and
    // the finish.
    if (last != 0 && out.path[i].direction != last) ++out.cusps;
    last = out.path[i].direction;
  }
  // what the search held goes now; the result stays
  nodes = {};
  best = {};
  distance = {};
  blocked = {};
  open = {};
}

// Does no planning yet; the first `advance` starts the setup.
PlanSearch::PlanSearch(const ParkingPlanner& planner, const Pose& start, const Pose& goal) : st_(std::make_unique<State>()) {
  st_->planner = &planner;
  st_->start = start;
  st_->goal = goal;
}
// The destructor and the moves are defined here because the owning pointer needs the complete
// `State`.
PlanSearch::~PlanSearch() = default;
PlanSearch::PlanSearch(PlanSearch&&) noexcept = default;
PlanSearch& PlanSearch::operator=(PlanSearch&&) noexcept = default;

// Carries the search on by about `budget` checks, passing from phase to phase while some are left.
// At least one check is granted, so repeated calls make progress even with a budget of 0. A phase
// looks at the limit between its steps, so a slice can run somewhat over.
bool PlanSearch::advance(int64_t budget) {
  State& st = *st_;
  const int64_t until = st.checks + std::max<int64_t>(1, budget);
  while (st.phase != State::Phase::Finished && st.checks < until) {
    switch (st.phase) {
      case State::Phase::Setup: st.setup(); break;
      case State::Phase::Ground: st.ground(until); break;
      case State::Phase::Distances: st.distances(until); break;
      case State::Phase::Search: st.search(until); break;
      case State::Phase::Finished: break;
    }
  }
  if (st.phase == State::Phase::Finished) {
    st.nodes = {};
    st.open = {};
  }
  return st.phase == State::Phase::Finished;
}

bool PlanSearch::finished() const { return st_->phase == State::Phase::Finished; }
// The reference points into the search's own state: copy the result before the search is
// destroyed, as the parking demo does.
const PlanResult& PlanSearch::result() const { return st_->out; }
int64_t PlanSearch::checksMade() const { return st_->checks; }

// Cuts the path where the direction changes. Points A, B forwards then C, D backwards become the
// runs A B and B C D.
std::vector<std::vector<PathPoint>> splitRuns(const std::vector<PathPoint>& path) {
  std::vector<std::vector<PathPoint>> runs;
  for (const PathPoint& p : path) {
    if (runs.empty() || runs.back().back().direction != p.direction) {
      runs.emplace_back();
      if (runs.size() > 1) {
        // a run starts where the previous one stopped
        PathPoint first = runs[runs.size() - 2].back();
        // The shared point takes the new run's direction and curvature, since the follower reads a
        // run's direction from its first point.
        first.direction = p.direction;
        first.curvature = p.curvature;
        runs.back().push_back(first);
      }
    }
    const PathPoint& back = runs.back().empty() ? p : runs.back().back();
    if (!runs.back().empty() && std::hypot(back.pose.x - p.pose.x, back.pose.y - p.pose.y) < 1e-4f) {
      // Points closer than 0.1 mm are merged, and the later one wins, so the curvature is that of
      // the piece about to be driven.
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
