#include "platform/ai/Police.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "platform/ai/Traffic.h"
#include "platform/physics/World.h"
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

Vec3 forwardOf(const Transform& t) {
  const Vec3 f = flat(t.rotation() * Vec3(0, 0, 1));
  const float l = glm::length(f);
  return l > 1e-4f ? f / l : Vec3(0, 0, 1);
}

constexpr float kSightTargetHeight = 1.0f;  // m: the chased car's roof line
constexpr float kPathRadius = 0.45f;        // m: the free-path casts, three side by side over the car's width
constexpr int kLookEvery = 3;               // steps between free-path checks

}  // namespace

// [SECTION] one police car

PoliceDriver::PoliceDriver(const RoadGraph& graph, VehicleController& car, const physics::World* world, PoliceTuning tuning,
                           uint32_t seed)
    : graph_(&graph), world_(world), tuning_(tuning), rng_(seed) {
  DriverTuning d;
  d.desiredSpeed = tuning_.cruiseSpeed;
  d.lateralAccel = tuning_.lateralAccel;
  road_ = std::make_unique<Driver>(graph, car, d);
  into_.resize(graph.junctions().size());
  for (size_t i = 0; i < graph.lanes().size(); ++i) into_[static_cast<size_t>(graph.lanes()[i].to)].push_back(static_cast<int>(i));
}

void PoliceDriver::siren(bool on) {
  if (auto* m = car().model()) {
    m->siren().setOn(on);
    m->lamps().lowBeam = on || m->lamps().lowBeam;
  }
}

void PoliceDriver::place(int lane, float along, JunctionQueue& junctions) {
  junctions.releaseAll(id());
  road_->place(lane, along, chooser());
  direct_ = false;
  stuck_ = backOff_ = contact_ = 0.0f;
  backOffs_ = 0;
}

void PoliceDriver::pursue(const Vec3& where, float report) {
  if (!sees_) {
    lastSeen_ = where;
    lastSeenVelocity_ = Vec3(0.0f);
    sinceSeen_ = 0.0f;
    searched_ = false;
  }
  report_ = std::max(report_, report);
  mode_ = sees_ ? Mode::Chase : Mode::Search;
  siren(true);
}

void PoliceDriver::standDown() {
  mode_ = Mode::Patrol;
  report_ = 0.0f;
  sinceSeen_ = 1e9f;
  siren(sirenOnPatrol);
}

bool PoliceDriver::clearLine(const Vec3& a, const Vec3& b) const {
  if (!world_) return true;
  return !world_->rayCast(a, b, physics::Layer::Static).hit;
}

bool PoliceDriver::freePath(const Vec3& from, const Vec3& to, float halfWidth) const {
  const Vec3 d = flat(to - from);
  const float len = glm::length(d);
  if (len < 0.5f) return true;
  // on the asphalt all the way (the chased car may stand a little off it): no corner cut over a
  // pavement, a lawn or a yard
  for (float s = 3.0f; s < len - 5.0f; s += 3.0f)
    if (!graph_->onRoad(from + d * (s / len), halfWidth * 0.5f)) return false;
  if (!world_) return true;
  const Vec3 side = rightOf(d / len) * std::max(0.0f, halfWidth + tuning_.pathMargin - kPathRadius);
  const Vec3 up(0, tuning_.pathHeight, 0);
  for (float k : {0.0f, -1.0f, 1.0f})
    if (world_->sphereCast(from + up + side * k, to + up + side * k, kPathRadius, physics::Layer::Static).hit) return false;
  return true;
}

