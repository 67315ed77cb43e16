#pragma once
// The police in the city as the player gets it: the game's own scene with its stores, its chase
// camera and its traffic, the mission's police sent out by a real delivery and the patrol car of
// free roam. A fleeing player is the traffic's own driver on the player's car, turning away from
// the police at every junction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "missions/Levels.h"
#include "platform/ai/Police.h"
#include "platform/ai/Traffic.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "tests/core/GameFixture.h"
#include "world/events/PoliceHit.h"
#include "world/events/SpeedCamera.h"

namespace kb::testing {

inline Vec3 flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

// The player's car driven at a steady speed by the traffic's driver, turning at each junction
// the way whose far end lies farthest from `chaser` (now and then another way).
class FleeingPlayer : public Component {
 public:
  std::unique_ptr<ai::Driver> driver;
  ai::TrafficManager* traffic = nullptr;
  Ref<GameObject> chaser;
  std::mt19937 rng{1};

  void fixedUpdate() override {
    if (!driver) return;
    if (!sized_) own_.resize(traffic->graph->junctions().size());
    sized_ = true;
    std::vector<ai::Obstacle> cars;
    for (const auto& d : traffic->drivers()) {
      ai::Obstacle o;
      o.position = d->car().gameObject().transform.position();
      if (d->car().model()) o.velocity = d->car().model()->velocity();
      o.who = d.get();
      cars.push_back(o);
    }
    const Vec3 at = car().gameObject().transform.position();
    const bool last = deliverTo && glm::length(flat(*deliverTo - at)) < 35.0f;
    driver->step(engine().time().fixedDeltaTime, cars, own_, [this](const ai::RoadGraph& g, int lane) { return turn(g, lane); },
                 last ? &*deliverTo : nullptr);
  }

  // The way at the end of `lane`: towards the destination by the fewest streets, else away from the chaser.
  int turn(const ai::RoadGraph& g, int lane) {
    const ai::Lane& l = g.lanes()[static_cast<size_t>(lane)];
    if (l.next.empty()) return lane;
    auto farEnd = [&g](int n) { return g.junctions()[static_cast<size_t>(g.lanes()[static_cast<size_t>(n)].to)]; };
    if (deliverTo) {
      const std::vector<int> r = g.route(l.to, g.nearestJunction(*deliverTo));
      if (r.size() >= 2)
        for (int n : l.next)
          if (g.lanes()[static_cast<size_t>(n)].to == r[1]) return n;
      int best = l.next.front();
      for (int n : l.next)
        if (glm::length(flat(farEnd(n) - *deliverTo)) < glm::length(flat(farEnd(best) - *deliverTo))) best = n;
      return best;
    }
    if (!chaser || std::uniform_int_distribution<int>(0, 3)(rng) == 0)
      return l.next[std::uniform_int_distribution<size_t>(0, l.next.size() - 1)(rng)];
    const Vec3 from = chaser->transform.position();
    int best = l.next.front();
    for (int n : l.next)
      if (glm::length(flat(farEnd(n) - from)) > glm::length(flat(farEnd(best) - from))) best = n;
    return best;
  }
  VehicleController& car() const { return driver->car(); }
  std::optional<Vec3> deliverTo;  // the destination, when delivering instead of fleeing

