#pragma once
// One computer driver of one car: its path along the road graph (the lanes and the turns it chose),
// car following on that path (the intelligent driver model: smooth queues, no rear-ending), pure
// pursuit steering, the speed the bends ahead allow, and the give and take of the road: it sweeps
// its path about 2 s ahead against every car about (the player included) and yields where they
// would meet and the other goes first; it enters a junction only when its car and a gap fit
// beyond it; it changes lane round a stopped or slow car, takes another way past a car stopped in
// a junction, and finds its lane again after a knock. It writes the same four inputs a player
// gives; the car's physics is the player's.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ai/RoadGraph.h"

namespace kb {
class VehicleController;
}

namespace kb::ai {

struct DriverTuning {
  float desiredSpeed = 13.9f;  // m/s on a straight
  float maxAccel = 2.6f;       // m/s², the model's desired acceleration
  float comfortBrake = 4.5f;   // m/s²
  float minGap = 2.5f;         // m, bumper to bumper when stopped
  float headway = 1.2f;        // s
  float lateralAccel = 3.0f;   // m/s² in a bend
  float lookGain = 0.15f;      // s: pure pursuit look-ahead = lookGain·v + lookMin
  float lookMin = 3.5f;        // m
};

// Anything a driver keeps its distance from: other computer cars, the player, the police.
struct Obstacle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  float halfLength = 2.2f, halfWidth = 0.9f;
  const void* who = nullptr;
  Vec3 forward{0.0f};          // unit heading on the ground; zero: unknown (taken from the velocity)
  // What a driver tells the others (a car no driver steers leaves these as they are):
  int rank = -1;               // who goes first when two would meet: the lower; -1 everyone gives way to it (the player)
  int junction = -1;           // the junction it is crossing
  int exitLane = -1;           // the lane it takes beyond the junction it crosses or comes to next
  bool waiting = false;        // held up on purpose (giving way, queued): not a stopped car
  float waited = 0.0f;         // s it has been held up
  bool planned = false;        // `future` holds where it will be
  std::array<Vec3, 4> future{};  // at 0.5, 1, 1.5 and 2 s
};

// The junctions' one-at-a-time rule: a driver crosses when it holds its junction. The traffic's
// drivers no longer take turns by it (they sweep their paths); the police's may.
class JunctionQueue {
 public:
  void resize(size_t n) { holder_.assign(n, nullptr); }
  bool tryHold(int junction, const void* who);
  void release(int junction, const void* who);
  void releaseAll(const void* who);
  const void* holder(int junction) const { return holder_[static_cast<size_t>(junction)]; }

 private:
  std::vector<const void*> holder_;
};

class Driver {
 public:
  // picks the lane after `lane` at its end junction
  using Chooser = std::function<int(const RoadGraph&, int lane)>;

  Driver(const RoadGraph& graph, VehicleController& car, DriverTuning tuning);

  // Starts on `lane`, `along` metres from its start junction.
  void place(int lane, float along, const Chooser& choose);
  // One physics step: reads the car, writes its inputs. `chase` (optional) is a point to drive at
  // directly, leaving the path (the police near its target).
  void step(float dt, const std::vector<Obstacle>& others, JunctionQueue& junctions, const Chooser& choose,
            const Vec3* chase = nullptr);
  // What the others see of this car after its step (position, plan, rank).
  void describe(Obstacle& o) const;

  VehicleController& car() const { return *car_; }
  DriverTuning& tuning() { return tuning_; }
  int rank = 0;                                     // its place in the order of who goes first (set by its owner)
  float lateralError() const { return lateral_; }   // m, from the path
  float headingError() const { return heading_; }   // radians, from the path
  float stalledFor() const { return stalled_; }     // s slow while not waiting for anything
  float frozenFor() const { return frozen_; }       // s standing, for whatever reason (queued too)
  float crossingFor() const { return crossingFor_; }  // s inside the junction it is crossing (0 outside)
  int crossing() const { return inside_; }          // the junction it is inside, -1 none
  bool waiting() const { return waiting_; }         // held up on purpose (giving way, no room, queued)
  const void* heldBy() const { return heldBy_; }    // what it follows or gives way to (its Obstacle's who), nullptr none
  bool lost() const;                                // knocked off its path for good
  float halfLength() const { return halfLength_; }
  float halfWidth() const { return halfWidth_; }
  float gapAhead() const { return gap_; }           // m, to what it follows (large when nothing)
  int currentLane() const { return laneAt(s_); }
  int laneChanges() const { return laneChanges_; }  // made so far
  int detours() const { return detours_; }          // other ways taken round a car stopped in a junction

 private:
  struct Crossing {
    int junction = 0;
    int exitLane = 0;         // the lane beyond it
    float sIn = 0, sOut = 0;  // where the path enters and leaves the junction's asphalt
    bool committed = false;   // past its stop line with room beyond: it crosses
  };
  struct Piece {
    float s = 0;  // path length where a lane's stretch starts
    int lane = 0;
  };
  void extend(const Chooser& choose);
  void append(const Vec3& p);
  void localize();
  // A fresh path from `along` on `lane`: `across` metres right of its line, back on it over
  // `over` metres; or `side(u)` metres right of it for the first `over` metres; then on as usual
  // (turning into `forceNext` at its end, when given).
  void restart(int lane, float along, float across, float over, const Chooser& choose, int forceNext = -1);
  void restart(int lane, float along, const std::function<float(float)>& side, float over, const Chooser& choose, int forceNext = -1);
  Vec3 pointAt(float s) const;
  Vec3 directionAt(float s) const;
  float allowedSpeed(float v) const;
  int laneAt(float s) const;
  bool laneClear(int lane, float along, float back, float ahead, const std::vector<Obstacle>& others) const;
  // round `blocker` (when known) in the other lane, or on a street of one lane each way on the
  // other side when it is clear
  bool tryLaneChange(float v, const std::vector<Obstacle>& others, const Chooser& choose, const Obstacle* blocker);
  bool tryPass(const Obstacle& blocker, const std::vector<Obstacle>& others, const Chooser& choose);
  bool tryDetour(const Obstacle& blocker, const Chooser& choose);
  // no room beyond the junction in the lane it was taking: the other lane of that street, when free
  bool intoOtherLane(const Crossing& c, float need, const std::vector<Obstacle>& others, const Chooser& choose);
  bool tryRejoin(const Chooser& choose);
  bool roomBehind(const std::vector<Obstacle>& others) const;

  const RoadGraph* graph_;
  VehicleController* car_;
  DriverTuning tuning_;
  std::vector<Vec3> pts_;
  std::vector<float> len_;   // path length at each point
  std::vector<float> vmax_;  // m/s the bend at each point allows
  std::vector<Crossing> crossings_;
  std::vector<Piece> pieces_;
  int tail_ = 0, tailNext_ = 0;
  size_t idx_ = 0;
  float s_ = 0, lateral_ = 0, heading_ = 0, stalled_ = 0, reverseFor_ = 0, gap_ = 1e9f;
  float frozen_ = 0, standoff_ = 0, holdFor_ = 0, waited_ = 0, blocked_ = 0, crossingFor_ = 0, sinceRestart_ = 0;
  float speed_ = 0, planSpeed_ = 0, planReach_ = 1e9f;
  int inside_ = -1, exitLane_ = -1;
  bool waiting_ = false, changeAfterReverse_ = false, backedOff_ = false;
  const void* heldBy_ = nullptr;
  int tries_ = 0, laneChanges_ = 0, detours_ = 0;
  float halfLength_ = 2.2f, halfWidth_ = 0.9f;
};

}  // namespace kb::ai
