#pragma once
// Street races. The host `StreetRaceManager` (one per city) sits by the race start point: driving
// into the start point (`StartDrag`) shows the start panel; starting freezes the player's car,
// spawns one race at random from its list and puts the car on the race's grid. The race object
// carries `StreetDragRace`: a 6-second countdown, then the opponents and the player go; the
// halfway line (`EndLine`) reveals and arms the finish line, and the finishing order pays coins,
// gems and experience. The race object is removed 3 s after the player finishes.
//
// A race pays once: the finish is taken once, whatever crosses the line afterwards, and each
// opponent car is counted once however many colliders it has. Only one race runs at a time; the
// retire button, or driving away from the course, removes an unfinished race and re-opens the
// start point. A race the player has not finished when its time limit runs out ends for the player
// as lost (retired): the end panel shows the loss, nothing is paid, and the race goes as after a
// finish.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Collider.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/ui/Widgets.h"

namespace kb {

class TCoin;
class Loadplayer;
class EndLine;
class StreetRaceManager;
namespace ai {
class RaceStatistics;
}

class StreetDragRace : public Component {
 public:
  static constexpr int32_t kSecondCoins = 300, kSecondXp = 150, kSecondGems = 1;
  static constexpr int32_t kLaterCoins = 200, kLaterXp = 100, kLaterGems = 0;

  int32_t _playerPos = 1;                   // 1 + the opponents across the finish before the player
  std::vector<GameObject*> _playerAi;       // the opponents' cars
  GameObject* _playerPosition = nullptr;    // the player's grid spot
  StreetRaceManager* streetRaceManager = nullptr;
  int32_t _reward = 0;
  int32_t _rewardXp = 0;
  int32_t _rewardGem = 2;
  GameObject* _raceObj = nullptr;           // removed 3 s after the finish (this object when unset)
  float timeValue = 6;                      // s of countdown
  GameObject* TxtDisplay = nullptr;         // the countdown label ("CountDownTxt")
  ai::RaceStatistics* raceStatistics = nullptr;
  TCoin* PriceTXT = nullptr;
  float leaveDistance = 25.0f;              // m from the course the player may stray while racing (off its streets)
  float leaveGrace = 4.0f;                  // s away from it before the race is given up
  // s from the start before an unfinished player is retired; 0: worked out at the start from the
  // course (twice the quickest opponent's run of its line, and half a minute)
  float TimeLimit = 0.0f;

  void startRace();
  void EndRace();
  void Lose();
  void DestroyRace();
  void Checking();
  void TimeUp();                            // the time limit ran out before the player finished
  // An opponent's car reached the finish line (counted once per car), at `crossedAt` (the engine's
  // fixed time, within the physics step; below 0: now).
  void opponentFinished(GameObject& car, double crossedAt = -1.0);
  // The armed player reached the finish line at `crossedAt`: its place counts the opponents across
  // before that moment, to within the step (two cars reaching the line in one physics step are
  // placed by when each reached it, whichever the trigger reports first), then EndRace.
  void playerFinished(double crossedAt, const EndLine& line);

  bool raceStarted() const { return started_; }
  bool finished() const { return ended_; }
  bool retired() const { return retired_; }
  float sinceStart() const { return clock_; }

  void start() override;
  void update() override;

 private:
  void setLabel(const std::string& s);
  float expectedLimit();
  bool started_ = false, ended_ = false, retired_ = false;
  float away_ = 0.0f, checkIn_ = 0.0f, clock_ = 0.0f;
  struct Crossing {
    const GameObject* car;
    double at;                               // the engine's fixed time it reached the line
  };
  std::vector<Crossing> finishedCars_;
};

class EndLine : public Component {
 public:
  StreetDragRace* streetDragRace = nullptr;
  bool half = false;                 // the halfway line
  bool _nxt = false;                 // on the halfway line: opponents do not reveal the finish
  bool _player = false;              // the finish line counts the player (armed by the halfway line)
  GameObject* _endLine = nullptr;    // the finish line the halfway line reveals
  EndLine* _endLineSc = nullptr;

  void onTriggerEnter(Collider& other) override;
  // When `car` reached the line's near side, on the engine's fixed time: the depth its nose is past
  // it over its speed, taken back from the present step. Below 0 when it has not reached it.
  double crossedAt(const GameObject& car) const;
};

class StreetRaceManager : public Component {
 public:
  Loadplayer* loadplayer = nullptr;
  std::vector<std::string> _races;   // race resources
  std::string _winTxt, _loseTxt;
  ui::Text* _winOrLose = nullptr;
  GameObject* _racePnlEnd = nullptr;
  GameObject* _racePnlStart = nullptr;
  ui::Text* _rewardTxt = nullptr;
  ui::Text* _rewardGem = nullptr;
  ui::Text* _rewardXp = nullptr;
  GameObject* _spawnRace = nullptr;
  Ref<GameObject> _raceInstance;  // the running race's object (it removes itself after the finish)
  GameObject* _playerController = nullptr;
  GameObject* _playerpos = nullptr;
  GameObject* _startRacePos = nullptr;
  GameObject* _retireBtn = nullptr;  // shown while a race runs
  int32_t lastFinish = 0;            // the player's position in the last race finished (0: none yet)
  bool lastRetired = false;          // the last race ended with the player retired at its time limit

  void StartRace();
  void setPos();
  void Find();
  void EndRace();
  void EnterCollider();
  void Checking();
  void Retire();                     // gives up an unfinished race
  std::string raceList() const;      // `_races` as one text, comma between the names
  void setRaceList(std::string names);
  // The race now running (or finished and not yet removed); nullptr when none.
  StreetDragRace* race() const;
  bool racing() const;               // a race is on its grid or running, not yet finished
  GameObject* playerCar() const;

 private:
  std::weak_ptr<LifeToken> raceToken_;
  StreetDragRace* race_ = nullptr;
};

class StartDrag : public Component {
 public:
  GameObject* _startPnl = nullptr;

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

void registerStreetRaces(Registry& r);

}  // namespace kb
