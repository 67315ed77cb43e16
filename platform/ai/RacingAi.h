#pragma once
// The racing opponents as scene components. `RaceStatistics` sits on a race's object: it holds
// the course (the road centre points the race runs along), makes the racing line once, starts the
// race (`StartRace`) and keeps each opponent's progress. `RacingAiInput` sits on each opponent's
// car: while enabled it drives the car through its inputs with a RacingDriver, from the moment the
// race starts. Both know nothing of the game; the cars are found by their tags.
#include <memory>
#include <string>
#include <vector>

#include "platform/ai/RacingDriver.h"
#include "platform/runtime/Component.h"

namespace kb::ai {

class RacingAiInput;

class RaceStatistics : public Component {
 public:
  // [SECTION] set when the race is built
  std::vector<Vec3> waypoints;        // the course, world, in driving order (ends past the finish)
  float halfWidth = 4.3f;             // m the cars' centres may use either side of the centre line
  bool drag = false;                  // a straight sprint, one lane per car
  std::vector<std::string> carTags{"AiPlayer", "Player", "TrafficCar", "Police"};  // what the drivers keep clear of

  // [SECTION] state
  void StartRace();                   // the lights go green (once; a repeated request changes nothing)
  bool raceStarted() const { return started_; }
  int startRequests() const { return requests_; }
  float raceTime() const { return time_; }
  // The racing line: made ahead on a worker (the city prepares its races' lines when it loads; a
  // race object asks again when it starts, in case); picked up by the first driver in the countdown.
  std::shared_ptr<const RacingLine> line();
  // The line a race of these fields drives (a drag race runs its lanes straight).
  static RacingCourse courseOf(const std::vector<Vec3>& waypoints, float halfWidth, bool drag);
  static int passesFor(bool drag) { return drag ? 0 : 600; }
  static void prepareLine(const std::vector<Vec3>& waypoints, float halfWidth, bool drag);
  const std::vector<RacingAiInput*>& racers() const { return racers_; }
  // The cars around as obstacles, gathered once a physics step.
  const std::vector<Obstacle>& obstacles();

  void start() override;
  void fixedUpdate() override;
  void onDestroy() override;

 private:
  friend class RacingAiInput;
  std::shared_ptr<const RacingLine> line_;
  std::vector<RacingAiInput*> racers_;
  std::vector<Obstacle> obstacles_;
  double stamp_ = -1.0;
  bool started_ = false;
  int requests_ = 0;
  float time_ = 0.0f;
};

class RacingAiInput : public Component {
 public:
  // [SECTION] set when the car is made
  float skill = 1.0f;                 // 0..1
  float pace = 1.0f;                  // form on the day, ≤ 1
  float reaction = 0.17f;             // s, drag starts
  float lane = 0.0f;                  // m left of the course's line (drag lanes)
  float gripLimit = 0.0f;             // g, the car's measured grip (0: judged by its figures)
  float brakeLimit = 0.0f;            // m/s², its measured braking (0: judged by its figures)
  RaceStatistics* race = nullptr;     // found in the parents when unset

  RacingDriver* driver() { return driver_.get(); }
  const RacingDriver* driver() const { return driver_.get(); }

  void start() override;
  void fixedUpdate() override;
  void onDestroy() override;

 private:
  std::unique_ptr<RacingDriver> driver_;
  std::weak_ptr<LifeToken> raceToken_;
};

}  // namespace kb::ai
