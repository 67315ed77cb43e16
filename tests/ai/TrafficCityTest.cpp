// Traffic and the police in the city scene the player gets: the game's own cars on the city's own
// colliders, the chase camera behind the parked player, the engine's frames.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/ai/TrafficRig.h"

namespace kb::aitest {
namespace {

// Kerb-side lane of avenue x = 30, northbound, stopped short of the junction with avenue z = -60.
const Vec3 kAtJunction{34.1f, 0.1f, -70.0f};

TEST(TrafficCity, TenMinutesAroundAPlayerIdleAtAJunction) {
  TrafficCity city(20, kAtJunction, 0.0f);
  ai::TrafficManager& traffic = city.traffic();
  std::vector<ai::TrafficManager::Placement> placed;
  traffic.onPlace = [&](const ai::TrafficManager::Placement& p) { placed.push_back(p); };
  city.run(1.0f);
  ASSERT_EQ(traffic.drivers().size(), 20u);
  ASSERT_EQ(city.scene().findAllWithTag("Player").size(), 1u) << "no traffic car is the player's";
  for (auto* c : city.trafficCars()) {
    EXPECT_EQ(c->gameObject().parent(), &traffic.gameObject());
    EXPECT_FALSE(c->isActivePlayer());
  }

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
  const float lensHalf = glm::degrees(std::atan(std::tan(glm::radians(30.0f)) * 16.0f / 9.0f));
  for (const auto& p : placed) {
    EXPECT_GE(glm::length(p.position - p.player), 60.0f);
    const Vec3 to = glm::normalize(p.position - p.cameraPosition);
    EXPECT_GT(glm::degrees(std::acos(glm::dot(to, glm::normalize(p.cameraForward)))), lensHalf) << "spawned in the camera's view";
  }
  std::printf("traffic: %zu placements, %.0f km driven by 20 cars in 10 minutes\n", placed.size(), moved / 1000.0f);
  EXPECT_GT(moved / 20.0f, 1500.0f) << "the traffic drives (not parked in queues)";
}

TEST(TrafficCity, PoliceReachesAParkedPlayer) {
  TrafficCity city(0, kAtJunction, 0.0f);
  ai::TrafficManager& traffic = city.traffic();
  GameObject* police = traffic.spawnPolice("MissionPoint1");
  ASSERT_NE(police, nullptr);
  EXPECT_NE(police->tag, "Player");
  EXPECT_TRUE(police->GetComponent<VehicleController>()->model()->siren().on());
  float reached = -1.0f, t = 0.0f, fastest = 0.0f;
  city.run(90.0f, [&] {
    t += 1.0f / 60.0f;
    fastest = std::max(fastest, police->GetComponent<VehicleController>()->speed() / 3.6f);
    const float gap = glm::length(police->transform.position() - city.player().gameObject().transform.position());
    if (reached < 0.0f && gap < 7.0f) reached = t;
  });
  EXPECT_GT(reached, 0.0f) << "the police reached the player within 90 s";
  EXPECT_LT(fastest, city.player().figures().maxSpeed / 3.6f + 1.0f) << "the chase keeps to its speed cap, the player's top speed";
  std::printf("police reached the player after %.1f s, at most %.1f m/s\n", reached, fastest);
  traffic.removePolice();
  city.run(0.1f);
  EXPECT_EQ(traffic.police(), nullptr);
  EXPECT_EQ(city.scene().find("Police"), nullptr);
}

}  // namespace
}  // namespace kb::aitest
