#pragma once
// The road graph of a city of straight two-way streets meeting at square junctions: one lane per
// direction on the right-hand side, and the ways through each junction (straight on, left, right;
// never back). A driver's path is a polyline laid along the lanes and the turns it chose.
#include <utility>
#include <vector>

#include "platform/runtime/Math.h"

namespace kb::ai {

// What the game's city gives: junction centres and the streets between them (ground plane, y up).
struct StreetPlan {
  std::vector<Vec3> junctions;
  std::vector<std::pair<int, int>> streets;  // two-way, between junction indices
  float roadWidth = 12.0f;                   // m, kerb to kerb; junctions are roadWidth squares
  float laneOffset = 3.6f;                   // m, the lane's line right of the centre line
  float rightTurnOffset = 2.8f;              // m: a right turn moves this far from the centre line first,
  float rightTurnRadius = 5.5f;              //   then rounds the kerb corner on this radius
  float leftTurnRadius = 8.0f;               // m, across the junction
};

struct Lane {
  int from = 0, to = 0;      // junctions
  Vec3 dir{0, 0, 1};         // unit, from -> to
  Vec3 a{0.0f}, b{0.0f};     // the lane's line at the two junction centres
  float length = 0.0f;       // between the junction centres
  std::vector<int> next;     // lanes leaving `to`, not back to `from`
};

// Right of a heading on the ground: the city's +X lies right of +Z.
inline Vec3 rightOf(const Vec3& d) { return Vec3(d.z, 0.0f, -d.x); }

class RoadGraph {
 public:
  explicit RoadGraph(StreetPlan plan);

  const StreetPlan& plan() const { return plan_; }
  const std::vector<Lane>& lanes() const { return lanes_; }
  const std::vector<Vec3>& junctions() const { return plan_.junctions; }
  float junctionHalf() const { return plan_.roadWidth * 0.5f; }

  // How far before the junction centre the turn from `lane` into `next` leaves the lane's line,
  // and how far after it the turn joins the next lane's line (the same: turns are symmetric).
  float turnStart(int lane, int next) const;
  float turnEnd(int lane, int next) const;
  // The turn's points (excluding its first, including its last), about `step` apart.
  void appendTurn(int lane, int next, std::vector<Vec3>& out, float step = 1.0f) const;

  // The lane whose line passes nearest `p` among those heading within 60° of `heading` (any
  // heading when it is zero); its distance along the lane from `from` in `along`. -1 when none.
  int nearestLane(const Vec3& p, const Vec3& heading, float* along = nullptr, float* offLine = nullptr) const;
  int laneBetween(int from, int to) const;
  // Junctions from `from` to `to` by the fewest streets (both included); empty when unreachable.
  std::vector<int> route(int from, int to) const;
  int nearestJunction(const Vec3& p) const;
  // On the asphalt: within a street's or a junction's footprint (the ground plane only).
  bool onRoad(const Vec3& p, float margin = 0.0f) const;

 private:
  StreetPlan plan_;
  std::vector<Lane> lanes_;
  std::vector<std::vector<int>> out_;  // lanes leaving each junction
};

}  // namespace kb::ai
