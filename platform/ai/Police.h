#pragma once
// The police: a driver worth fleeing, and the city's police cars.
//
// PoliceDriver drives one police car. On patrol it cruises the roads like the traffic does. In a
// chase it drives straight at the player only while it sees the player (a ray over the city's
// colliders) and the straight way there lies nearly ahead, on the asphalt and free of the city's
// colliders for its whole width; otherwise it takes the road graph by the shortest way to the
// player, or to where it last saw the player, without waiting at the junctions. It closes in to
// touch the player and drops back for a moment after a touch. Out of sight it searches there and
// gives up after `giveUpAfter`. Slow with somewhere to go, it backs off with the wheel the other
// way and rejoins a lane. Its speed cap is the chased car's top speed.
//
// PoliceForce is the traffic's police: the mission's car, sent from a named spot straight into a
// chase and taken back when the mission ends, and the patrol car, which cruises the streets while
// no mission has its own police out and chases when a speed camera reports the player or the
// player hits it.
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/ai/Driver.h"
#include "platform/ai/RoadGraph.h"
#include "platform/runtime/Handle.h"

namespace kb {
class GameObject;
class VehicleController;
namespace physics {
class World;
}
}  // namespace kb

namespace kb::ai {

class TrafficManager;

struct PoliceTuning {
  float cruiseSpeed = 12.5f;     // m/s on patrol
  float minChaseSpeed = 25.0f;   // m/s: the cap in a chase when the chased car is slower
  float sightRange = 160.0f;     // m: the player is seen within this, with nothing solid between
  float directWithin = 80.0f;    // m: closer than this (seen, a free path) it drives straight at the player
  float straightWithin = 0.7f;   // rad: ... when that line lies within this of its heading (or it is slow)
  float giveUpAfter = 20.0f;     // s out of sight before a chase ends
  float reportFor = 6.0f;        // s a report (a speed camera) keeps telling where the player is
  float reachedSearch = 18.0f;   // m: at the last sighting it looks round by the way the player went
  float stuckAfter = 0.8f;       // s slow with somewhere to go before it backs off
  float backOffFor = 1.0f;       // s reversing with the wheel the other way
  float contactSpeed = 2.5f;     // m/s closing in on the player at the touch
  float fallBack = 2.5f;         // s it drops back after touching a moving player (the chance to get away)
  float closingBrake = 4.0f;     // m/s² it plans to shed the closing speed with
  float chaseBrake = 7.0f;       // m/s², the road driver's comfortable braking in a chase
  float chaseAccel = 4.0f;       // m/s², the road driver's wanted acceleration in a chase
  float lateralAccel = 5.5f;     // m/s² in a bend
  float eyeHeight = 1.2f;        // m above the car's origin: the sight ray
  float pathHeight = 0.8f;       // m above the ground: the free-path casts (clear of the kerbs)
  float pathMargin = 0.35f;      // m beside the car's width the straight way must be free
};

// What the police know of the chased car this step.
struct Quarry {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  float halfLength = 2.0f, halfWidth = 0.9f;
  float topSpeed = 50.0f;        // m/s
};

class PoliceDriver {
 public:
  enum class Mode { Patrol, Chase, Search };

  // `world` is the scene's physics (the city's colliders); without one every line counts as clear.
  PoliceDriver(const RoadGraph& graph, VehicleController& car, const physics::World* world, PoliceTuning tuning = {},
               uint32_t seed = 1);

  void place(int lane, float along, JunctionQueue& junctions);  // on a lane, as the traffic is placed
  // A sighting or a report of the player at `where`: the chase is on (searching there when the
  // player is not in sight). `report` s more of reports follow the player from there.
  void pursue(const Vec3& where, float report = 0.0f);
  void standDown();              // back on patrol at once (the player was caught)
  void step(float dt, const std::vector<Obstacle>& others, JunctionQueue& junctions, const Quarry* player);

  bool pursueOnSight = true;     // a sighting alone starts a chase (the mission's police); else a report or a touch must
  bool sirenOnPatrol = false;    // the siren stays on while cruising