void PoliceDriver::setGoal(const Vec3& goal) {
  float along = 0.0f;
  const int lane = graph_->nearestLane(goal, Vec3(0.0f), &along);
  if (lane < 0) return;
  if (lane == goalLane_ && std::abs(along - goalAlong_) < 10.0f && !toGoal_.empty()) return;
  goal_ = goal;
  goalLane_ = lane;
  goalAlong_ = along;
  // road distance from every junction to the goal, over the lanes run backwards
  const auto& lanes = graph_->lanes();
  const Lane& gl = lanes[static_cast<size_t>(lane)];
  toGoal_.assign(graph_->junctions().size(), 1e9f);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  auto seed = [&](int j, float d) {
    if (d < toGoal_[static_cast<size_t>(j)]) {
      toGoal_[static_cast<size_t>(j)] = d;
      open.push({d, j});
    }
  };
  seed(gl.from, along);
  if (graph_->laneBetween(gl.to, gl.from) >= 0) seed(gl.to, gl.length - along);
  while (!open.empty()) {
    const auto [d, j] = open.top();
    open.pop();
    if (d > toGoal_[static_cast<size_t>(j)]) continue;
    for (int l : into_[static_cast<size_t>(j)]) seed(lanes[static_cast<size_t>(l)].from, d + lanes[static_cast<size_t>(l)].length);
  }
}

Driver::Chooser PoliceDriver::chooser() {
  return [this](const RoadGraph& g, int lane) {
    const Lane& l = g.lanes()[static_cast<size_t>(lane)];
    if (l.next.empty()) return lane;
    // looking round where the player was last seen: the way the player was going
    const bool lookRound = mode_ == Mode::Search && searched_ && glm::length(flat(lastSeenVelocity_)) > 2.0f;
    if (mode_ == Mode::Patrol || toGoal_.empty() || lookRound) {
      std::vector<int> options;
      for (int n : l.next) {
        const Vec3& d = g.lanes()[static_cast<size_t>(n)].dir;
        options.push_back(n);
        const Vec3 prefer = lookRound ? glm::normalize(flat(lastSeenVelocity_)) : l.dir;
        if (glm::dot(d, prefer) > 0.7f) options.insert(options.end(), lookRound ? 4 : 1, n);
      }
      return options[std::uniform_int_distribution<size_t>(0, options.size() - 1)(rng_)];
    }
    const int back = g.laneBetween(g.lanes()[static_cast<size_t>(goalLane_)].to, g.lanes()[static_cast<size_t>(goalLane_)].from);
    int best = l.next.front();
    float bestCost = 1e18f;
    for (int n : l.next) {
      const Lane& nl = g.lanes()[static_cast<size_t>(n)];
      float cost = nl.length + toGoal_[static_cast<size_t>(nl.to)];
      if (n == goalLane_) cost = goalAlong_;
      else if (n == back) cost = nl.length - goalAlong_;
      if (cost < bestCost) {
        bestCost = cost;
        best = n;
      }
    }
    return best;
  };
}

void PoliceDriver::rejoin(JunctionQueue& junctions) {
  const Transform& t = car().gameObject().transform;
  const Vec3 pos = t.position();
  float along = 0.0f, off = 0.0f, anyAlong = 0.0f, anyOff = 0.0f;
  int lane = graph_->nearestLane(pos, forwardOf(t), &along, &off);
  const int any = graph_->nearestLane(pos, Vec3(0.0f), &anyAlong, &anyOff);
  if (lane < 0 || off > anyOff + 8.0f) {
    lane = any;
    along = anyAlong;
  }
  if (lane < 0) return;
  junctions.releaseAll(id());
  road_->place(lane, along, chooser());
}

