#pragma once
// The road graph of the city: two-way streets between road nodes, each street straight from node
// to node (a bend or a curve is a chain of nodes). A node where three or more streets meet is a
// junction; a node of two streets is a bend the lanes run through. Each direction of a street has
// one lane on the right-hand side, or two (the kerb-side lane and the inner one) on a street wide
// enough; the ways through a node are straight on, left and right, never back (but at a dead end).
// A driver's path is a polyline laid along the lanes and the turns it chose.
#include <utility>
#include <vector>

#include "platform/runtime/Math.h"

namespace kb::ai {

// What the game's city gives: road nodes on the road surface and the streets between them
// (ground plane, y up).
struct StreetPlan {
  std::vector<Vec3> junctions;
  std::vector<std::pair<int, int>> streets;  // two-way, between node indices
  std::vector<float> streetWidths;           // m, kerb to kerb, per street; empty: every street roadWidth
  float roadWidth = 12.0f;                   // m, kerb to kerb
  float laneOffset = 3.6f;                   // m, a one-lane direction's line right of the centre line
  float twoLaneWidth = 11.0f;                // m: streets at least this wide carry two lanes each way
  float kerbLaneOffset = 4.2f;               // m, the kerb-side lane's line of a two-lane direction
  float innerLaneOffset = 1.6f;              // m, the inner lane's line
  float rightTurnOffset = 2.8f;              // m: a right turn moves this far from the centre line first,
  float rightTurnRadius = 5.5f;              //   then rounds the kerb corner on this radius
  float leftTurnRadius = 8.0f;               // m, across the junction, from the innermost lane
  float bendRadius = 40.0f;                  // m, through a bend of a chain of nodes (less on short streets)
};

struct Lane {
  int from = 0, to = 0;      // nodes
  int street = 0;            // index into the plan's streets
  int index = 0;             // 0 the kerb-side lane (or the only one), 1 the inner lane
  int sibling = -1;          // the other lane of the same direction; -1 when there is one lane
  float offset = 0.0f;       // m right of the street's centre line
  Vec3 dir{0, 0, 1};         // unit, from -> to
  Vec3 a{0.0f}, b{0.0f};     // the lane's line at the two nodes
  float length = 0.0f;       // between the nodes
  std::vector<int> next;     // lanes leaving `to`, not back to `from` (but at a dead end): one a way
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
  float streetWidth(int street) const;
  // A node where three or more streets meet (the drivers take turns there); a bend is none.
  bool isJunction(int node) const { return degree_[static_cast<size_t>(node)] >= 3; }
  // m from the node's centre to where its junction's asphalt ends on every arm (0 for a bend).
  float junctionRadius(int node) const { return radius_[static_cast<size_t>(node)]; }

  // How far before the node the turn from `lane` into `next` leaves the lane's line, and how far
  // after it the turn joins the next lane's line.
  float turnStart(int lane, int next) const;
  float turnEnd(int lane, int next) const;
  // The turn's points (excluding its first, including its last), about `step` apart.
  void appendTurn(int lane, int next, std::vector<Vec3>& out, float step = 1.0f) const;

  // The lane whose line passes nearest `p` among those heading within 60° of `heading` (any
  // heading when it is zero); its distance along the lane from `from` in `along`. -1 when none.
  int nearestLane(const Vec3& p, const Vec3& heading, float* along = nullptr, float* offLine = nullptr) const;
  int laneBetween(int from, int to) const;   // the kerb-side lane from node `from` to `to`; -1 when none
  // Nodes from `from` to `to` by the fewest streets (both included); empty when unreachable.
  std::vector<int> route(int from, int to) const;
  int nearestJunction(const Vec3& p) const;
  // On the asphalt: within a street's or a junction's footprint (the ground plane only).
  bool onRoad(const Vec3& p, float margin = 0.0f) const;

 private:
  struct TurnShape {
    Vec3 in{0.0f}, out{0.0f};        // where the arc starts and ends
    Vec3 centre{0.0f};               // of the arc
    float angle = 0.0f;              // radians turned, signed (+ to the left)
    float radius = 0.0f;
    float easeIn = 0.0f, easeOut = 0.0f;  // m moving across to the arc's line and back
    float oIn = 0.0f, oOut = 0.0f;        // offsets of the arc's lines
    float start = 0.0f, end = 0.0f;       // turnStart, turnEnd
    bool uTurn = false;
  };
  TurnShape shape(int lane, int next) const;

  StreetPlan plan_;
  std::vector<Lane> lanes_;
  std::vector<std::vector<int>> out_;  // lanes leaving each node
  std::vector<int> degree_;            // streets at each node
  std::vector<float> radius_;          // junctionRadius
};

}  // namespace kb::ai
