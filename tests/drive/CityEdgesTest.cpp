// Where the city ends, as a player driving flat out finds it: off the coast the car goes into the
// sea and comes back at the sea's return point; at every other edge a fence stops it inside the map.
#include <cmath>

#include "tests/citydrive/CityRig.h"
#include "tests/drive/CityRig.h"

namespace kb::testing {
namespace {

class CityEdgesTest : public CityFixture {
 protected:
  Vec3 spot(const std::string& name) { return scene().find(name)->transform.position(); }
  float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }
};

TEST_F(CityEdgesTest, FlatOutOffTheCoastTheSeaPutsTheCarBackAtItsReturnPoint) {
  openCity(1, 1.5f);
  GameObject& start = *scene().find("ShoreRun");
  const Vec3 back = spot("SeaReturnPoint");
  for (int pass = 0; pass < 2; ++pass) {  // and a second time from where it was put back
    SCOPED_TRACE(pass);
    vehicle()->placeAt(start.transform.position(), start.transform.rotation());
    frames(2);
    vehicle()->setScriptInputs(1, 0, 0, 0);
    float furthest = -1e9f, lowest = 1e9f;
    bool putBack = false;
    Vec3 last = model().position();
    for (int i = 0; i < 20 * 60 && !putBack; ++i) {
      frames(1);
      const Vec3 p = model().position();
      furthest = std::max(furthest, p.x);
      lowest = std::min(lowest, p.y);
      putBack = flatDistance(p, last) > 20.0f;  // moved in one frame: the sea took it
      last = p;
    }
    ASSERT_TRUE(putBack) << "the car reached x " << furthest << ", lowest " << lowest << ", now at " << last.x << " " << last.y << " " << last.z;
    EXPECT_GT(furthest, citydrive::plan().seaShoreX) << "it went past the beach";
    EXPECT_LT(lowest, 0.0f) << "down into the water, not over it";
    EXPECT_LT(furthest, 260.0f) << "no ground carries it out to sea";
    vehicle()->setScriptInputs(0, 0, 0, 0);
    frames(120);
    const Vec3 p = model().position();
    EXPECT_LT(flatDistance(p, back), 2.0f);
    EXPECT_NEAR(p.y, back.y, 0.8f) << "standing on the road";
    EXPECT_LT(model().speed(), 1.0f);
  }
}

TEST_F(CityEdgesTest, FlatOutAtEveryFenceTheCarStopsInsideTheMap) {
  openCity(1, 1.5f);
  const city::CityLayout& l = citydrive::plan();
  const float y = spot("SpawnPoint").y;
  struct Edge {
    const char* what;
    Vec3 start;
    float yaw;      // degrees about +Y from +Z
    Vec3 outward;
  };
  // from 60 m in, in a lane of a road leading out: across the ring, onto the verge, into the fence
  const Edge edges[] = {
      {"west", {l.landMin.x + 60.0f, y, 4.1f}, -90.0f, {-1, 0, 0}},
      {"north", {-85.9f, y, l.landMax.z - 60.0f}, 0.0f, {0, 0, 1}},
      {"south", {-94.1f, y, l.landMin.z + 60.0f}, 180.0f, {0, 0, -1}},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.what);
    vehicle()->placeAt(e.start, glm::angleAxis(glm::radians(e.yaw), Vec3(0, 1, 0)));
    frames(2);
    vehicle()->setScriptInputs(1, 0, 0, 0);
    run(14.0f);
    const Vec3 p = model().position();
    const float pushing = model().speed();
    // the fence stands at the land's edge: the car is against it, not short of it or beyond
    const float out = glm::dot(p, e.outward), edge = glm::dot(e.outward.x + e.outward.z < 0 ? l.landMin : l.landMax, e.outward);
    EXPECT_LT(out, edge) << "inside the map";
    EXPECT_GT(out, edge - 6.0f) << "it went all the way to the fence";
    EXPECT_LT(pushing, 3.0f) << "held there, wheels spinning";
    EXPECT_GT(p.y, -0.2f);
    vehicle()->setScriptInputs(0, 0, 0, 0);
  }
}

}  // namespace
}  // namespace kb::testing
