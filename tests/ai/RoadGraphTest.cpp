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
  EXPECT_EQ(g.lanes().size(), 24u);
  for (const Lane& l : g.lanes()) {
    // the lane's line lies right of the way it runs
    const Vec3 mid = (l.a + l.b) * 0.5f;
    const Vec3 centre = (g.junctions()[static_cast<size_t>(l.from)] + g.junctions()[static_cast<size_t>(l.to)]) * 0.5f;
    EXPECT_NEAR(glm::dot(mid - centre, rightOf(l.dir)), g.plan().laneOffset, 1e-4f);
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

}  // namespace
}  // namespace kb::ai