void PoliceDriver::directStep(float dt, const std::vector<Obstacle>& others, const Quarry& q, const Vec3& aim) {
  VehicleController& vc = car();
  const Transform& t = vc.gameObject().transform;
  const Vec3 pos = t.position(), fwd = forwardOf(t);
  const float v = glm::dot(flat(vc.model()->velocity()), fwd);
  const float halfLength = road_->halfLength(), halfWidth = road_->halfWidth();

  // [SECTION] steering: pure pursuit on the aim point
  const Vec3 to = flat(aim - pos);
  const float dist = std::max(1.0f, glm::length(to));
  const float alpha = std::atan2(glm::dot(to, rightOf(fwd)), glm::dot(to, fwd));
  const vehicle::VehicleFigures& f = vc.figures();
  const float wheelbase = std::max(1.5f, f.dimensions.z * 0.6f);
  // the look-ahead is short however far the aim: the car turns onto the checked line at once
  // instead of sweeping a wide arc off it
  const float look = std::clamp(0.5f * std::abs(v), 6.0f, dist);
  const float delta = std::atan(2.0f * wheelbase * std::sin(alpha) / std::max(5.0f, look));
  const float kmh = std::abs(v) * 3.6f;
  const float maxAngle = glm::radians(f.maxSteerAngle + (f.highSpeedSteerAngle - f.maxSteerAngle) * std::min(1.0f, kmh / 200.0f));
  const float steer = std::clamp(delta / std::max(0.05f, maxAngle), -1.0f, 1.0f);

  // [SECTION] speed: close in fast, arrive at the player at a touch
  const Vec3 toPlayer = flat(q.position - pos);
  const float gap = glm::length(toPlayer);
  const Vec3 dirPlayer = gap > 1e-3f ? toPlayer / gap : fwd;
  const float bumper = gap - halfLength - q.halfLength;
  const float playerAlong = glm::dot(flat(q.velocity), dirPlayer);
  const float playerSpeed = glm::length(flat(q.velocity));
  float want = std::max(0.0f, playerAlong) + std::sqrt(2.0f * tuning_.closingBrake * std::max(0.0f, bumper - 0.3f)) + tuning_.contactSpeed;
  // the bend to the aim point, and a turn on the spot when it lies behind
  const float radius = look / (2.0f * std::max(0.05f, std::abs(std::sin(alpha))));
  want = std::min(want, std::max(4.0f, std::sqrt(tuning_.lateralAccel * radius)));
  if (std::abs(alpha) > 1.6f) want = std::min(want, 6.0f);
  // traffic between it and the aim: follow it, as the road drivers do
  const Vec3 ahead = to / dist;
  for (const Obstacle& o : others) {
    if (o.who == id() || o.who == nullptr) continue;
    const Vec3 rel = flat(o.position - pos);
    const float a = glm::dot(rel, ahead);
    if (a <= 0.0f || a > dist + 5.0f) continue;
    if (std::abs(glm::dot(rel, rightOf(ahead))) > halfWidth + o.halfWidth + 0.5f) continue;
    const float g = a - halfLength - o.halfLength;
    const float lead = std::max(0.0f, glm::dot(flat(o.velocity), ahead));
    want = std::min(want, std::sqrt(lead * lead + 2.0f * 4.5f * std::max(0.0f, g - 2.0f)));
  }
  backSteer_ = -steer;
  // at the player's bumper: ease off (a slow car: back away) so the touch ends and counts
  if (bumper < 0.4f) contact_ += dt;
  else contact_ = 0.0f;
  if (contact_ > 0.25f) {
    contact_ = 0.0f;
    if (playerSpeed < 3.0f) {
      backOff_ = 0.7f;
      backSteer_ = 0.0f;
    } else {
      ease_ = tuning_.fallBack;
    }
  }
  if (ease_ > 0.0f) {
    ease_ -= dt;
    want = std::min(want, std::max(0.0f, playerAlong - 4.0f));
  }
  want = std::min(want, cap_);

  // [SECTION] pedals
  float throttle = 0.0f, brake = 0.0f, handbrake = 0.0f;
  const float dv = want - v;
  if (dv > 0.0f) throttle = std::clamp(0.3f + dv * 0.35f, 0.0f, 1.0f);
  else if (dv < -0.5f) brake = std::clamp(0.2f - dv * 0.3f, 0.2f, 1.0f);
  if (v < 1.0f && want < 0.5f) {
    throttle = brake = 0.0f;
    handbrake = 1.0f;
  }
  vc.setScriptInputs(throttle, brake, steer, handbrake);
}

