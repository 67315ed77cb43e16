#pragma once
// The city's traffic: a fixed number of computer-driven cars on the road graph around the player,
// spawned and recycled where the player cannot see (never in the camera's view nor in sight past
// the buildings, never near the player, never inside another car), and the police (Police.h): the
// mission's car and the patrol.
//
// The manager sits on the holder object; the cars are its children, made by the factory the scene
// hands over (the game's own cars, so they drive on the player's physics). Each physics step every
// driver writes its car's inputs, having seen what the others told of themselves the step before
// (where they will be, whether they are waiting, their place in the order of who goes first; the
// police and the player go before everyone). A car knocked off its lane for good, stalled,
// standing too long (queued or not), left far behind, or behind a moving player who will not meet
// it again is moved out of sight to where the player will meet it: ahead of the player round a
// corner, coming the other way.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ai/Driver.h"
#include "platform/ai/Police.h"
#include "platform/ai/RoadGraph.h"
#include "platform/runtime/Component.h"

namespace kb {
class GameObject;
class Scene;
class VehicleController;
}

namespace kb::ai {

class TrafficManager : public Component {
 public:
  // [SECTION] set before the first step
  std::shared_ptr<const RoadGraph> graph;
  int carCount = 20;
  // Makes one car under `holder` (the game's car, not yet placed); nullptr when it cannot.
  std::function<GameObject*(Scene&, GameObject& holder, std::mt19937& rng)> makeCar;
  std::function<GameObject*(Scene&, GameObject& holder)> makePolice;
  GameObject* viewer = nullptr;       // the camera; found by its Camera component when unset
  std::string playerTag = "Player";
  float viewHalfAngle = 62.0f;        // degrees round the camera's axis counted as seen (wider than the lens)
  float nearPlayer = 60.0f;           // m: nothing appears or vanishes closer to the player
  float spawnReach = 160.0f;          // m: new cars appear within this of the player
  float recycleDistance = 190.0f;     // m: cars farther than this are brought back round the player
  float leftBehind = 100.0f;          // m: a car this far behind a moving player is moved ahead of it
  float stallLimit = 20.0f;           // s stalled or standing (queued too) before the car is moved away
  uint32_t seed = 1;
  // Ground the traffic keeps off (a race's course): no car is placed there, a car found there is
  // moved away once out of sight, no car turns onto it where it has another way, and the
  // junctions on it are held: cars on the crossing streets wait short of them while cars already
  // on it drive on through. Unset: everywhere is fine.
  std::function<bool(const Vec3&)> keepOff;
  // Cars the scene adds to what every driver keeps its distance from (a race's opponents).
  std::function<void(std::vector<Obstacle>&)> moreObstacles;

  // [SECTION] state
  bool lightsOn() const { return lightsOn_; }
  void setLightsOn(bool on);          // headlights of every traffic car (night)
  const std::vector<std::unique_ptr<Driver>>& drivers() const { return drivers_; }
  const JunctionQueue& junctions() const { return junctions_; }
  int spawned() const { return spawned_; }        // cars placed (first spawns and recycles)

  // Where and how a car was placed, and what the player saw then (for checks and the log).
  struct Placement {
    Vec3 position{0.0f}, player{0.0f}, cameraPosition{0.0f}, cameraForward{0, 0, 1};
    bool recycled = false;
    GameObject* car = nullptr;        // the car placed
  };
  std::function<void(const Placement&)> onPlace;

  // [SECTION] the police
  // The mission's police car at the named spot (an object of the scene), siren on, chasing the
  // player; nullptr when there is no such spot or no police car to make. A second call moves the
  // one car. The patrol car is policeForce().patrol.
  GameObject* spawnPolice(const std::string& anchor) { return police_.dispatch(anchor); }
  void removePolice() { police_.recall(); }
  GameObject* police() const { return police_.missionCar(); }
  PoliceForce& policeForce() { return police_; }

  // Whether a car at `p` may be seen: in the camera's sight cone (wider than the lens) and not
  // hidden whole behind the city's buildings.
  bool inView(const Vec3& p) const;

  void start() override;
  void fixedUpdate() override;
  void onDestroy() override;

 private:
  friend class PoliceForce;
  Driver::Chooser randomTurn();
  // A free spot out of sight, within reach of the player and not too near; `meet`: where the
  // player will meet the car (ahead, coming towards the player) rather than anywhere.
  bool findSpot(int& lane, float& along, Vec3& where, bool meet);
  void put(Driver& d, int lane, float along, bool recycled);
  void cameraPose(Vec3& pos, Vec3& fwd) const;
  GameObject* playerObject() const;
  Driver* make(GameObject& o, const DriverTuning& tuning);
  void findCourse();                  // the lanes and junctions on the kept-off ground, held
  bool onCourse(const Driver& d) const;
  std::vector<Obstacle> obstacles_;
  std::vector<int> near_;
  std::vector<std::unique_ptr<Driver>> drivers_;
  PoliceForce police_{*this};
  JunctionQueue junctions_;
  std::mt19937 rng_{1};
  bool lightsOn_ = false;
  bool started_ = false;
  int spawned_ = 0;
  int tick_ = 0;
  std::vector<char> courseLane_;      // by lane: on the kept-off ground
  std::vector<int> courseJunctions_;  // held while they are on it
  const char courseHold_ = 0;         // who holds them (no driver)
};


}  // namespace kb::ai
