#include "platform/ai/Traffic.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Components.h"
#include "platform/physics/World.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/simulation/VehicleController.h"

namespace kb::ai {
namespace {

Vec3 flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

}  // namespace

// The flag is stored as well as applied, so that start can pass a setting made earlier on to the
// cars it creates.
void TrafficManager::setLightsOn(bool on) {
  lightsOn_ = on;
  for (auto& d : drivers_)
    if (auto* m = d->car().model()) m->lamps().lowBeam = on;
}

GameObject* TrafficManager::playerObject() const {
  // Asked several times a physics step: the player's car is the scene's active player vehicle,
  // known at once; only a scene without one is searched by the tag.
  if (VehicleController* v = activePlayerVehicle(engine())) {
    GameObject& o = v->gameObject();
    if (o.tag == playerTag && o.activeInHierarchy()) return &o;
  }
  std::vector<GameObject*> all = gameObject().scene().findAllWithTag(playerTag);
  return all.empty() ? nullptr : all.front();
}

// A zero forward vector tells callers there is no camera; inView tests for it before normalising.
void TrafficManager::cameraPose(Vec3& pos, Vec3& fwd) const {
  const GameObject* cam = viewer;
  if (!cam)
    if (const Camera* c = gameObject().scene().findObjectOfType<Camera>()) cam = &c->gameObject();
  if (!cam) {
    pos = Vec3(0.0f);
    fwd = Vec3(0.0f);
    return;
  }
  pos = cam->transform.position();
  fwd = cam->transform.rotation() * Vec3(0, 0, 1);
}

bool TrafficManager::inView(const Vec3& p) const {
  Vec3 c, f;
  cameraPose(c, f);
  if (glm::length(f) < 0.5f) return false;
  const Vec3 to = p - c;
  const float d = glm::length(to);
  if (d < 8.0f) return true;  // beside the camera, half a car is in the picture
  if (glm::dot(to / d, glm::normalize(f)) <= std::cos(glm::radians(viewHalfAngle))) return false;
  // in the cone: seen unless the buildings hide the whole car
  const physics::World& world = PhysicsSystem::of(engine()).world(gameObject().scene());
  const Vec3 along = glm::normalize(Vec3(to.x, 0.0f, to.z) + Vec3(1e-4f, 0, 0)), across = rightOf(along);
  // a car of any heading lies within 2.4 m of its centre: hidden only when no ray finds a way to
  // a ring round it (a gap between two trees shows a corner)
  if (!world.rayCast(c, p + Vec3(0, 1.5f, 0), physics::Layer::Static).hit) return true;
  for (int k = 0; k < 12; ++k) {
    const float a = 0.5236f * static_cast<float>(k);
    const Vec3 ring = (along * std::cos(a) + across * std::sin(a)) * 2.6f;
    for (float h : {1.2f, 0.6f})
      if (!world.rayCast(c, p + ring + Vec3(0, h, 0), physics::Layer::Static).hit) return true;
  }
  return false;
}

Driver::Chooser TrafficManager::randomTurn() {
  return [this](const RoadGraph& g, int lane) {
    const auto& next = g.lanes()[static_cast<size_t>(lane)].next;
    // straight on a little more often than turning
    std::vector<int> options;
    const bool avoid = !courseJunctions_.empty() && std::any_of(next.begin(), next.end(), [&](int n) { return !courseLane_[static_cast<size_t>(n)]; });
    for (int n : next) {
      if (avoid && courseLane_[static_cast<size_t>(n)]) continue;  // not onto a race's course
      options.push_back(n);
      if (glm::dot(g.lanes()[static_cast<size_t>(n)].dir, g.lanes()[static_cast<size_t>(lane)].dir) > 0.7f) options.push_back(n);
    }
    if (options.empty()) return lane;
    return options[std::uniform_int_distribution<size_t>(0, options.size() - 1)(rng_)];
  };
}

bool TrafficManager::findSpot(int& lane, float& along, Vec3& where, bool meet) {
  const GameObject* p = playerObject();
  const Vec3 player = p ? p->transform.position() : Vec3(0.0f);
  const Vec3 heading = p ? flat(p->transform.rotation() * Vec3(0, 0, 1)) : Vec3(0.0f);
  const auto& lanes = graph->lanes();
  // the lanes within reach of the player
  near_.clear();
  for (size_t i = 0; i < lanes.size(); ++i) {
    const Lane& l = lanes[i];
    const Vec3 rel = flat(player - l.a);
    const float s = std::clamp(glm::dot(rel, l.dir), 0.0f, l.length);
    if (!p || glm::length(rel - l.dir * s) < spawnReach) near_.push_back(static_cast<int>(i));
  }
  if (near_.empty()) return false;
  std::uniform_int_distribution<size_t> pick(0, near_.size() - 1);
  std::uniform_real_distribution<float> dice(0.0f, 1.0f);
  float best = -1e9f;
  int looked = 0;
  for (int attempt = 0; attempt < 60 && looked < 14; ++attempt) {
    const int li = near_[pick(rng_)];
    const Lane& l = lanes[static_cast<size_t>(li)];
    const float lo = graph->junctionRadius(l.from) + 10.0f, hi = l.length - graph->junctionRadius(l.to) - 12.0f;
    if (hi <= lo) continue;
    const float s = lo + (hi - lo) * dice(rng_);
    const Vec3 at = l.a + l.dir * s;
    const Vec3 rel = flat(at - player);
    const float d = glm::length(rel);
    if (p && (d < nearPlayer + 5.0f || d > spawnReach)) continue;
    if ((keepOff && keepOff(at)) || (static_cast<size_t>(li) < courseLane_.size() && courseLane_[static_cast<size_t>(li)])) continue;  // never on a race's course
    bool clear = true;
    for (const Obstacle& o : obstacles_)
      if (glm::length(flat(o.position - at)) < 14.0f) clear = false;
    for (auto& other : drivers_)
      if (other->car().gameObject().activeSelf() && glm::length(flat(other->car().gameObject().transform.position() - at)) < 14.0f) clear = false;
    if (!clear) continue;
    ++looked;
    if (inView(at)) continue;
    // where the player will meet it: ahead of the player (round a corner, out of sight) and
    // coming towards the player
    float score = dice(rng_) * (meet ? 1.0f : 4.0f);
    if (p && d > 1.0f) score += 1.5f * glm::dot(rel / d, heading) - glm::dot(l.dir, rel / d);
    if (score > best) {
      best = score;
      lane = li;
      along = s;
      where = at;
    }
  }
  return best > -1e8f;
}

void TrafficManager::put(Driver& d, int lane, float along, bool recycled) {
  const Lane& l = graph->lanes()[static_cast<size_t>(lane)];
  const Vec3 at = l.a + l.dir * along;
  junctions_.releaseAll(&d);
  Transform& t = d.car().gameObject().transform;
  t.setPosition(at + Vec3(0, 0.15f, 0));
  t.setEulerAngles({0, glm::degrees(std::atan2(l.dir.x, l.dir.z)), 0});
  d.place(lane, along, randomTurn());
  ++spawned_;
  if (onPlace) {
    Placement pl;
    pl.position = at;
    if (const GameObject* p = playerObject()) pl.player = p->transform.position();
    cameraPose(pl.cameraPosition, pl.cameraForward);
    pl.recycled = recycled;
    pl.car = &d.car().gameObject();
    onPlace(pl);
  }
}

void TrafficManager::findCourse() {
  const auto& lanes = graph->lanes();
  const auto& js = graph->junctions();
  courseLane_.assign(lanes.size(), 0);
  std::vector<int> held;
  if (keepOff)
    for (size_t j = 0; j < js.size(); ++j)
      if (keepOff(js[j])) held.push_back(static_cast<int>(j));
  for (int j : courseJunctions_)
    if (std::find(held.begin(), held.end(), j) == held.end()) junctions_.release(j, &courseHold_);
  courseJunctions_ = std::move(held);
  if (courseJunctions_.empty()) return;
  for (size_t i = 0; i < lanes.size(); ++i) courseLane_[i] = keepOff(lanes[i].a + lanes[i].dir * (lanes[i].length * 0.5f));
  for (int j : courseJunctions_) junctions_.tryHold(j, &courseHold_);  // a car inside keeps it until it leaves
}

bool TrafficManager::onCourse(const Driver& d) const {
  const int lane = d.currentLane();
  return lane >= 0 && static_cast<size_t>(lane) < courseLane_.size() && courseLane_[static_cast<size_t>(lane)];
}

// Returns an owning pointer that the caller must store, or nullptr when the object has no
// VehicleController. It dereferences graph, so callers check that first.
Driver* TrafficManager::make(GameObject& o, const DriverTuning& tuning) {
  auto* vc = o.GetComponent<VehicleController>();
  if (!vc) return nullptr;
  vc->externalController = true;
  return new Driver(*graph, *vc, tuning);
}

void TrafficManager::start() {
  rng_.seed(seed);
  if (!graph || !makeCar) return;
  junctions_.resize(graph->junctions().size());
  for (int i = 0; i < carCount; ++i) {
    GameObject* o = makeCar(gameObject().scene(), gameObject(), rng_);
    if (!o) break;
    DriverTuning tuning;
    tuning.desiredSpeed = std::uniform_real_distribution<float>(11.0f, 15.5f)(rng_);
    tuning.headway = std::uniform_real_distribution<float>(1.1f, 1.5f)(rng_);
    Driver* d = make(*o, tuning);
    if (!d) continue;
    drivers_.emplace_back(d);
    int lane = 0;
    float along = 0;
    Vec3 where;
    if (!findSpot(lane, along, where, false)) {
      // no room out of sight yet: park it out of the world until a spot turns up
      o->SetActive(false);
      continue;
    }
    put(*d, lane, along, false);
  }
  started_ = true;
  setLightsOn(lightsOn_);
}

void TrafficManager::fixedUpdate() {
  if (!started_) return;
  const float dt = engine().time().fixedDeltaTime;
  ++tick_;
  obstacles_.clear();
  auto add = [&](GameObject& o, const void* who) {
    auto* vc = o.GetComponent<VehicleController>();
    if (!vc || !vc->model() || !o.activeInHierarchy()) return;
    Obstacle ob;
    ob.position = o.transform.position();
    ob.velocity = vc->model()->velocity();
    ob.halfLength = vc->figures().dimensions.z * 0.5f;
    ob.halfWidth = vc->figures().dimensions.x * 0.5f;
    ob.who = who;
    ob.forward = flat(o.transform.rotation() * Vec3(0, 0, 1));
    obstacles_.push_back(ob);
  };
  for (size_t i = 0; i < drivers_.size(); ++i) {
    Driver& d = *drivers_[i];
    d.rank = static_cast<int>(i);
    if (!d.car().model() || !d.car().gameObject().activeInHierarchy()) continue;
    obstacles_.emplace_back();
    d.describe(obstacles_.back());
  }
  for (PoliceDriver* p : {police_.missionDriver(), police_.patrolDriver()}) {
    if (!p || !p->car().model() || !p->car().gameObject().activeInHierarchy()) continue;
    p->roads().rank = -1;  // the police goes first
    obstacles_.emplace_back();
    p->roads().describe(obstacles_.back());
  }
  GameObject* player = playerObject();
  if (player) add(*player, nullptr);
  if (moreObstacles) moreObstacles(obstacles_);
  const Vec3 playerAt = player ? player->transform.position() : Vec3(0.0f);

  if (tick_ % 25 == 0) findCourse();
  const Driver::Chooser turn = randomTurn();
  for (size_t i = 0; i < drivers_.size(); ++i) {
    Driver& d = *drivers_[i];
    GameObject& o = d.car().gameObject();
    if (!o.activeSelf()) {
      // a car still waiting for a spot out of sight
      if ((tick_ + static_cast<int>(i)) % 25 != 0) continue;
      int lane = 0;
      float along = 0;
      Vec3 where;
      if (findSpot(lane, along, where, true)) {
        o.SetActive(true);
        put(d, lane, along, false);
      }
      continue;
    }
    // a car on a race's course drives on through its held junctions; the crossing streets wait
    const bool through = !courseJunctions_.empty() && onCourse(d);
    if (through)
      for (int j : courseJunctions_) junctions_.release(j, &courseHold_);
    d.step(dt, obstacles_, junctions_, turn);
    if (through)
      for (int j : courseJunctions_) junctions_.tryHold(j, &courseHold_);
    // now and then: is it lost, stalled or left behind, and can it go unseen?
    if ((tick_ + static_cast<int>(i)) % 25 != 0) continue;
    const Vec3 at = o.transform.position();
    const float far = glm::length(flat(at - playerAt));
    // a car the player has left behind and will not meet again goes ahead of the player
    bool behind = false;
    if (player && far > leftBehind) {
      const Vec3 heading = flat(player->transform.rotation() * Vec3(0, 0, 1));
      const auto* pv = player->GetComponent<VehicleController>();
      const float playerSpeed = pv && pv->model() ? glm::length(flat(pv->model()->velocity())) : 0.0f;
      behind = playerSpeed > 5.0f && glm::dot(flat(at - playerAt), heading) < -0.3f * far;
    }
    const bool due = d.lost() || d.stalledFor() > stallLimit || d.frozenFor() > stallLimit || (player && far > recycleDistance) || behind ||
                     (keepOff && keepOff(at));
    if (!due || (player && far < nearPlayer) || inView(at)) continue;
    int lane = 0;
    float along = 0;
    Vec3 where;
    if (findSpot(lane, along, where, true)) put(d, lane, along, true);
  }

  police_.step(dt, obstacles_, player);
}

void TrafficManager::onDestroy() {
  drivers_.clear();
  police_.clear();
}

}  // namespace kb::ai