void PoliceDriver::step(float dt, const std::vector<Obstacle>& others, JunctionQueue& shared, const Quarry* q) {
  VehicleController& vc = car();
  vehicle::VehicleModel* model = vc.model();
  if (!model) return;
  ++tick_;
  const Transform& t = vc.gameObject().transform;
  const Vec3 pos = t.position(), fwd = forwardOf(t);
  const float v = glm::dot(flat(model->velocity()), fwd);
  const bool look = tick_ % kLookEvery == 1;

  // in a chase, with the siren on, it takes the junctions without waiting its turn (the cars
  // around keep it in their obstacle lists); on patrol it waits like everyone else
  if (!ownJunctions_) {
    ownJunctions_ = std::make_unique<JunctionQueue>();
    ownJunctions_->resize(graph_->junctions().size());
  }
  JunctionQueue& junctions = chasing() ? *ownJunctions_ : shared;
  if (chasing() != wasChasing_) {
    shared.releaseAll(id());
    ownJunctions_->releaseAll(id());
    wasChasing_ = chasing();
  }

  // [SECTION] what it sees and knows
  const float gap = q ? glm::length(flat(q->position - pos)) : 1e9f;
  sees_ = q && gap < tuning_.sightRange && clearLine(pos + Vec3(0, tuning_.eyeHeight, 0), q->position + Vec3(0, kSightTargetHeight, 0));
  if (sees_) {
    lastSeen_ = q->position;
    lastSeenVelocity_ = q->velocity;
    sinceSeen_ = 0.0f;
    searched_ = false;
    if (mode_ == Mode::Search || (mode_ == Mode::Patrol && pursueOnSight)) {
      mode_ = Mode::Chase;
      siren(true);
    }
  } else {
    sinceSeen_ += dt;
    if (report_ > 0.0f && q) {
      // a report tells where the player is, not a free way there
      report_ -= dt;
      lastSeen_ = q->position;
      lastSeenVelocity_ = q->velocity;
      sinceSeen_ = 0.0f;
    }
    if (mode_ == Mode::Chase) mode_ = Mode::Search;
    if (mode_ == Mode::Search && glm::length(flat(lastSeen_ - pos)) < tuning_.reachedSearch) searched_ = true;
    if (mode_ == Mode::Search && sinceSeen_ > tuning_.giveUpAfter) standDown();
  }
  cap_ = mode_ == Mode::Patrol ? tuning_.cruiseSpeed : std::max(tuning_.minChaseSpeed, q ? q->topSpeed : 0.0f);

  // [SECTION] straight at the player, or by the roads
  bool straight = false;
  Vec3 aim = q ? q->position : pos;
  if (mode_ == Mode::Chase && sees_ && q && gap < tuning_.directWithin) {
    // aim ahead of the player by a lead that fades as the gap closes
    const float lead = std::min(1.2f, gap / std::max(8.0f, std::abs(v))) * std::min(1.0f, gap / 25.0f);
    const Vec3 ahead = q->position + flat(q->velocity) * lead;
    if (look || direct_) {
      const float w = road_->halfWidth();
      leadFree_ = freePath(pos, ahead, w);
      free_ = leadFree_ || freePath(pos, q->position, w);
    }
    if (free_ && leadFree_) aim = ahead;
    // only where the car can turn onto that line: an aim far to the side means a wide arc the
    // straight test never looked at
    const Vec3 to = flat(aim - pos);
    const float off = std::abs(std::atan2(glm::dot(to, rightOf(fwd)), glm::dot(to, fwd)));
    straight = free_ && (off < tuning_.straightWithin || std::abs(v) < 8.0f);
  } else {
    free_ = false;
  }

  float steerSign = 0.0f;
  if (backOff_ > 0.0f) {
    // backing off: reverse with the wheel the other way, then back to a lane
    backOff_ -= dt;
    vc.setScriptInputs(0.0f, 0.8f, backSteer_, 0.0f);
    if (backOff_ <= 0.0f && !straight) rejoin(junctions);
  } else if (straight) {
    if (!direct_) junctions.releaseAll(id());
    direct_ = true;
    directStep(dt, others, *q, aim);
  } else {
    rejoinIn_ -= dt;
    if (direct_ || (road_->lateralError() > 6.0f && rejoinIn_ <= 0.0f)) {
      rejoin(junctions);
      rejoinIn_ = 0.5f;  // knocked far off its lane: a fresh lane now and then, not every step
    }
    direct_ = false;
    if (mode_ != Mode::Patrol) setGoal(mode_ == Mode::Chase && q ? q->position : lastSeen_);
    // a fresh plan now and then, the goal moves: only along a lane, clear of its junctions
    replan_ -= dt;
    if (mode_ != Mode::Patrol && replan_ <= 0.0f) {
      replan_ = 1.0f;
      const int lane = road_->currentLane();
      if (lane >= 0) {
        const Lane& l = graph_->lanes()[static_cast<size_t>(lane)];
        const float along = glm::dot(flat(pos - l.a), l.dir);
        if (along > graph_->junctionHalf() + 2.0f && along < l.length - 30.0f && road_->lateralError() < 2.0f) {
          junctions.releaseAll(id());
          road_->place(lane, along, chooser());
        }
      }
    }
    DriverTuning& d = road_->tuning();
    d.desiredSpeed = cap_;
    if (mode_ == Mode::Chase && q && gap < tuning_.directWithin) {
      // the player in sight round a corner: come on no faster than it can stop by the player
      const float bumper = gap - road_->halfLength() - q->halfLength;
      d.desiredSpeed = std::min(cap_, glm::length(flat(q->velocity)) + std::sqrt(2.0f * tuning_.closingBrake * std::max(0.0f, bumper - 3.0f)) +
                                          tuning_.contactSpeed);
    }
    d.minGap = chasing() ? 0.6f : 2.5f;
    d.headway = chasing() ? 0.4f : 1.2f;
    // in a chase it brakes late and pulls hard, as a driver in a hurry does
    d.comfortBrake = chasing() ? tuning_.chaseBrake : DriverTuning{}.comfortBrake;
    d.maxAccel = chasing() ? tuning_.chaseAccel : DriverTuning{}.maxAccel;
    if (chasing()) {
      // the chased car is what it is after, not something to queue behind
      roadOthers_.clear();
      for (const Obstacle& o : others)
        if (o.who != nullptr) roadOthers_.push_back(o);
      road_->step(dt, roadOthers_, junctions, chooser());
    } else {
      road_->step(dt, others, junctions, chooser());
    }
    // a last look straight ahead, wider than the lane: a car half in the way (parked across the
    // kerb, the player on patrol) is braked for, not nudged
    const float reach = v * v / (2.0f * 6.0f) + 3.0f;
    blocked_ = false;
    for (const Obstacle& o : others) {
      if (o.who == id() || (o.who == nullptr && chasing())) continue;
      const Vec3 rel = flat(o.position - pos);
      const float a = glm::dot(rel, fwd) - road_->halfLength() - o.halfLength;
      if (a < -1.0f || a > reach || std::abs(glm::dot(rel, rightOf(fwd))) > road_->halfWidth() + o.halfWidth + 0.6f) continue;
      if (glm::dot(flat(o.velocity), fwd) < v - 1.0f || v < 1.0f) {
        vc.setScriptInputs(0.0f, v > 1.0f ? 1.0f : 0.0f, 0.0f, v > 1.0f ? 0.0f : 1.0f);
        blocked_ = true;
        break;
      }
    }
    // which way to turn the wheel when backing off: away from where the lane goes
    float along = 0.0f;
    const int lane = graph_->nearestLane(pos, fwd, &along);
    if (lane >= 0) {
      const Lane& l = graph_->lanes()[static_cast<size_t>(lane)];
      const Vec3 next = l.a + l.dir * std::min(l.length, along + 8.0f);
      steerSign = glm::dot(flat(next - pos), rightOf(fwd)) > 0.0f ? 1.0f : -1.0f;
    }
    backSteer_ = -steerSign;
  }

  // [SECTION] stuck: slow with somewhere to go, and not queued behind a car or a junction
  const bool queued = !direct_ && (road_->gapAhead() < 6.0f || blocked_);
  const bool atPlayer = q && chasing() && gap < q->halfLength + road_->halfLength() + 2.5f;
  if (std::abs(v) < 1.0f && !queued && !atPlayer && backOff_ <= 0.0f) stuck_ += dt;
  else if (std::abs(v) > 2.0f || backOff_ > 0.0f) stuck_ = 0.0f;
  if (stuck_ > tuning_.stuckAfter) {
    stuck_ = 0.0f;
    backOff_ = tuning_.backOffFor;
    ++backOffs_;
  }
  if (v > 5.0f) backOffs_ = 0;
}

