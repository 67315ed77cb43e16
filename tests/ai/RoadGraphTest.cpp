// The road graph of a small grid: lanes on the right, the ways through a junction, and the turns'
// paths staying on the asphalt.
#include <gtest/gtest.h>

#include "platform/ai/RoadGraph.h"

namespace kb::ai {
namespace {

// Three by three junctions 60 m apart.
StreetPlan grid() {
  StreetPlan p;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) p.junctions.push_back({i * 60.0f, 0, j * 60.0f});
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (j < 2) p.streets.push_back({i * 3 + j, i * 3 + j + 1});
      if (i < 2) p.streets.push_back({i * 3 + j, (i + 1) * 3 + j});
    }
  return p;
}

TEST(RoadGraph, LanesKeepRightAndNeverTurnBack) {
  const RoadGraph g(grid());
  EXPECT_EQ(g.lanes().size(), 48u) << "two lanes each way on a 12 m street";
  for (const Lane& l : g.lanes()) {
    // the lane's line lies right of the way it runs, the kerb-side lane outside the inner one
    const Vec3 mid = (l.a + l.b) * 0.5f;
    const Vec3 centre = (g.junctions()[static_cast<size_t>(l.from)] + g.junctions()[static_cast<size_t>(l.to)]) * 0.5f;
    EXPECT_NEAR(glm::dot(mid - centre, rightOf(l.dir)), l.index == 0 ? g.plan().kerbLaneOffset : g.plan().innerLaneOffset, 1e-4f);
    ASSERT_GE(l.sibling, 0);
    EXPECT_EQ(g.lanes()[static_cast<size_t>(l.sibling)].sibling, &l - g.lanes().data());
    for (int n : l.next) EXPECT_NE(g.lanes()[static_cast<size_t>(n)].to, l.from);
  }
  // the centre junction: straight, left and right from each of its four ways in
  const int in = g.laneBetween(1, 4);
  ASSERT_GE(in, 0);
  EXPECT_EQ(g.lanes()[static_cast<size_t>(in)].next.size(), 3u);
  EXPECT_EQ(g.route(0, 8).size(), 5u);
  EXPECT_EQ(g.nearestJunction({58, 0, 62}), 4);
}

TEST(RoadGraph, EveryTurnJoinsTheNextLaneOnTheAsphalt) {
  const RoadGraph g(grid());
  const int in = g.laneBetween(1, 4);  // heading +X into the centre junction
  const Lane& l = g.lanes()[static_cast<size_t>(in)];
  for (int n : l.next) {
    std::vector<Vec3> pts{l.b - l.dir * g.turnStart(in, n)};
    g.appendTurn(in, n, pts, 0.5f);
    const Lane& out = g.lanes()[static_cast<size_t>(n)];
    // ends on the next lane's line, heading along it
    const Vec3 end = pts.back(), rel = end - out.a;
    EXPECT_NEAR(glm::length(rel - out.dir * glm::dot(rel, out.dir)), 0.0f, 0.01f);
    EXPECT_NEAR(glm::dot(rel, out.dir), g.turnEnd(in, n), 0.01f);
    // a car 1.9 m wide on the path keeps its wheels off the kerb
    for (const Vec3& p : pts) EXPECT_TRUE(g.onRoad(p, 1.0f)) << p.x << "," << p.z;
  }
  EXPECT_FALSE(g.onRoad({30, 0, 30}));  // the middle of a block
}

// Not a grid: a curved road as a chain of nodes on a circle, ending in a junction of three arms
// at about 120° to each other, with one-lane side streets 8 m wide. The bends are no junctions; every way through
// every node keeps a car on the asphalt and joins its next lane heading along it.
TEST(RoadGraph, CurvesAndJunctionsAtAnyAngleStayOnTheAsphalt) {
  StreetPlan p;
  const float r = 150.0f;
  for (int k = 0; k <= 6; ++k) {
    const float a = 0.12f * static_cast<float>(k);
    p.junctions.push_back({r * std::sin(a), 0, r - r * std::cos(a)});
  }
  for (int k = 0; k < 6; ++k) p.streets.push_back({k, k + 1});
  const Vec3 end = p.junctions.back();
  p.junctions.push_back(end + Vec3(60, 0, -20));
  p.junctions.push_back(end + Vec3(-10, 0, 70));
  p.streets.push_back({6, 7});
  p.streets.push_back({6, 8});
  p.streetWidths = {12, 12, 12, 12, 12, 12, 8, 8};
  const RoadGraph g(p);
  EXPECT_FALSE(g.isJunction(3));
  EXPECT_TRUE(g.isJunction(6));
  EXPECT_GT(g.junctionRadius(6), 4.0f);
  EXPECT_EQ(g.junctionRadius(3), 0.0f);
  int turns = 0;
  for (size_t li = 0; li < g.lanes().size(); ++li) {
    const Lane& l = g.lanes()[li];
    EXPECT_EQ(l.sibling >= 0, l.street < 6) << "two lanes on the wide road only";
    for (int n : l.next) {
      std::vector<Vec3> pts{l.b - l.dir * g.turnStart(static_cast<int>(li), n)};
      g.appendTurn(static_cast<int>(li), n, pts, 0.5f);
      const Lane& out = g.lanes()[static_cast<size_t>(n)];
      const Vec3 last = pts.back(), before = pts[pts.size() - 2];
      EXPECT_GT(glm::dot(glm::normalize(last - before), out.dir), 0.98f);
      for (size_t k = 1; k < pts.size(); ++k) EXPECT_LT(glm::length(pts[k] - pts[k - 1]), 3.0f) << "no jump in the path";
      for (const Vec3& q : pts) EXPECT_TRUE(g.onRoad(q, 1.0f)) << li << " -> " << n << " at " << q.x << "," << q.z;
      ++turns;
    }
  }
  EXPECT_GT(turns, 20);
}

}  // namespace
}  // namespace kb::ai
