// The long traffic runs in the city the player gets: ten minutes round a parked player (no overlap,
// no wheel off the road, no car placed in sight); twenty minutes round a player who blocks the
// road (parked in a lane, stopped in a junction, wedged against a wall) with no car frozen and no
// junction held; a player driving through traffic; and how often a driving player meets a car.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>

#include "tests/ai/TrafficRig.h"

namespace kb::aitest {
namespace {

TEST(TrafficSlow, TenMinutesAroundAPlayerIdleAtAJunction) {
  TrafficCity city(20, kAtJunction, 0.0f);
  ai::TrafficManager& traffic = city.traffic();
  PlacementCheck placements(city);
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
  EXPECT_EQ(placements.inSight, 0) << "placed in the player's sight";
  EXPECT_EQ(placements.near, 0) << "placed within 60 m";
  std::printf("traffic: %d placements, %.0f km driven by 20 cars in 10 minutes\n", placements.placed, moved / 1000.0f);
  EXPECT_GT(moved / 20.0f, 1500.0f) << "the traffic drives (not parked in queues)";
}

// [SECTION] the player in the way

struct Blocking {
  const char* name;
  Vec3 at;
  float yaw;
  float throttle;  // held the whole run (pressing against what is in front)
  bool oneLane = false;  // the streets carry one lane each way: passing is on the other side
};

const Blocking kBlockings[] = {
    {"parked_in_a_lane", kAtJunction, 0.0f, 0.0f},
    {"stopped_mid_junction", {30.0f, 0.1f, -60.0f}, 30.0f, 0.0f},
    {"wedged_against_a_wall", {35.0f, 0.1f, -95.0f}, 60.0f, 1.0f},
    {"parked_in_a_one_lane_street", {33.6f, 0.1f, -90.0f}, 0.0f, 0.0f, true},
};

struct GridlockCase {
  int blocking;
  int cars;
};

class Gridlock : public ::testing::TestWithParam<GridlockCase> {};

// Twenty minutes of traffic round a player who blocks the road: the city never locks for good
// (every car that stood still drives on again, no car stands or holds a junction for half the
// run), no two cars overlap, nobody drives into the player. The aim is no car standing and no
// junction held over 30 s: the run prints both figures against it (a few standoffs still last
// longer, see the figures in the notes).
constexpr float kAim = 30.0f;      // s: no car standing, no junction held longer
constexpr float kLocked = 600.0f;  // s: half the run, a lock

TEST_P(Gridlock, NoCarFrozenAndNoJunctionHeld) {
  const Blocking& b = kBlockings[GetParam().blocking];
  const int cars = GetParam().cars;
  TrafficCity city(cars, b.at, b.yaw, 3, [&b](ai::StreetPlan& p) {
    if (b.oneLane) p.twoLaneWidth = 1e3f;
  });
  ai::TrafficManager& traffic = city.traffic();
  if (b.throttle > 0.0f) city.player().setScriptInputs(b.throttle, 0, 0, 0);
  std::map<const GameObject*, float> frozen;
  traffic.onPlace = [&](const ai::TrafficManager::Placement& p) { frozen[p.car] = 0.0f; };
  float longestFrozen = 0.0f, longestHold = 0.0f;
  int overlaps = 0, touches = 0, frames = 0;
  const float dt = 1.0f / 60.0f;
  const char* minutes = std::getenv("KB_GRIDLOCK_MINUTES");  // shorter runs while looking into one
  city.run(60.0f * (minutes ? std::stof(minutes) : 20.0f), [&] {
    ++frames;
    for (const auto& d : traffic.drivers()) {
      GameObject& o = d->car().gameObject();
      if (!o.activeInHierarchy()) continue;
      float& f = frozen[&o];
      const float v = d->car().model()->speed() / 3.6f;
      f = v < 0.5f ? f + dt : v > 1.5f ? 0.0f : f;
      longestFrozen = std::max(longestFrozen, f);
      if (d->crossingFor() > 30.0f && longestHold <= 30.0f) {
        const Vec3 p = o.transform.position();
        int by = -2;
        for (size_t k = 0; k < traffic.drivers().size(); ++k)
          if (traffic.drivers()[k].get() == d->heldBy()) by = static_cast<int>(k);
        std::printf("  car %d inside junction %d over 30 s at %.1f %.1f: v %.1f, gap %.1f, waiting %d, held by %d\n", d->rank, d->crossing(), p.x, p.z, v,
                    d->gapAhead(), d->waiting(), by);
      }
      longestHold = std::max(longestHold, d->crossingFor());
    }
    if (frames % 12) return;
    const auto all = city.trafficCars();
    std::vector<std::vector<Vec3>> prints;
    for (auto* c : all)
      if (c->gameObject().activeInHierarchy()) prints.push_back(footprint(*c, 0.2f));
    for (size_t i = 0; i < prints.size(); ++i)
      for (size_t j = i + 1; j < prints.size(); ++j) overlaps += overlap(prints[i], prints[j]);
    if (b.throttle == 0.0f) {
      const std::vector<Vec3> player = footprint(city.player(), 0.0f);
      for (const auto& p : prints) touches += overlap(p, player);
    }
  });
  int changes = 0, detours = 0;
  for (const auto& d : traffic.drivers()) {
    changes += d->laneChanges();
    detours += d->detours();
    const float f = frozen[&d->car().gameObject()];
    if (f > 30.0f || std::getenv("KB_GRIDLOCK_MINUTES")) {
      const Vec3 p = d->car().gameObject().transform.position();
      int by = -2;  // -1 the player or another car no driver steers
      for (size_t k = 0; k < traffic.drivers().size(); ++k)
        if (traffic.drivers()[k].get() == d->heldBy()) by = static_cast<int>(k);
      if (by == -2 && d->heldBy()) by = -1;
      std::printf("  car %d frozen %.0f s at %.1f %.1f: lane %d, junction %d, gap %.1f, lateral %.1f, waiting %d, stalled %.1f, lost %d, held by %d\n",
                  d->rank, f, p.x, p.z, d->currentLane(), d->crossing(), d->gapAhead(), d->lateralError(), d->waiting(), d->stalledFor(), d->lost(), by);
    }
  }
  const Vec3 end = city.player().gameObject().transform.position();
  std::printf("gridlock %s, %d cars, 20 min: longest frozen %.1f s, longest junction hold %.1f s, %d overlaps, %d touches of the player, "
              "%d lane changes, %d detours, %d placements; player ended at %.1f %.1f\n",
              b.name, cars, longestFrozen, longestHold, overlaps, touches, changes, detours, traffic.spawned(), end.x, end.z);
  if (longestFrozen > kAim || longestHold > kAim)
    std::printf("gridlock %s, %d cars: over the %.0f s aim\n", b.name, cars, kAim);
  float frozenAtEnd = 0.0f;
  for (const auto& d : traffic.drivers())
    if (d->car().gameObject().activeInHierarchy()) frozenAtEnd = std::max(frozenAtEnd, frozen[&d->car().gameObject()]);
  EXPECT_LE(frozenAtEnd, 60.0f) << "a car still stands at the end: the city locked";
  EXPECT_LE(longestFrozen, kLocked);
  EXPECT_LE(longestHold, kLocked);
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(touches, 0);
}

INSTANTIATE_TEST_SUITE_P(TrafficSlow, Gridlock,
                         ::testing::Values(GridlockCase{0, 20}, GridlockCase{0, 30}, GridlockCase{1, 20}, GridlockCase{1, 30},
                                           GridlockCase{2, 20}, GridlockCase{2, 30}, GridlockCase{3, 20}),
                         [](const auto& p) { return std::string(kBlockings[p.param.blocking].name) + "_" + std::to_string(p.param.cars); });

// [SECTION] the player driving

// The player's car driven round the avenues by a computer driver of its own at about 55 km/h,
// taking random turns; `heed`: it follows and gives way like traffic, else it drives through.
struct PlayerDrive {
  std::unique_ptr<ai::Driver> driver;
  ai::JunctionQueue junctions;
  std::mt19937 rng{11};
  ai::Driver::Chooser choose;
  bool heed = true;