// [SECTION] the city's police cars

bool PoliceForce::make(Unit& u, bool forMission) {
  TrafficManager& tm = *traffic_;
  if (u.object) return true;
  if (!tm.graph || !tm.makePolice) return false;
  GameObject* o = tm.makePolice(tm.gameObject().scene(), tm.gameObject());
  if (!o) return false;
  auto* vc = o->GetComponent<VehicleController>();
  if (!vc) {
    tm.gameObject().scene().destroy(*o);
    return false;
  }
  vc->externalController = true;
  const physics::World* world = PhysicsSystem::of(tm.engine()).findWorld(tm.gameObject().scene());
  u.object = o;
  u.driver = std::make_unique<PoliceDriver>(*tm.graph, *vc, world, PoliceTuning{}, tm.seed * 7919u + (forMission ? 1u : 2u));
  u.driver->pursueOnSight = forMission;
  u.driver->sirenOnPatrol = forMission;
  return true;
}

GameObject* PoliceForce::dispatch(const std::string& anchor) {
  TrafficManager& tm = *traffic_;
  GameObject* spot = tm.gameObject().scene().find(anchor);
  if (!spot || !tm.graph || !make(mission_, true)) return nullptr;
  tm.junctions_.resize(tm.graph->junctions().size());
  auto* vc = mission_.object->GetComponent<VehicleController>();
  vc->placeAt(spot->transform.position() + Vec3(0, 0.15f, 0), spot->transform.rotation());
  if (auto* m = vc->model()) m->setVelocity(Vec3(0.0f));
  const Transform& t = mission_.object->transform;
  float along = 0;
  int lane = tm.graph->nearestLane(t.position(), t.rotation() * Vec3(0, 0, 1), &along);
  if (lane < 0) lane = tm.graph->nearestLane(t.position(), Vec3(0.0f), &along);
  PoliceDriver& d = *mission_.driver;
  d.place(lane, along, tm.junctions_);
  if (GameObject* p = tm.playerObject()) d.pursue(p->transform.position());
  tm.started_ = true;
  return mission_.object.get();
}

