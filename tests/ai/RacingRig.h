#pragma once
// Street races in the city scene the player gets, headless: the game's own cars on the city's own
// colliders, the race objects the race resources make, the engine's frames. The player's car is
// parked in the parking lot out of every course; traffic is off unless asked for.
//
// Also the car's own limits as driving shows them (full-throttle acceleration and full braking on
// the drag race's straight, the grip on a circle in the drift square): the minimum-time run of a car on a racing
// line is the speed profile at these limits.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/Races.h"
#include "missions/ParkingLevel.h"
#include "missions/StreetRace.h"
#include "platform/ai/RacingAi.h"
#include "platform/ai/Traffic.h"
#include "platform/physics/World.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/simulation/VehicleController.h"
#include "scenes/CityRaces.h"
#include "scenes/Scenes.h"

namespace kb::racetest {

inline constexpr float kRoadWidth = 12.0f;

struct OpponentRun {
  std::string car;
  float skill = 1, pace = 1;
  float finishTime = -1;         // s from the start to the finish line (-1: never)
  float reaction = -1;           // s from the start to the throttle
  int walls = 0, kerbs = 0, contacts = 0, resets = 0, recoveries = 0;
  int traffic = 0;               // contacts with traffic cars (also counted in contacts)
  float maxLaneError = 0;        // m (drag: from its lane)
  std::vector<float> shiftRpm;   // engine speed at each shift up (drag)
  std::vector<float> bestRpm;    // the best engine speed for that shift
  bool movedBeforeStart = false;
  ai::RacingDriver* driver = nullptr;
  std::shared_ptr<const ai::RacingLine> line;
};

struct RaceRun {
  std::vector<OpponentRun> opponents;
  int opponentContacts = 0;      // between opponents
  int overtakes = 0;             // an opponent passing another car of the race (an opponent or the player)
  float trafficActive = 0;       // traffic cars in the streets, on average over the race
  float trafficNearCourse = 0;   // of them within 30 m of the course, on average
  float finishDistance = 0;      // m along the line
  int playerPosition = 0;        // the race's own count when the player crossed the finish (0: never)
  float playerTime = -1;         // s from the start
};

// Drives the player's car each physics step once the lights are green: seconds since, the car,
// the race.
using PlayerDrive = std::function<void(float sinceStart, VehicleController& car, StreetDragRace& race)>;

// The player's car driven round the course by a racing driver of `skill` (so that the traffic,
// which lives round the player, lives round the race).
inline PlayerDrive racingPlayer(float skill) {
  auto driver = std::make_shared<std::unique_ptr<ai::RacingDriver>>();
  return [skill, driver](float, VehicleController& car, StreetDragRace& race) {
    ai::RaceStatistics* stats = race.raceStatistics;
    if (!stats) return;
    if (!*driver) {
      ai::RacingStyle style;
      style.skill = skill;
      *driver = std::make_unique<ai::RacingDriver>(stats->line(), car, style);
      (*driver)->start();
    }
    (*driver)->step(0.02f, stats->obstacles());
  };
}

class RaceCity {
 public:
  explicit RaceCity(int trafficCars = 0) {
    registerSimulation(engine_.registry());
    engine_.addSystem(&PhysicsSystem::of(engine_));
    engine_.registerScene(2, "City", buildCityScene);
    engine_.loadSceneNow(2);
    if (GameObject* h = scene().find("TrafficHolder")) {
      auto* traffic = h->GetComponent<ai::TrafficManager>();
      traffic->carCount = trafficCars;
      traffic->policeForce().patrol = trafficCars > 0;  // no patrol car either on empty streets
    }
    player_ = scene().findAllWithTag("Player").front()->GetComponent<VehicleController>();
    parkPlayer();
    engine_.frame();
  }

  Engine& engine() { return engine_; }
  Scene& scene() { return *engine_.activeScene(); }
  physics::World& world() { return PhysicsSystem::of(engine_).world(scene()); }
  VehicleController& player() { return *player_; }

  // The player's car becomes one of template `templateName` (stock), parked.
  void usePlayerCar(const std::string& templateName) {
    for (GameObject* old : scene().findAllWithTag("Player")) scene().destroy(*old);
    engine_.frame();
    GameObject* o = engine_.resources().instantiate(scene(), templateName, nullptr);
    o->tag = "Player";
    player_ = o->GetComponent<VehicleController>();
    engine_.frame();
    parkPlayer();
    engine_.frame();
  }