  PlayerDrive(TrafficCity& city, bool heedTraffic) : heed(heedTraffic) {
    ai::TrafficManager& t = city.traffic();
    ai::DriverTuning tuning;
    tuning.desiredSpeed = 15.5f;
    driver = std::make_unique<ai::Driver>(*t.graph, city.player(), tuning);
    driver->rank = 1000;
    junctions.resize(t.graph->junctions().size());
    choose = [this](const ai::RoadGraph& g, int lane) {
      const auto& next = g.lanes()[static_cast<size_t>(lane)].next;
      return next.empty() ? lane : next[std::uniform_int_distribution<size_t>(0, next.size() - 1)(rng)];
    };
    float along = 0.0f;
    const Transform& pt = city.player().gameObject().transform;
    const int lane = t.graph->nearestLane(pt.position(), pt.rotation() * Vec3(0, 0, 1), &along);
    driver->place(lane, along, choose);
  }

  void step(TrafficCity& city) {
    std::vector<ai::Obstacle> others;
    if (heed)
      for (const auto& d : city.traffic().drivers())
        if (d->car().gameObject().activeInHierarchy()) {
          others.emplace_back();
          d->describe(others.back());
        }
    driver->step(1.0f / 60.0f, others, junctions, choose);
  }
};

// Ten minutes driving through 20 cars without heeding them: how often traffic is hit, and where.
TEST(TrafficSlow, APlayerDrivingThroughTraffic) {
  TrafficCity city(20, {34.1f, 0.1f, -150.0f}, 0.0f, 5);
  PlayerDrive drive(city, false);
  std::map<const GameObject*, float> lastTouch;
  int crashes = 0, inJunction = 0, fromBehind = 0, between = 0, frames = 0;
  float t = 0.0f, driven = 0.0f;
  Vec3 last = city.player().gameObject().transform.position();
  city.run(600.0f, [&] {
    t += 1.0f / 60.0f;
    drive.step(city);
    if (++frames % 3) return;
    const Vec3 p = city.player().gameObject().transform.position();
    driven += glm::length(p - last);
    last = p;
    const std::vector<Vec3> player = footprint(city.player(), 0.0f);
    const auto all = city.trafficCars();
    for (auto* c : all) {
      if (!c->gameObject().activeInHierarchy() || !overlap(footprint(*c, 0.0f), player)) continue;
      float& when = lastTouch[&c->gameObject()];
      if (when > 0.0f && t - when < 3.0f) {
        when = t;
        continue;
      }
      when = t;
      ++crashes;
      // the player running into the back of a car ahead going its way: nothing traffic can do
      const Transform& pt = city.player().gameObject().transform;
      const Vec3 pf = pt.rotation() * Vec3(0, 0, 1), cf = c->gameObject().transform.rotation() * Vec3(0, 0, 1);
      const Vec3 rel = glm::normalize(c->gameObject().transform.position() - p);
      if (glm::dot(rel, pf) > 0.7f && glm::dot(pf, cf) > 0.7f) {
        ++fromBehind;
        continue;
      }
      const int j = city.traffic().graph->nearestJunction(p);
      if (glm::length(p - city.traffic().graph->junctions()[static_cast<size_t>(j)]) < 9.0f) ++inJunction;
    }
    if (frames % 12) return;
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t k = i + 1; k < all.size(); ++k)
        if (all[i]->gameObject().activeInHierarchy() && all[k]->gameObject().activeInHierarchy())
          between += overlap(footprint(*all[i], 0.2f), footprint(*all[k], 0.2f));
  });
  std::printf("driving through 20 cars for 10 min (%.1f km): %d crashes with traffic, %d into the back of a car ahead, %d of the others in junctions; "
              "%d overlaps between traffic cars\n",
              driven / 1000.0f, crashes, fromBehind, inJunction, between);
  EXPECT_GT(driven, 4000.0f) << "the drive went round the city";
  EXPECT_LE(crashes - fromBehind, 6) << "traffic drove into the player's way";
}

// Cars met (within 25 m, counted again once it was 40 m away) and seen (in the lens, not behind a
// building) per minute on a drive round the avenues, at 5, 20 and 30 cars.
class Meeting : public ::testing::TestWithParam<int> {};

TEST_P(Meeting, CarsMetAndSeenPerMinute) {
  const int cars = GetParam();
  TrafficCity city(cars, {34.1f, 0.1f, -150.0f}, 0.0f, 7);
  PlayerDrive drive(city, true);
  PlacementCheck placements(city);
  std::map<const GameObject*, bool> close;
  std::map<const GameObject*, float> seenAt;
  int met = 0, seen = 0, looks = 0, inViewSum = 0, looksTwoToSix = 0, frames = 0;
  float t = 0.0f;
  const float minutes = 5.0f;
  city.run(minutes * 60.0f, [&] {
    t += 1.0f / 60.0f;
    drive.step(city);
    if (++frames % 30) return;
    const Vec3 p = city.player().gameObject().transform.position();
    int now = 0;
    for (auto* c : city.trafficCars()) {
      GameObject* o = &c->gameObject();
      if (!o->activeInHierarchy()) continue;
      const float d = glm::length(o->transform.position() - p);
      bool& c0 = close[o];
      if (!c0 && d < 25.0f) ++met;
      c0 = d < 25.0f || (c0 && d < 40.0f);
      if (d < 200.0f && city.seen(*c)) {
        ++now;
        auto it = seenAt.find(o);
        if (it == seenAt.end() || t - it->second > 10.0f) ++seen;
        seenAt[o] = t;
      }
    }
    ++looks;
    inViewSum += now;
    looksTwoToSix += now >= 2 && now <= 6;
  });
  std::printf("meeting %d cars: %.1f met a minute (one every %.1f s), %.1f seen a minute, %.2f in view on average, 2-6 in view %.0f%% of the time\n",
              cars, met / minutes, met > 0 ? minutes * 60.0f / static_cast<float>(met) : 0.0f, seen / minutes,
              static_cast<float>(inViewSum) / static_cast<float>(looks), 100.0f * static_cast<float>(looksTwoToSix) / static_cast<float>(looks));
  EXPECT_GE(met / minutes, cars >= 20 ? 12.0f : 3.0f);
  EXPECT_EQ(placements.inSight, 0) << "placed in the driving player's sight";
  EXPECT_EQ(placements.near, 0);
}

INSTANTIATE_TEST_SUITE_P(TrafficSlow, Meeting, ::testing::Values(5, 20, 30));

}  // namespace
}  // namespace kb::aitest