void PoliceForce::recall() {
  if (GameObject* o = mission_.object.get()) {
    traffic_->junctions_.releaseAll(mission_.driver->id());
    traffic_->gameObject().scene().destroy(*o);
  }
  mission_.object = nullptr;
  mission_.driver.reset();
  offDuty_ = 0.0f;
}

void PoliceForce::alert(const Vec3& where) {
  PoliceDriver* d = patrolDriver();
  if (!d || glm::length(flat(patrol_.object->transform.position() - where)) > alertReach) return;
  d->pursue(where, d->chasing() ? 0.0f : PoliceTuning{}.reportFor);
}

void PoliceForce::touched(const GameObject& car, bool arrest) {
  PoliceDriver* d = patrolCar() == &car ? patrol_.driver.get() : nullptr;
  if (!d) return;
  if (arrest) {
    d->standDown();
    return;
  }
  // the player ran into it; a police car nudging a parked player starts nothing
  GameObject* p = traffic_->playerObject();
  const auto* vc = p ? p->GetComponent<VehicleController>() : nullptr;
  if (vc && vc->speed() > crashSpeed * 3.6f) d->pursue(p->transform.position());
}

std::vector<std::pair<GameObject*, const void*>> PoliceForce::cars() const {
  std::vector<std::pair<GameObject*, const void*>> out;
  for (const Unit* u : {&mission_, &patrol_})
    if (GameObject* o = u->object.get(); o && o->activeInHierarchy()) out.emplace_back(o, u->driver->id());
  return out;
}