  void parkPlayer() {
    // in the middle of the parking lot, out of every course
    const GameObject* lot = scene().find("ParkingLot");
    const ParkingLot* ground = lot ? lot->GetComponent<ParkingLot>() : nullptr;
    const Vec3 middle = ground ? (ground->groundMin + ground->groundMax) * 0.5f : Vec3(60.0f, 0.0f, -90.0f);
    player_->placeAt({middle.x, 0.1f, middle.z}, Quat(1, 0, 0, 0));
    player_->setKinematic(true);
  }

  // `seconds` of game time in the engine's frames; `each` after every frame.
  void run(float seconds, const std::function<bool()>& each = {}) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine_.frame();
      if (each && !each()) return;
    }
  }

  // One race of the table with the opponents' dice at `seed`, from its countdown to every opponent
  // past the finish (or `limit` seconds).
  // With `drive`, the player's car races too: on its grid spot, released at the green as the race
  // releases it, driven by `drive`.
  RaceRun race(const content::RaceInfo& info, uint32_t seed, float limit = 400.0f, const PlayerDrive& drive = {}) {
    GameObject& root = build::buildRace(scene(), nullptr, info, kRoadWidth, seed);
    auto* stats = root.GetComponent<ai::RaceStatistics>();
    auto* sdr = root.GetComponent<StreetDragRace>();
    if (drive) {
      const Transform& spot = sdr->_playerPosition->transform;
      player_->placeStanding(spot.position(), spot.rotation());  // as the host's setPos puts it
      player_->setKinematic(true);
    }
    RaceRun out;
    out.finishDistance = 0;
    std::vector<VehicleController*> cars;
    std::vector<Vec3> grid;
    for (GameObject* o : sdr->_playerAi) {
      auto* vc = o->GetComponent<VehicleController>();
      auto* ai = o->GetComponent<ai::RacingAiInput>();
      cars.push_back(vc);
      OpponentRun r;
      r.car = o->name;
      r.skill = ai->skill;
      r.pace = ai->pace;
      out.opponents.push_back(r);
    }
    // the countdown runs in the race's own update; the grid must stand still through it
    bool started = false;
    run(7.0f, [&] {
      if (!started && sdr->raceStarted()) started = true;
      if (grid.empty()) {
        engine_.frame();
        for (auto* vc : cars) grid.push_back(vc->gameObject().transform.position());
      }
      if (!started)
        for (size_t i = 0; i < cars.size(); ++i)
          if (glm::length(cars[i]->gameObject().transform.position() - grid[i]) > 0.15f) out.opponents[i].movedBeforeStart = true;
      return !started;
    });
    const float finishAt = stats->line()->length() - info.runOut;
    out.finishDistance = finishAt;
    std::map<physics::BodyId, size_t> bodyOf;
    for (size_t i = 0; i < cars.size(); ++i) {
      bodyOf[cars[i]->model()->body()] = i;
      out.opponents[i].line = stats->line();
    }
    float t = 0.0f;
    uint64_t lastStep = world().stepCount();
    std::vector<int> lastGear(cars.size(), 1);
    std::vector<float> lastRpm(cars.size(), 0.0f);
    std::vector<float> lastProgress(cars.size(), 0.0f);
    std::vector<int> ahead;  // by pair: +1 the first ahead of the second, -1 behind, 0 not known yet
    GameObject* holder = scene().find("TrafficHolder");
    const ai::TrafficManager* traffic = holder ? holder->GetComponent<ai::TrafficManager>() : nullptr;
    int samples = 0;
    size_t playerIdx = 0;
    run(limit, [&] {
      const uint64_t step = world().stepCount();
      if (step == lastStep) return true;
      lastStep = step;
      t = stats->raceTime();
      if (drive && out.playerTime < 0) {
        if (sdr->finished()) {
          out.playerTime = t;
          out.playerPosition = sdr->_playerPos;
          sdr->CancelInvoke("DestroyRace");  // the rig removes the race when the opponents are in
          player_->setScriptInputs(0, 1, 0, 1);
        } else {
          drive(t, *player_, *sdr);
        }
      }
      for (const physics::ContactEvent& e : world().events()) {
        if (e.phase != physics::Phase::Enter || e.trigger) continue;
        const auto a = bodyOf.find(e.a), b = bodyOf.find(e.b);
        if (std::getenv("KB_RACE_TRACE")) {
          std::printf("contact t %.2f %s / %s at %.1f %.1f\n", t, e.tagA.c_str(), e.tagB.c_str(), e.point.x, e.point.z);
          for (void* u : {e.userA, e.userB})
            if (auto* col = static_cast<Collider*>(u)) std::printf("   %s\n", col->gameObject().name.c_str());
        }
        if (a != bodyOf.end() && b != bodyOf.end()) {
          if (std::getenv("KB_RACE_TRACE")) {
            ai::RacingDriver* da = cars[a->second]->gameObject().GetComponent<ai::RacingAiInput>()->driver();
            ai::RacingDriver* db = cars[b->second]->gameObject().GetComponent<ai::RacingAiInput>()->driver();
            std::printf("   cars %zu %zu s %.1f %.1f off %.2f %.2f v %.1f %.1f\n", a->second, b->second, da->progress(), db->progress(), da->offset(), db->offset(),
                        glm::length(cars[a->second]->model()->velocity()), glm::length(cars[b->second]->model()->velocity()));
          }
          ++out.opponentContacts;
          ++out.opponents[a->second].contacts;
          continue;
        }
        const auto car = a != bodyOf.end() ? a : b;
        if (car == bodyOf.end()) continue;
        const std::string& other = a != bodyOf.end() ? e.tagB : e.tagA;
        if (other == "Wall") ++out.opponents[car->second].walls;
        else if (other == "Pavement") ++out.opponents[car->second].kerbs;
        else if (other != "Road" && other != "Ground") ++out.opponents[car->second].contacts;
        if (other == "TrafficCar") ++out.opponents[car->second].traffic;
      }
      bool all = true;
      for (size_t i = 0; i < cars.size(); ++i) {
        auto* ai = cars[i]->gameObject().GetComponent<ai::RacingAiInput>();
        ai::RacingDriver* d = ai ? ai->driver() : nullptr;
        OpponentRun& r = out.opponents[i];
        if (!d) continue;
        r.driver = d;
        r.resets = d->resets();
        r.recoveries = d->recoveries();
        r.reaction = d->firstThrottleAt();
        if (info.drag && d->progress() < finishAt) r.maxLaneError = std::max(r.maxLaneError, d->offLine());
        const vehicle::VehicleModel& m = *cars[i]->model();
        if (m.currentGear() == lastGear[i] + 1 && lastGear[i] >= 1 && r.finishTime < 0) {
          r.shiftRpm.push_back(lastRpm[i]);
          r.bestRpm.push_back(ai::bestShiftRpm(m.figures(), lastGear[i]));
        }
        lastGear[i] = m.currentGear();
        lastRpm[i] = m.engineRPM();
        if (r.finishTime < 0 && d->progress() >= finishAt) {
          const float over = d->progress() - finishAt, moved = std::max(1e-3f, d->progress() - lastProgress[i]);
          r.finishTime = t - 0.02f * std::min(1.0f, over / moved);
        }
        lastProgress[i] = d->progress();
        if (r.finishTime < 0) all = false;
        if (drive && out.playerTime < 0) all = false;
        if (std::getenv("KB_RACE_TRACE") && i == 0 && step % 25 == 0) {
          const Vec3 p = cars[i]->gameObject().transform.position();
          std::printf("t %.1f rpm %.0f/%.0f thr %.3f pos %.1f %.1f s %.1f v %.1f target %.1f off %.2f lat %.2f gear %d thr %.2f br %.2f st %.2f\n", t, m.engineRPM(), m.figures().maxEngineRPM, m.figures().gearShiftingThreshold, p.x, p.z, d->progress(),
                      glm::length(cars[i]->model()->velocity()), d->targetProfile()[std::min(d->targetProfile().size() - 1, static_cast<size_t>(d->progress()))],
                      d->offset(), d->offLine(), m.currentGear(), m.inputs().throttle, m.inputs().brake, m.inputs().steer);
        }
      }
      if (traffic && step % 50 == 0) {
        int active = 0, near = 0;
        for (const auto& d : traffic->drivers()) {
          const GameObject& o = d->car().gameObject();
          if (!o.activeSelf()) continue;
          ++active;
          const Vec3 p = o.transform.position();
          const size_t k = stats->line()->nearest(p, 0, stats->line()->points.size());
          near += glm::length(Vec3(p.x - stats->line()->points[k].x, 0, p.z - stats->line()->points[k].z)) < 30.0f;
        }
        ++samples;
        out.trafficActive += static_cast<float>(active);
        out.trafficNearCourse += static_cast<float>(near);
      }
      // passes: who is ahead of whom along the line (with 2 m either way before it changes)
      std::vector<float> along;
      for (size_t i = 0; i < cars.size(); ++i) {
        const auto* ai = cars[i]->gameObject().GetComponent<ai::RacingAiInput>();
        along.push_back(ai && ai->driver() && out.opponents[i].finishTime < 0 ? ai->driver()->progress() : -1.0f);
      }
      if (drive && out.playerTime < 0) {
        playerIdx = stats->line()->nearest(player_->gameObject().transform.position(), playerIdx, 40);
        along.push_back(stats->line()->s[playerIdx]);
      }
      if (ahead.empty()) ahead.assign(along.size() * along.size(), 0);
      for (size_t i = 0; i < cars.size(); ++i)
        for (size_t j = 0; j < along.size(); ++j) {
          if (i == j || along[i] < 0 || along[j] < 0 || t < 2.0f) continue;
          int& was = ahead[i * along.size() + j];
          const int now = along[i] > along[j] + 2.0f ? 1 : along[i] < along[j] - 2.0f ? -1 : was;
          if (was == -1 && now == 1) ++out.overtakes;
          was = now;
        }
      return !all;
    });
    if (samples > 0) {
      out.trafficActive /= static_cast<float>(samples);
      out.trafficNearCourse /= static_cast<float>(samples);
    }
    scene().destroy(root);
    engine_.frame();
    if (drive) {
      player_->releaseScriptInputs();
      parkPlayer();
    }
    return out;
  }

 private:
  Engine engine_;
  VehicleController* player_ = nullptr;
};