 private:
  ai::JunctionQueue own_;  // a player does not wait for the traffic's turn
  bool sized_ = false;
};

// Counts the police car's collisions with the city's solid things (buildings, walls, trees, posts)
// and with traffic cars.
class ContactCounter : public Component {
 public:
  int walls = 0, traffic = 0;
  void onCollisionEnter(const Collision& c) override {
    if (!c.gameObject) return;
    if (c.gameObject->tag == "Wall") ++walls;
    if (c.gameObject->tag == "TrafficCar") ++traffic;
  }
};

class PoliceCityTest : public GameFixture {
 protected:
  void city(uint32_t seed) {
    SecurePrefs::SetInt(keys::SelectedCar, 1);
    engine().loadSceneNow(2);
    traffic_ = scene().find("TrafficHolder")->GetComponent<ai::TrafficManager>();
    traffic_->seed = seed;
    frames(3);
    car_ = activePlayerVehicle(engine());
    ASSERT_TRUE(car_ && car_->model());
    levels_ = scene().findObjectOfType<Levels>(true);
    ASSERT_TRUE(levels_ && levels_->missionCount() > 0);
    seconds(1.2);
  }
  Scene& scene() { return *engine().activeScene(); }
  void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60.0))); }
  void put(GameObject* spot) {
    ASSERT_TRUE(spot);
    car_->placeAt(spot->transform.position() + Vec3(0, 0.15f, 0), spot->transform.rotation());
    frames(2);
  }
  // Starts delivery `k` from its start point, as the start button does.
  void startDelivery(int k) {
    levels_->LvlNum = k;
    levels_->LvlTrue();
    put(levels_->LevelsStart[static_cast<size_t>(k)]);
    seconds(0.5);  // the start panel is read
    levels_->StartLevel();
    ASSERT_TRUE(levels_->running());
    ASSERT_TRUE(traffic_->police());
  }
  // The player's car flees at `kmh` from the police car `from`.
  FleeingPlayer& flee(float kmh, GameObject* from, uint32_t seed) {
    auto* f = car_->gameObject().AddComponent<FleeingPlayer>();
    ai::DriverTuning t;
    t.desiredSpeed = kmh / 3.6f;
    t.lateralAccel = 5.0f;
    f->driver = std::make_unique<ai::Driver>(*traffic_->graph, *car_, t);
    f->traffic = traffic_;
    f->chaser = from;
    f->rng.seed(seed);
    const Transform& tr = car_->gameObject().transform;
    float along = 0;
    const int lane = traffic_->graph->nearestLane(tr.position(), tr.rotation() * Vec3(0, 0, 1), &along);
    f->driver->place(lane, along, [](const ai::RoadGraph& g, int l) {
      const auto& next = g.lanes()[static_cast<size_t>(l)].next;
      return next.empty() ? l : next.front();
    });
    return *f;
  }
  bool seenByCamera(const Vec3& p) { return traffic_->inView(p); }

  // One chase of the mission's police: the touches counted by the police car's own trigger.
  struct Chase {
    float firstTouch = -1.0f, arrest = -1.0f;  // s after the start; -1: none
    float longestStuck = 0.0f;                 // s slow (under 1 m/s) with the player over 12 m away
    int backOffs = 0;
    int touches = 0;                           // counted by the police car's trigger
    int walls = 0, traffic = 0;                // the police car's collisions with solid things and traffic cars
    float direct = 0.0f;                       // share of the time driving straight at the player
  };
  Chase chase(float seconds, float kmh, uint32_t seed, int delivery) {
    Chase out;
    startDelivery(delivery);

    GameObject* police = traffic_->police();
    PoliceHit* hits = police->findChild("PoliceTrigger")->GetComponent<PoliceHit>();
    ai::PoliceDriver* driver = traffic_->policeForce().missionDriver();
    if (kmh > 0.0f) flee(kmh, police, seed);
    auto* contacts = police->AddComponent<ContactCounter>();
    int touches = 0, last = 0, directSteps = 0, steps = 0, walls = 0, hitTraffic = 0;
    float stuck = 0.0f;
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames && levels_->running(); ++i) {
      engine().frame();
      const float t = static_cast<float>(i + 1) / 60.0f;
      if (!levels_->running()) {
        // the third touch: the delivery is lost and its police car gone
        if (out.firstTouch < 0.0f) out.firstTouch = t;
        out.arrest = t;
        touches = 3;
        out.walls = walls;
        out.traffic = hitTraffic;
        break;
      }
      if (hits->Hit != last) {
        touches += hits->Hit - last;
        last = hits->Hit;
        if (out.firstTouch < 0.0f) out.firstTouch = t;
      }
      walls = contacts->walls;
      hitTraffic = contacts->traffic;
      const auto* pv = police->GetComponent<VehicleController>();
      const float gap = glm::length(flat(police->transform.position() - car_->gameObject().transform.position()));
      if (pv->speed() < 3.6f && gap > 12.0f) stuck += 1.0f / 60.0f;
      else stuck = 0.0f;
      out.longestStuck = std::max(out.longestStuck, stuck);
      out.backOffs = std::max(out.backOffs, driver->backOffs());
      ++steps;
      if (driver->direct()) ++directSteps;
    }
    out.touches = touches;
    if (out.arrest < 0.0f) {
      out.walls = walls;
      out.traffic = hitTraffic;
    }
    out.direct = steps ? static_cast<float>(directSteps) / static_cast<float>(steps) : 0.0f;
    return out;
  }

  // The player seen by the mission's police, then gone far away behind the blocks at once (a
  // teleport stands in for a getaway): how long after losing sight the chase ended (-1: it did
  // not within 40 s), and how near the police came to the last sighting.
  std::pair<float, float> giveUp(int delivery) {
    startDelivery(delivery);
    ai::PoliceDriver* driver = traffic_->policeForce().missionDriver();
    seconds(2);
    EXPECT_TRUE(driver->seesPlayer()) << "the police start behind the player";
    GameObject* far = nullptr;
    float best = 0.0f;
    for (GameObject* s : levels_->LevelsEnd) {
      const float d = glm::length(flat(s->transform.position() - car_->gameObject().transform.position()));
      if (d > best) best = d, far = s;
    }
    EXPECT_GT(best, ai::PoliceTuning{}.sightRange) << "out of sight range";
    const Vec3 seenAt = car_->gameObject().transform.position();
    put(far);
    float lostAt = -1.0f, nearest = 1e9f;
    for (int i = 0; i < 40 * 60; ++i) {
      engine().frame();
      const float t = static_cast<float>(i) / 60.0f;
      if (driver->seesPlayer()) lostAt = -1.0f;
      else if (lostAt < 0.0f) lostAt = t;
      nearest = std::min(nearest, glm::length(flat(driver->car().gameObject().transform.position() - seenAt)));
      if (!driver->chasing()) return {lostAt >= 0.0f ? t - lostAt : -1.0f, nearest};
    }
    return {-1.0f, nearest};
  }

  ai::TrafficManager* traffic_ = nullptr;
  VehicleController* car_ = nullptr;
  Levels* levels_ = nullptr;
};

inline float median(std::vector<float> v) {
  if (v.empty()) return -1.0f;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace kb::testing
