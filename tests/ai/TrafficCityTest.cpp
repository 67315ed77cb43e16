// Traffic and the police in the city the player gets: the whole game on its own stores, the game's
// own cars on the city's own colliders, the game's chase camera behind the parked player.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/simulation/Colliders.h"
#include "tests/ai/TrafficRig.h"

namespace kb::aitest {
namespace {

// The camera the checks rely on is the game's: behind and above the car, looking at it; pointed
// at the sky, a car on the road ahead is no longer in its view (so "none placed in view" can fail).
TEST(TrafficCity, TheCameraIsTheChaseCameraAndItsViewCanMissACar) {
  TrafficCity city(0, kAtJunction, 0.0f);
  city.run(0.5f);
  const Transform& cam = city.camera().transform;
  const Vec3 car = city.player().gameObject().transform.position();
  const Vec3 back = cam.position() - car;
  EXPECT_NEAR(glm::length(Vec3(back.x, 0, back.z)), 6.0f, 1.5f) << "about 6 m behind";
  EXPECT_NEAR(back.y, 2.0f, 0.8f) << "about 2 m up";
  EXPECT_LT(back.z, 0.0f) << "behind a car heading north";
  EXPECT_GT(glm::dot(glm::normalize(car - cam.position()), cam.rotation() * Vec3(0, 0, 1)), 0.95f) << "looking at the car";
  const Vec3 ahead = car + Vec3(0, 0, 40);
  EXPECT_TRUE(city.traffic().inView(ahead)) << "a point on the road ahead is in view";
  EXPECT_FALSE(city.traffic().inView(car - Vec3(0, 0, 80))) << "nor is the road 80 m behind";
  city.camera().transform.setEulerAngles({-85, 0, 0});  // the sky
  EXPECT_FALSE(city.traffic().inView(ahead));
}

// A junction held for a race's course is closed to a car coming up a crossing street: it waits
// at the stop line, and crosses once the junction is let go.
TEST(TrafficCity, ACarWaitsAtAJunctionHeldForARace) {
  TrafficCity city(0, kAtJunction, 0.0f);
  const ai::RoadGraph& g = *city.traffic().graph;
  ai::DriverTuning tuning;
  ai::Driver d(g, city.player(), tuning);
  ai::JunctionQueue junctions;
  junctions.resize(g.junctions().size());
  const ai::Driver::Chooser straight = [](const ai::RoadGraph& rg, int lane) {
    const auto& next = rg.lanes()[static_cast<size_t>(lane)].next;
    return next.empty() ? lane : next.front();
  };
  const Transform& pt = city.player().gameObject().transform;
  float along = 0.0f;
  const int lane = g.nearestLane(pt.position(), pt.rotation() * Vec3(0, 0, 1), &along);
  ASSERT_GE(lane, 0);
  d.place(lane, along, straight);
  const int ahead = g.lanes()[static_cast<size_t>(lane)].to;
  const char course = 0;
  ASSERT_TRUE(junctions.tryHold(ahead, &course));
  const std::vector<ai::Obstacle> none;
  bool entered = false;
  city.run(15.0f, [&] {
    d.step(1.0f / 60.0f, none, junctions, straight);
    entered = entered || d.crossing() == ahead;
  });
  EXPECT_FALSE(entered) << "it kept out of the held junction";
  EXPECT_LT(glm::length(city.player().model()->velocity()), 1.0f) << "waiting at the stop line";
  EXPECT_LT(glm::length(g.junctions()[static_cast<size_t>(ahead)] - pt.position()), g.junctionRadius(ahead) + 12.0f) << "at the stop line, not short of it";
  junctions.release(ahead, &course);
  city.run(15.0f, [&] {
    d.step(1.0f / 60.0f, none, junctions, straight);
    entered = entered || d.crossing() == ahead;
  });
  EXPECT_TRUE(entered) << "it crossed once the junction was let go";
}

// Two minutes of 20 cars round the parked player: every placement out of the lens or hidden
// behind a building, and 60 m or more from the player, while the count stays what was asked.
TEST(TrafficCity, NoCarIsPlacedWhereThePlayerSeesIt) {
  TrafficCity city(20, kAtJunction, 0.0f);
  ai::TrafficManager& traffic = city.traffic();
  PlacementCheck placements(city);
  ASSERT_EQ(traffic.drivers().size(), 20u);
  ASSERT_EQ(city.scene().findAllWithTag("Player").size(), 1u) << "no traffic car is the player's";
  for (auto* c : city.trafficCars()) {
    EXPECT_EQ(c->gameObject().parent(), &traffic.gameObject());
    EXPECT_FALSE(c->isActivePlayer());
  }
  int seenFrames = 0, frames = 0;
  city.run(120.0f, [&] {
    if (++frames % 30) return;
    for (auto* c : city.trafficCars())
      if (c->gameObject().activeInHierarchy() && city.seen(*c)) {
        ++seenFrames;
        break;
      }
  });
  std::printf("%d placements, %d in sight, %d near; a car in view in %d of %d looks\n", placements.placed, placements.inSight, placements.near, seenFrames, frames / 30);
  EXPECT_GE(placements.placed, 15);
  EXPECT_EQ(placements.inSight, 0);
  EXPECT_EQ(placements.near, 0);
  EXPECT_GT(seenFrames, 0) << "the check sees traffic when there is some to see";
}

// Cars parked along the kerbs: many, off the asphalt and out of every lane, solid, not traffic, and
// drawn by a few merged renderers (not one per car).
TEST(TrafficCity, ParkedCarsLineTheKerbsCheaply) {
  TrafficCity city(5, kAtJunction, 0.0f);
  GameObject* parked = city.scene().find("ParkedCars");
  ASSERT_NE(parked, nullptr);
  std::vector<physics::ShapeChild> boxes;
  for (GameObject* district : parked->children())
    if (auto* body = district->GetComponent<ShapeCollider>()) boxes.insert(boxes.end(), body->parts.begin(), body->parts.end());
  EXPECT_GE(boxes.size(), 40u);
  const ai::RoadGraph& g = *city.traffic().graph;
  int onAsphalt = 0;
  for (const physics::ShapeChild& c : boxes)
    for (float sx : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        const Vec3 corner = c.position + c.rotation * Vec3(sx * c.shape.halfExtents.x, 0, sz * c.shape.halfExtents.z);
        onAsphalt += g.onRoad(corner, 0.1f);
      }
  EXPECT_EQ(onAsphalt, 0) << "a parked car reaches onto the road";
  // one renderer for each 220 m district they stand in (the bigger city has a few dozen), never one a car
  EXPECT_LE(parked->children().size() * 4, boxes.size()) << "merged per district";
  EXPECT_EQ(city.traffic().drivers().size(), 5u) << "parked cars are no traffic";
  EXPECT_TRUE(city.scene().findAllWithTag("TrafficCar").size() <= 5u);
  // solid: a raycast along the kerb finds one
  bool hit = false;
  for (const physics::ShapeChild& c : boxes) {
    const Vec3 above = c.position + Vec3(0, 3, 0);
    hit = hit || city.world().rayCast(above, c.position, physics::Layer::Static).hit;
  }
  EXPECT_TRUE(hit);
  std::printf("%zu parked cars in %zu renderers\n", boxes.size(), parked->children().size());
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