// [SECTION] the car's limits by driving it
// Drives a car of the template `templateName` with plain inputs, then removes it.
inline ai::CarLimits measureLimits(RaceCity& city, const std::string& templateName) {
  GameObject* obj = nullptr;
  {
    SceneBuild building(city.scene());
    obj = city.engine().resources().instantiate(city.scene(), templateName, nullptr);
    auto* v = obj->GetComponent<VehicleController>();
    v->registerAsPlayer = false;
    v->externalController = true;
  }
  city.engine().frame();
  VehicleController& car = *obj->GetComponent<VehicleController>();
  const vehicle::VehicleFigures like = car.model()->figures();
  ai::CarLimits l = ai::estimateLimits(like);
  auto steerTo = [&](const Vec3& target) {
    const Transform& t = car.gameObject().transform;
    const Vec3 fwd = glm::normalize(Vec3((t.rotation() * Vec3(0, 0, 1)).x, 0, (t.rotation() * Vec3(0, 0, 1)).z));
    const Vec3 to = target - t.position();
    const float lat = glm::dot(Vec3(to.x, 0, to.z), ai::rightOf(fwd)), lon = glm::dot(Vec3(to.x, 0, to.z), fwd);
    const float v = std::max(0.0f, car.model()->signedSpeed()) * 3.6f / 3.6f;
    const float maxAngle = glm::radians(like.maxSteerAngle + (like.highSpeedSteerAngle - like.maxSteerAngle) * std::min(1.0f, v * 3.6f / 200.0f));
    const float d = std::max(1.0f, glm::length(Vec3(to.x, 0, to.z)));
    const float delta = std::atan(2.0f * like.dimensions.z * 0.6f * std::sin(std::atan2(lat, lon)) / d);
    return std::clamp(delta / maxAngle, -1.0f, 1.0f);
  };
  auto speed = [&] { return glm::length(Vec3(car.model()->velocity().x, 0, car.model()->velocity().z)); };

  // full throttle along the drag race's straight, from one end to the other
  std::vector<Vec3> straight;
  for (const content::RaceInfo& r : content::builtinRaces().races)
    if (r.drag) straight = r.route;
  const Vec3 from(straight.front().x, 0.1f, straight.front().z), to(straight.back().x, 0.0f, straight.back().z);
  const Vec3 dir = glm::normalize(Vec3(to.x - from.x, 0, to.z - from.z));
  const Quat along = glm::angleAxis(std::atan2(dir.x, dir.z), Vec3(0, 1, 0));
  const float length = glm::length(Vec3(to.x - from.x, 0, to.z - from.z));
  auto ahead = [&](const Vec3& p) { return from + dir * (glm::dot(p - from, dir) + 12.0f); };
  auto travelled = [&](const Vec3& p) { return glm::dot(p - from, dir); };
  car.placeAt(from, along);
  city.run(1.0f, [&] { car.setScriptInputs(0, 0, 0, 1); return true; });
  std::vector<float> sum(40, 0.0f), count(40, 0.0f);
  float last = 0.0f;
  l.accelStep = 2.0f;
  uint64_t lastStep = city.world().stepCount();
  city.run(40.0f, [&] {
    const Vec3 p = car.gameObject().transform.position();
    if (city.world().stepCount() == lastStep) return true;
    lastStep = city.world().stepCount();
    const float v = speed();
    if (travelled(p) > length - 10.0f) return false;
    car.setScriptInputs(1, 0, steerTo(ahead(p)), 0);
    const size_t bin = static_cast<size_t>(v / l.accelStep);
    if (bin < sum.size() && last > 0.0f) {
      sum[bin] += (v - last) / 0.02f;
      count[bin] += 1;
    }
    last = v;
    return true;
  });
  // up to 25 m/s again, then full brakes down to 3 m/s
  car.placeAt(from, along);
  city.run(1.0f, [&] { car.setScriptInputs(0, 0, 0, 1); return true; });
  bool braking = false;
  float brakeFrom = 0, brakeTime = 0;
  lastStep = city.world().stepCount();
  city.run(40.0f, [&] {
    const Vec3 p = car.gameObject().transform.position();
    if (city.world().stepCount() == lastStep) return true;
    lastStep = city.world().stepCount();
    const float v = speed();
    if (!braking && v >= 25.0f) {
      braking = true;
      brakeFrom = v;
    }
    car.setScriptInputs(braking ? 0.0f : 1.0f, braking ? 1.0f : 0.0f, steerTo(ahead(p)), 0);
    if (!braking) return true;
    if (v > 3.0f) {
      brakeTime += 0.02f;
      return true;
    }
    if (brakeTime > 0) l.brake = (brakeFrom - v) / brakeTime;
    return false;
  });
  l.accel.clear();
  for (size_t i = 0; i < sum.size(); ++i) {
    if (count[i] < 2) break;
    l.accel.push_back(sum[i] / count[i]);
  }
  if (l.accel.empty()) l.accel.push_back(3.0f);

  // the circle in the drift square: the fastest speed that still holds a 14 m radius
  const GameObject* square = city.scene().find("DriftSquare");
  const Vec3 c = square ? square->transform.position() * Vec3(1, 0, 1) + Vec3(0, 0.1f, 0) : Vec3(0.0f, 0.1f, -30.0f);
  const float R = 14.0f;
  car.placeAt(c + Vec3(R, 0, 0), Quat(1, 0, 0, 0));
  city.run(1.0f, [&] { car.setScriptInputs(0, 0, 0, 1); return true; });
  float target = 7.0f, held = 0.0f, best = 0.0f;
  lastStep = city.world().stepCount();
  city.run(90.0f, [&] {
    if (city.world().stepCount() == lastStep) return true;
    lastStep = city.world().stepCount();
    const Vec3 p = car.gameObject().transform.position();
    const Vec3 r = Vec3(p.x - c.x, 0, p.z - c.z);
    const float ang = std::atan2(r.z, r.x) + 0.45f;  // counter-clockwise seen from above: +Z from +X
    const Vec3 aim = c + Vec3(std::cos(ang), 0, std::sin(ang)) * R;
    const float v = speed();
    const float err = target - v;
    car.setScriptInputs(err > 0 ? std::clamp(0.3f + err, 0.0f, 1.0f) : 0.0f, err < -0.5f ? 0.3f : 0.0f, steerTo(aim), 0);
    const float off = std::abs(glm::length(r) - R);
    if (off < 0.8f && std::abs(err) < 0.3f) {
      held += 0.02f;
      if (held > 2.0f) {
        best = std::max(best, v * v / (glm::length(r) * 9.81f));
        target += 0.1f;
        held = 0.0f;
      }
    } else if (off > 2.5f) {
      return false;
    }
    return true;
  });
  if (best > 0.0f) l.grip = best;
  l.topSpeed = like.maxSpeed / 3.6f;
  city.scene().destroy(*obj);
  city.engine().frame();
  return l;
}

}  // namespace kb::racetest
