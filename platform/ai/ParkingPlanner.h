#pragma once
// The parking planner: a search over a small grid of car poses (x, y and heading cells) with short
// arcs driven forwards and backwards, dearer when reversing, changing direction or swinging the
// wheel, guided by the longer of two distances to the goal (the shortest curve word, which knows
// the car's turning but not the obstacles, and the shortest way round the obstacles on the grid,
// which knows the obstacles but not the turning) and finished by a curve word once one runs clear
// of every obstacle. Pure: the car is a rectangle, obstacles are rectangles on the plane.
//
// A search can run in slices (`PlanSearch::advance`), each bounded by a number of collision
// checks, so that a game spreads it over frames and no frame holds more than a few milliseconds.
#include <cstdint>
#include <memory>
#include <queue>
#include <vector>

#include "platform/ai/ParkingPath.h"

namespace kb::ai::parking {

// A rectangle on the plane: centre, heading of its length axis, half length and half width.
struct Box {
  float x = 0.0f, y = 0.0f, theta = 0.0f;
  float halfLength = 0.5f, halfWidth = 0.5f;
};

bool overlaps(const Box& a, const Box& b);  // separating axes

// The car as the planner sees it.
struct CarShape {
  float length = 4.4f, width = 1.8f;  // m, the body
  float rearOverhang = 0.9f;          // m, rear axle to the rear bumper
  float wheelbase = 2.7f;             // m, rear axle to front axle (the middle of the rear axles)
  float maxCurvature = 0.18f;         // 1/m, what the planner may ask of the wheel
  Box at(const Pose& rearAxle, float margin) const;  // the body around a pose, grown by `margin` all round
};

struct PlannerSettings {
  float cell = 0.35f;            // m, position cells
  int headings = 72;             // heading cells (5° each)
  float step = 0.7f;             // m, one arc of the search
  int curvatures = 5;            // steering choices from full left to full right
  float reversePenalty = 1.6f;   // times the length driven backwards
  float switchPenalty = 4.0f;    // m added at every change of direction
  float steerPenalty = 0.3f;     // m added per unit of curvature (of the maximum) held
  float steerChangePenalty = 0.4f;  // m added per unit of curvature changed
  float margin = 0.12f;          // m kept from every obstacle
  int finishEvery = 4;           // expansions between tries of the analytic finish (every one within 6 m)
  float finishRange = 16.0f;     // m, the finish is tried within this of the goal
  int maxExpansions = 150000;
  float sampleStep = 0.05f;      // m between the returned path's points
  float minX = -1e9f, minY = -1e9f, maxX = 1e9f, maxY = 1e9f;  // the ground the car may use
};

struct PlanResult {
  bool found = false;
  std::vector<PathPoint> path;   // every sampleStep metres, from the start to the goal exactly
  int expansions = 0;
  float length = 0.0f;           // m
  int cusps = 0;
};

class PlanSearch;

class ParkingPlanner {
 public:
  ParkingPlanner(CarShape car, std::vector<Box> obstacles, PlannerSettings settings = {});

  PlanResult plan(const Pose& start, const Pose& goal) const;  // the whole search at once
  bool collides(const Pose& rearAxle) const;  // the grown body touches an obstacle or leaves the ground
  const CarShape& car() const { return car_; }
  const PlannerSettings& settings() const { return s_; }
  const std::vector<Box>& obstacles() const { return obstacles_; }

 private:
  friend class PlanSearch;
  bool wordFree(const Pose& from, const CurveWord& w, int64_t& checks) const;
  float wordCost(const CurveWord& w) const;
  CarShape car_;
  std::vector<Box> obstacles_;
  PlannerSettings s_;
  // the obstacles by 2 m cells of the ground, so that a check looks only at those nearby
  struct Bounds {
    float x0, y0, x1, y1;
  };
  std::vector<Bounds> bounds_;            // each obstacle's extent
  float gx0_ = 0.0f, gy0_ = 0.0f;
  int gnx_ = 0, gny_ = 0;
  std::vector<std::vector<int>> cells_;   // obstacle indices touching each cell
};

// One search from `start` to `goal`, run in slices. The planner must outlive it.
class PlanSearch {
 public:
  PlanSearch(const ParkingPlanner& planner, const Pose& start, const Pose& goal);
  ~PlanSearch();
  PlanSearch(PlanSearch&&) noexcept;
  PlanSearch& operator=(PlanSearch&&) noexcept;

  // Works on until about `checks` collision checks more have been made (the unit of its cost: a
  // check is a fraction of a microsecond); true once finished, with or without a way.
  bool advance(int64_t checks);
  bool finished() const;
  const PlanResult& result() const;
  int64_t checksMade() const;   // so far, in every slice

 private:
  struct State;
  std::unique_ptr<State> st_;
};

// Splits a path into its runs of one direction (the follower drives one run at a time).
std::vector<std::vector<PathPoint>> splitRuns(const std::vector<PathPoint>& path);

}  // namespace kb::ai::parking
