// The long traffic runs in the city the player gets: ten minutes round a parked player (no overlap,
// no wheel off the road, no car placed in sight).
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/ai/TrafficRig.h"

namespace kb::aitest {
namespace {

// Kerb-side lane of avenue x = 30, northbound, stopped short of the junction with avenue z = -60.
const Vec3 kAtJunction{34.1f, 0.1f, -70.0f};

TEST(TrafficSlow, TenMinutesAroundAPlayerIdleAtAJunction) {
  TrafficCity city(20, kAtJunction, 0.0f);
  ai::TrafficManager& traffic = city.traffic();
  int placed = 0, inSight = 0, near = 0;
  traffic.onPlace = [&](const ai::TrafficManager::Placement& p) {
    ++placed;
    if (glm::length(p.position - p.player) < 60.0f) ++near;
    if (p.car && city.seen(*p.car->GetComponent<VehicleController>())) ++inSight;
  };
  ASSERT_EQ(traffic.drivers().size(), 20u);
  int offRoad = 0, overlaps = 0, touches = 0, missing = 0, frames = 0;
  float moved = 0.0f;
  std::vector<Vec3> last;
  for (auto* c : city.trafficCars()) last.push_back(c->gameObject().transform.position());
  city.run(600.0f, [&] {
    ++frames;
    const auto cars = city.trafficCars();
    std::vector<std::vector<Vec3>> prints;
    for (size_t i = 0; i < cars.size(); ++i) {
      VehicleController* c = cars[i];
      if (!c->gameObject().activeInHierarchy()) {
        ++missing;
        continue;
      }
      if (frames % 6 == 0) {
        for (const Vec3& corner : footprint(*c, 0.25f))
          if (!onRoad(corner)) {
            if (offRoad < 40) std::printf("off %d car %zu at %.1f %.1f corner %.1f %.1f lat %.2f v %.1f\n", frames, i, c->gameObject().transform.position().x, c->gameObject().transform.position().z, corner.x, corner.z, traffic.drivers()[i]->lateralError(), c->model()->speed());
            ++offRoad;
          }
        const Vec3 p = c->gameObject().transform.position();
        moved += glm::length(p - last[i]) < 30.0f ? glm::length(p - last[i]) : 0.0f;  // a recycle is no drive
        last[i] = p;
      }
      prints.push_back(footprint(*c, 0.2f));
    }
    if (frames % 6 != 0) return;
    const std::vector<Vec3> player = footprint(city.player(), 0.0f);
    for (auto* c : cars) touches += overlap(footprint(*c, 0.0f), player);
    prints.push_back(footprint(city.player(), 0.2f));
    for (size_t a = 0; a < prints.size(); ++a)
      for (size_t b = a + 1; b < prints.size(); ++b) overlaps += overlap(prints[a], prints[b]);
  });

  EXPECT_LT(glm::length(city.player().gameObject().transform.position() - kAtJunction), 1.0f) << "the player stayed put";
  EXPECT_EQ(missing, 0) << "the count stays what was asked";
  EXPECT_EQ(offRoad, 0) << "no wheel off the road";
  EXPECT_EQ(overlaps, 0) << "no car inside another";
  EXPECT_EQ(touches, 0) << "the queue stops short of the parked player";
  EXPECT_EQ(inSight, 0) << "placed in the player's sight";
  EXPECT_EQ(near, 0) << "placed within 60 m";
  std::printf("traffic: %d placements, %.0f km driven by 20 cars in 10 minutes\n", placed, moved / 1000.0f);
  EXPECT_GT(moved / 20.0f, 1500.0f) << "the traffic drives (not parked in queues)";
}

}  // namespace
}  // namespace kb::aitest