  Mode mode() const { return mode_; }
  bool chasing() const { return mode_ != Mode::Patrol; }
  bool seesPlayer() const { return sees_; }
  bool direct() const { return direct_; }           // driving straight at the player this step
  float outOfSight() const { return sinceSeen_; }   // s since the player was last seen
  float stuckFor() const { return stuck_; }         // s slow with somewhere to go
  int backOffs() const { return backOffs_; }        // back-offs since it last got going
  float speedCap() const { return cap_; }           // m/s, this step's
  const Vec3& lastSeen() const { return lastSeen_; }
  VehicleController& car() const { return road_->car(); }
  const Driver& roads() const { return *road_; }
  Driver& roads() { return *road_; }
  const void* id() const { return road_.get(); }    // what it is in the obstacle lists
  void rejoin(JunctionQueue& junctions);            // onto the nearest lane the car faces along

 private:
  Driver::Chooser chooser();
  void setGoal(const Vec3& goal);
  bool clearLine(const Vec3& a, const Vec3& b) const;
  bool freePath(const Vec3& from, const Vec3& to, float halfWidth) const;
  void directStep(float dt, const std::vector<Obstacle>& others, const Quarry& q, const Vec3& aim);
  void siren(bool on);

  const RoadGraph* graph_;
  const physics::World* world_;
  PoliceTuning tuning_;
  std::unique_ptr<Driver> road_;
  std::mt19937 rng_;
  Mode mode_ = Mode::Patrol;
  bool sees_ = false, direct_ = false, free_ = false, leadFree_ = false, searched_ = false, blocked_ = false;
  Vec3 lastSeen_{0.0f}, lastSeenVelocity_{0.0f};
  float sinceSeen_ = 1e9f, report_ = 0.0f, cap_ = 0.0f;
  float stuck_ = 0.0f, backOff_ = 0.0f, backSteer_ = 0.0f, contact_ = 0.0f, ease_ = 0.0f, replan_ = 0.0f, rejoinIn_ = 0.0f;
  int backOffs_ = 0;
  unsigned tick_ = 0;
  // the way to the goal: each junction's road distance to it
  Vec3 goal_{0.0f};
  int goalLane_ = -1;
  float goalAlong_ = 0.0f;
  std::vector<float> toGoal_;
  std::vector<std::vector<int>> into_;  // the lanes ending at each junction
  std::vector<Obstacle> roadOthers_;  // the others less the chased car
  std::unique_ptr<JunctionQueue> ownJunctions_;  // the junctions as a chase takes them: never waiting
  bool wasChasing_ = false;
};

class PoliceForce {
 public:
  explicit PoliceForce(TrafficManager& traffic) : traffic_(&traffic) {}

  // [SECTION] the mission's car
  // The police car at the named spot, siren on, chasing the player; nullptr when there is no such
  // spot or no car to make. A second call moves the one car.
  GameObject* dispatch(const std::string& anchor);
  void recall();
  GameObject* missionCar() const { return mission_.object.get(); }
  PoliceDriver* missionDriver() const { return mission_.object ? mission_.driver.get() : nullptr; }

  // [SECTION] the patrol
  bool patrol = false;             // a car patrols while no mission has its police out
  float alertReach = 450.0f;       // m: a speed camera this near the patrol car calls it
  float backOnDuty = 8.0f;         // s after the mission's police went before the patrol returns
  float crashSpeed = 3.0f;         // m/s: the player's car faster than this at a touch ran into the patrol
  GameObject* patrolCar() const { return patrol_.object && patrol_.object->activeSelf() ? patrol_.object.get() : nullptr; }
  PoliceDriver* patrolDriver() const { return patrolCar() ? patrol_.driver.get() : nullptr; }
  void alert(const Vec3& where);                  // a speed camera flashed the player there
  void touched(const GameObject& car, bool arrest);  // the player hit a police car; the third touch arrests

  // [SECTION] for the traffic
  std::vector<std::pair<GameObject*, const void*>> cars() const;  // active police cars and their obstacle ids
  void step(float dt, const std::vector<Obstacle>& others, GameObject* player);
  void clear();

 private:
  struct Unit {
    Ref<GameObject> object;
    std::unique_ptr<PoliceDriver> driver;
  };
  bool make(Unit& u, bool forMission);
  void putOnDuty();
  void rescue(Unit& u, const Quarry* q);
  TrafficManager* traffic_;
  Unit mission_, patrol_;
  float offDuty_ = 0.0f;           // s the patrol has been off duty
};

}  // namespace kb::ai
