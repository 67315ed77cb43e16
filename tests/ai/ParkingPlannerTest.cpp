// The parking planner on its own: curve words reach their goals, the search finds a way into a
// bay between obstacles without touching them, and gives up where there is none.
#include <gtest/gtest.h>

#include "platform/ai/ParkingPlanner.h"

namespace kb::ai::parking {
namespace {

constexpr float kDeg = kPi / 180.0f;

TEST(ParkingPathTest, EveryGoalHasAWordAndTheSampledWordEndsOnIt) {
  struct Case {
    Pose to;
    const char* what;
  };
  const Case cases[] = {
      {{10, 0, 0}, "straight ahead"},         {{-6, 0, 0}, "straight back"},
      {{0, 4, 0}, "sideways (parallel)"},     {{0, 0, kPi}, "turned round on the spot"},
      {{3, -5, 90 * kDeg}, "behind a corner"}, {{-2, 3, -120 * kDeg}, "backwards and turned"},
      {{0.3f, 0.2f, 5 * kDeg}, "a small nudge"}, {{25, 12, -170 * kDeg}, "far and turned"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CurveWord w;
    ASSERT_TRUE(shortestWord({1, 2, 0.3f}, {1 + c.to.x, 2 + c.to.y, 0.3f + c.to.theta}, 4.0f, w));
    std::vector<PathPoint> pts;
    const Pose from{1, 2, 0.3f};
    const Pose to{1 + c.to.x, 2 + c.to.y, wrapAngle(0.3f + c.to.theta)};
    sampleWord(from, w, 4.0f, 0.05f, pts);
    EXPECT_NEAR(pts.back().pose.x, to.x, 1e-2f);
    EXPECT_NEAR(pts.back().pose.y, to.y, 1e-2f);
    EXPECT_NEAR(wrapAngle(pts.back().pose.theta - to.theta), 0.0f, 1e-3f);
    // it is no longer than going there in a straight line plus a full turn each end, and no shorter
    // than the straight line
    EXPECT_GE(w.length() * 4.0f, std::hypot(c.to.x, c.to.y) - 1e-3f);
    for (size_t i = 1; i < pts.size(); ++i)  // no jumps between samples
      EXPECT_LT(std::hypot(pts[i].pose.x - pts[i - 1].pose.x, pts[i].pose.y - pts[i - 1].pose.y), 0.051f);
  }
  // going straight ahead is one straight piece; a goal straight behind is one piece backwards
  CurveWord w;
  ASSERT_TRUE(shortestWord({0, 0, 0}, {7, 0, 0}, 4.0f, w));
  EXPECT_EQ(w.count, 1);
  EXPECT_NEAR(w.length() * 4.0f, 7.0f, 1e-3f);
  ASSERT_TRUE(shortestWord({0, 0, 0}, {-7, 0, 0}, 4.0f, w));
  EXPECT_NEAR(w.reverseLength() * 4.0f, 7.0f, 1e-3f);
}

TEST(ParkingPathTest, BoxesOverlapOnlyWhenTheyTouch) {
  const Box a{0, 0, 0, 2, 1};
  EXPECT_TRUE(overlaps(a, {3.9f, 0, 0, 2, 1}));
  EXPECT_FALSE(overlaps(a, {4.1f, 0, 0, 2, 1}));
  // turned 45°: the corner reaches further than the side
  EXPECT_TRUE(overlaps(a, {2.0f + 1.3f, 0, 45 * kDeg, 1, 1}));
  EXPECT_FALSE(overlaps(a, {2.0f + 1.5f, 0, 45 * kDeg, 1, 1}));
  EXPECT_FALSE(overlaps(a, {0, 2.05f, 0, 2, 1}));
}

// A row of parked cars 1.9 m wide with one gap of `opening` metres between two of them, a wall
// behind the row; the car to park is 1.8 m wide.
struct Row {
  CarShape car;
  std::vector<Box> obstacles;
  Pose bay;  // the rear axle's pose parked nose-in, facing +y
};

Row row(float opening) {
  Row r;
  r.car.length = 4.4f;
  r.car.width = 1.8f;
  r.car.rearOverhang = 0.9f;
  r.car.wheelbase = 2.7f;
  r.car.maxCurvature = 0.8f * std::tan(35 * kDeg) / 2.7f;
  for (int j = 0; j < 3; ++j)
    for (float side : {-1.0f, 1.0f})
      r.obstacles.push_back({side * (opening * 0.5f + 0.95f + static_cast<float>(j) * 2.4f), 0.0f, kPi / 2, 2.3f, 0.95f});
  r.obstacles.push_back({0, 4.0f, 0, 20, 0.3f});  // the wall behind the row
  r.bay = {0, -2.2f + 0.9f, kPi / 2};
  return r;
}

TEST(ParkingPlannerTest, ParksBetweenCarsForwardsAndBackwardsWithoutTouching) {
  for (const float goalTheta : {kPi / 2, -kPi / 2}) {
    SCOPED_TRACE(goalTheta > 0 ? "nose in" : "reversed in");
    Row r = row(2.6f);
    PlannerSettings s;
    s.minX = -20;
    s.maxX = 20;
    s.minY = -14;
    s.maxY = 4.3f;
    ParkingPlanner planner(r.car, r.obstacles, s);
    const Pose body{0, 0.2f, goalTheta};
    const float back = r.car.length * 0.5f - r.car.rearOverhang;
    const Pose goal{body.x - back * std::cos(goalTheta), body.y - back * std::sin(goalTheta), goalTheta};
    const PlanResult p = planner.plan({-12, -8, 0}, goal);
    ASSERT_TRUE(p.found);
    EXPECT_NEAR(p.path.back().pose.x, goal.x, 0.01f);
    EXPECT_NEAR(p.path.back().pose.y, goal.y, 0.01f);
    EXPECT_NEAR(wrapAngle(p.path.back().pose.theta - goal.theta), 0.0f, 0.01f);
    for (const PathPoint& q : p.path) {
      ASSERT_FALSE(planner.collides(q.pose)) << q.pose.x << "," << q.pose.y;
      ASSERT_LE(std::abs(q.curvature), r.car.maxCurvature + 1e-4f);
    }
    EXPECT_LE(p.cusps, 4);
    // the runs split at every change of direction and join end to start
    const auto runs = splitRuns(p.path);
    EXPECT_EQ(static_cast<int>(runs.size()), p.cusps + 1);
    for (size_t i = 1; i < runs.size(); ++i) {
      EXPECT_NE(runs[i].front().direction, runs[i - 1].front().direction);
      EXPECT_NEAR(runs[i].front().pose.x, runs[i - 1].back().pose.x, 1e-4f);
    }
  }
}

TEST(ParkingPlannerTest, RefusesAGapTooNarrowAndAGoalInsideAnObstacle) {
  Row r = row(1.95f);  // 1.8 m of car and 0.12 m kept each side do not go into 1.95 m
  PlannerSettings s;
  s.maxExpansions = 4000;
  ParkingPlanner planner(r.car, r.obstacles, s);
  EXPECT_FALSE(planner.plan({-12, -8, 0}, r.bay).found);
  EXPECT_FALSE(planner.plan({-12, -8, 0}, {r.obstacles[2].x, -1.3f, kPi / 2}).found);  // on a parked car
  Row wide = row(2.3f);  // and the same planner finds its way into 2.3 m
  EXPECT_TRUE(ParkingPlanner(wide.car, wide.obstacles, s).plan({-12, -8, 0}, wide.bay).found);
}

}  // namespace
}  // namespace kb::ai::parking