void PoliceForce::putOnDuty() {
  TrafficManager& tm = *traffic_;
  int lane = 0;
  float along = 0;
  Vec3 where;
  if (!tm.findSpot(lane, along, where, true)) return;  // where the player will meet it
  GameObject& o = *patrol_.object;
  o.SetActive(true);
  const Lane& l = tm.graph->lanes()[static_cast<size_t>(lane)];
  o.GetComponent<VehicleController>()->placeAt(where + Vec3(0, 0.15f, 0), glm::angleAxis(std::atan2(l.dir.x, l.dir.z), Vec3(0, 1, 0)));
  patrol_.driver->standDown();
  patrol_.driver->place(lane, along, tm.junctions_);
}

void PoliceForce::rescue(Unit& u, const Quarry* q) {
  // the last resort, out of sight: back onto the nearest lane's line, facing along it
  TrafficManager& tm = *traffic_;
  GameObject& o = *u.object;
  const Vec3 at = o.transform.position();
  if (tm.inView(at) || (q && glm::length(flat(q->position - at)) < 30.0f)) return;
  float along = 0;
  const int lane = tm.graph->nearestLane(at, forwardOf(o.transform), &along);
  if (lane < 0) return;
  const Lane& l = tm.graph->lanes()[static_cast<size_t>(lane)];
  along = std::clamp(along, tm.graph->junctionHalf() + 4.0f, std::max(tm.graph->junctionHalf() + 4.0f, l.length - tm.graph->junctionHalf() - 8.0f));
  o.GetComponent<VehicleController>()->placeAt(l.a + l.dir * along + Vec3(0, 0.15f, 0), glm::angleAxis(std::atan2(l.dir.x, l.dir.z), Vec3(0, 1, 0)));
  u.driver->place(lane, along, tm.junctions_);
}

void PoliceForce::step(float dt, const std::vector<Obstacle>& others, GameObject* player) {
  TrafficManager& tm = *traffic_;
  Quarry quarry;
  const Quarry* q = nullptr;
  if (player) {
    quarry.position = player->transform.position();
    if (auto* vc = player->GetComponent<VehicleController>()) {
      if (vc->model()) quarry.velocity = vc->model()->velocity();
      quarry.topSpeed = vc->figures().maxSpeed / 3.6f;
      quarry.halfLength = vc->figures().dimensions.z * 0.5f;
      quarry.halfWidth = vc->figures().dimensions.x * 0.5f;
    }
    q = &quarry;
  }

  // [SECTION] the patrol: off duty while a mission has its own police out
  const bool fresh = !patrol_.object;
  if (patrol && tm.graph && make(patrol_, false)) {
    GameObject& o = *patrol_.object;
    if (fresh) {
      // made at the holder: off the streets until a spot out of sight turns up
      o.SetActive(false);
      offDuty_ = backOnDuty;
    }
    PoliceDriver& d = *patrol_.driver;
    const bool missionOut = static_cast<bool>(mission_.object);
    if (o.activeSelf()) {
      const Vec3 at = o.transform.position();
      const float far = player ? glm::length(flat(at - quarry.position)) : 0.0f;
      const bool unseen = !tm.inView(at);
      if (missionOut && !d.chasing() && unseen) {
        tm.junctions_.releaseAll(d.id());
        o.SetActive(false);
        offDuty_ = 0.0f;
      } else if (!d.chasing() && unseen && (far > tm.recycleDistance || (tm.keepOff && tm.keepOff(at))) && tm.tick_ % 25 == 0) {
        putOnDuty();  // left far behind, or on a race's course: round the player again, out of sight
      }
    } else if (!missionOut) {
      offDuty_ += dt;
      if (offDuty_ > backOnDuty && tm.tick_ % 25 == 0) putOnDuty();
    }
  }

  for (Unit* u : {&mission_, &patrol_}) {
    GameObject* o = u->object.get();
    if (!o || !o->activeInHierarchy()) continue;
    u->driver->step(dt, others, tm.junctions_, q);
    if (u->driver->backOffs() >= 2) rescue(*u, q);
  }
}

void PoliceForce::clear() {
  mission_.driver.reset();
  patrol_.driver.reset();
  mission_.object = nullptr;
  patrol_.object = nullptr;
}

}  // namespace kb::ai
