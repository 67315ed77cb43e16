/*
 * Runs a street race from the start request to the payout. StreetRaceManager freezes the player's
 * car, spawns a race object and puts the car on its grid; StreetDragRace counts down, releases the
 * cars, then watches the time limit and the distance to the course from update(). EndLine triggers
 * hand it crossing times, from which it works out the player's place and the reward. started_ and
 * ended_ let the start and the end of a race happen once, and the manager learns through a life
 * token that the race object is gone, which allows the next race.
 */
#include "missions/StreetRace.h"

#include <algorithm>
#include <cmath>

#include "core/LevelXp.h"
#include "core/StoredKeys.h"
#include "core/TCoin.h"
#include "drive/Loadplayer.h"
#include "platform/ai/RacingAi.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/Colliders.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"

namespace kb {
namespace {

// A null object or one without an Image is left alone, so callers can pass panels that were not
// set up.
void tint(GameObject* o, Color c) {
  if (!o) return;
  if (auto* img = o->GetComponent<ui::Image>()) img->color = c;
}

// A null label is skipped, so a scene without one of the reward texts still runs the race.
void write(ui::Text* t, int32_t v) {
  if (t) t->text = std::to_string(v);
}

void refreshWalletAndLevel(Scene& scene) {
  if (auto* wallet = scene.findObjectOfType<TCoin>()) wallet->RefreshData();
  if (auto* level = scene.findObjectOfType<LevelXp>()) level->Refresh();
}

// The car a collider belongs to: the object holding its vehicle controller (or the collider's own).
GameObject& carOf(Collider& c) {
  if (auto* vc = c.gameObject().GetComponentInParent<VehicleController>()) return vc->gameObject();
  return c.gameObject();
}

// Shortest distance from p to the line through the waypoints, measured flat (y is dropped), so
// height differences don't count. The course is open: the last point isn't joined to the first.
// Fewer than two points give 1e9, which update() takes as far away.
float distanceToCourse(const std::vector<Vec3>& course, const Vec3& p) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < course.size(); ++i) {
    const Vec3 a(course[i].x, 0, course[i].z), d = Vec3(course[i + 1].x, 0, course[i + 1].z) - a;
    // t is where p falls along the segment, clamped to its ends. For a segment from (0, 0) to (10,
    // 0) and p at (12, 5), t is 120 / 100 = 1.2, clamped to 1, and the distance is about 5.4. The
    // 1e-4 floor avoids dividing by zero when two waypoints coincide.
    const float t = std::clamp(glm::dot(Vec3(p.x, 0, p.z) - a, d) / std::max(1e-4f, glm::dot(d, d)), 0.0f, 1.0f);
    best = std::min(best, glm::length(Vec3(p.x, 0, p.z) - (a + d * t)));
  }
  return best;
}
}  // namespace

// [SECTION] StreetDragRace
void StreetDragRace::start() {
  Scene& scene = gameObject().scene();
  streetRaceManager = scene.findObjectOfType<StreetRaceManager>();
  Random& dice = engine().random();
  // These rolled amounts are the first-place reward; EndRace() replaces them for lower places and
  // TimeUp() sets them to zero.
  _reward = dice.Range(500, 600);
  _rewardXp = dice.Range(100, 400);
  _rewardGem = 2;
  const auto labels = scene.findAllWithTag("CountDownTxt");
  TxtDisplay = labels.empty() ? nullptr : labels.front();
  PriceTXT = scene.findObjectOfType<TCoin>();
  if (!_raceObj) _raceObj = &gameObject();
}

void StreetDragRace::setLabel(const std::string& s) {
  if (!TxtDisplay) return;
  if (auto* t = TxtDisplay->GetComponent<ui::Text>()) t->text = s;
}

void StreetDragRace::update() {
  // Looked up until found, first on this object and then anywhere in the scene. Until then the
  // course check, and a limit worked out from the opponents, have to wait.
  if (!raceStatistics) {
    raceStatistics = gameObject().GetComponent<ai::RaceStatistics>();
    if (!raceStatistics) raceStatistics = gameObject().scene().findObjectOfType<ai::RaceStatistics>();
  }
  if (!started_) {
    if (timeValue > 0) {
      timeValue -= engine().time().deltaTime;
      // Rounded down, so 5.98 shows as 5 and the last second shows 0. Without the max, the frame
      // that overshoots zero would show -1. That frame still returns, and the race starts on the
      // next one.
      setLabel(std::to_string(static_cast<int>(std::floor(std::max(0.0f, timeValue)))));
      return;
    }
    setLabel("");
    startRace();
    return;
  }
  if (ended_) return;
  clock_ += engine().time().deltaTime;
  // A limit set beforehand is kept. While expectedLimit() returns 0 the question is asked again
  // next frame and no limit applies.
  if (TimeLimit <= 0.0f) TimeLimit = expectedLimit();  // once the opponents' drivers are on their line
  if (TimeLimit > 0.0f && clock_ >= TimeLimit) {
    TimeUp();
    return;
  }
  // driving away from the course gives the race up
  if (!streetRaceManager || !raceStatistics) return;
  // The course is checked twice a second rather than every frame. Each far check adds the same 0.5
  // s to away_ and one near check clears it, so the default 4 s of grace means eight far checks in
  // a row. Change the interval and the increment together.
  checkIn_ -= engine().time().deltaTime;
  if (checkIn_ > 0) return;
  checkIn_ = 0.5f;
  GameObject* car = streetRaceManager->playerCar();
  if (!car) return;
  if (distanceToCourse(raceStatistics->waypoints, car->transform.position()) > leaveDistance) away_ += 0.5f;
  else away_ = 0.0f;
  // Keep this last: Retire() has the scene destroy the race object.
  if (away_ >= leaveGrace) streetRaceManager->Retire();
}

void StreetDragRace::startRace() {
  // the start happens once: the opponents, the controls, the car and the lights
  if (started_) return;
  started_ = true;
  for (GameObject* car : _playerAi)
    if (car)
      if (auto* ai = car->GetComponent<ai::RacingAiInput>()) ai->setEnabled(true);
  // Undoes what StreetRaceManager::StartRace() set for the countdown: the player's controls were
  // hidden and the car was kinematic.
  if (streetRaceManager) show(streetRaceManager->_playerController, true);
  if (VehicleController* v = activePlayerVehicle(engine())) v->setKinematic(false);
  if (raceStatistics) raceStatistics->StartRace();
}

// Opponents without a driver yet are left out, so the answer can rest on part of the field. With
// profile times of 45 s and 60 s, the limit is 30 + 2 * 45 = 120 s. The 1e9 start value surviving
// the loop means no opponent could be timed.
float StreetDragRace::expectedLimit() {
  // twice what the quickest opponent needs on its line, and half a minute for the start
  float quickest = 1e9f;
  for (GameObject* car : _playerAi)
    if (auto* ai = car ? car->GetComponent<ai::RacingAiInput>() : nullptr)
      if (const ai::RacingDriver* d = ai->driver())
        if (raceStatistics) quickest = std::min(quickest, ai::profileTime(*raceStatistics->line(), d->targetProfile()));
  if (quickest > 1e8f) return 0.0f;  // nothing to judge by: no limit
  return 30.0f + 2.0f * quickest;
}

void StreetDragRace::TimeUp() {
  if (ended_ || !started_) return;
  // ended_ goes up first so that later line crossings find the race closed. The rewards are zeroed
  // before Lose() writes them to the panel, and nothing is paid in this method.
  ended_ = retired_ = true;
  _reward = _rewardGem = _rewardXp = 0;
  if (StreetRaceManager* host = streetRaceManager) {
    show(host->_racePnlEnd, true);
    tint(host->_racePnlEnd, Color{1, 0, 0, 1});
    if (host->_winOrLose) host->_winOrLose->text = host->_loseTxt;
    show(host->_retireBtn, false);
    show(host->_playerController, true);
    // lastFinish isn't touched here and still holds the place from an earlier race, so read
    // lastRetired along with it.
    host->lastRetired = true;
  }
  Lose();
  Invoke("DestroyRace", 3.0f);
  Checking();
}

// Repeated reports of one car are dropped by comparing its address, which is why callers must pass
// the car itself and not one of its collider objects. The running _playerPos is provisional:
// playerFinished() computes it afresh.
void StreetDragRace::opponentFinished(GameObject& car, double crossedAt) {
  if (ended_) return;
  for (const Crossing& c : finishedCars_)
    if (c.car == &car) return;
  finishedCars_.push_back({&car, crossedAt < 0.0 ? engine().time().fixedTime : crossedAt});
  ++_playerPos;
}

void StreetDragRace::playerFinished(double crossedAt, const EndLine& line) {
  if (ended_) return;
  // the opponents across before the player, by the moment each reached the line: one the trigger
  // reported earlier in this step may have reached it later, one still to be reported earlier
  int ahead = 0;
  // An opponent already reported with exactly the player's time counts as ahead; one not yet
  // reported must be strictly earlier.
  for (const Crossing& c : finishedCars_) ahead += c.at <= crossedAt ? 1 : 0;
  for (GameObject* car : _playerAi) {
    if (!car) continue;
    bool counted = false;
    for (const Crossing& c : finishedCars_) counted = counted || c.car == car;
    if (counted) continue;
    // Looks for opponents over the line whose trigger hasn't been handled yet. If the player
    // crossed at 40.018 and such a car at 40.012, it counts and the player is second. A negative
    // time means the car hasn't reached the line.
    const double at = line.crossedAt(*car);
    if (at >= 0.0 && at < crossedAt) ++ahead;
  }
  _playerPos = 1 + ahead;
  EndRace();
}

// Settles the result for the place in _playerPos, which must be final by now. Setting ended_
// before anything else is what keeps the payout to one. First place keeps the amounts rolled in
// start(); second and later places take the fixed ones.
void StreetDragRace::EndRace() {
  if (ended_) return;
  ended_ = true;
  StreetRaceManager* host = streetRaceManager;
  if (_playerPos == 1) {
    if (host) {
      show(host->_racePnlEnd, true);
      tint(host->_racePnlEnd, Color{0, 1, 0, 1});
      if (host->_winOrLose) host->_winOrLose->text = host->_winTxt;
    }
    Lose();
  } else {
    if (_playerPos == 2) {
      _reward = kSecondCoins;
      _rewardXp = kSecondXp;
      _rewardGem = kSecondGems;
    } else {
      _reward = kLaterCoins;
      _rewardXp = kLaterXp;
      _rewardGem = kLaterGems;
    }
    if (host) {
      show(host->_racePnlEnd, true);
      if (host->_winOrLose) host->_winOrLose->text = host->_loseTxt;
      tint(host->_racePnlEnd, Color{1, 0, 0, 1});
    }
    Lose();
    Invoke("Lose", 0.2f);
  }
  if (host) {
    show(host->_retireBtn, false);
    host->lastFinish = _playerPos;
    host->lastRetired = false;
  }
  // Without a wallet in the scene the coins and gems are skipped, but experience is still added.
  // Checking() has to follow the payments, since it refreshes the wallet and level from them.
  if (PriceTXT) {
    PriceTXT->earn(Currency::Coins, _reward);
    PriceTXT->earn(Currency::Gems, _rewardGem);
  }
  addExperience(_rewardXp);
  // For these 3 s the manager's race() still returns this race, so StartRace() refuses a new one.
  Invoke("DestroyRace", 3.0f);
  Checking();
}

// Writes the current reward fields to the panel, for a win as well as a loss. Set the fields
// before calling it.
void StreetDragRace::Lose() {
  if (!streetRaceManager) return;
  write(streetRaceManager->_rewardTxt, _reward);
  write(streetRaceManager->_rewardGem, _rewardGem);
  write(streetRaceManager->_rewardXp, _rewardXp);
}

void StreetDragRace::DestroyRace() {
  if (_raceObj) gameObject().scene().destroy(*_raceObj);
}

void StreetDragRace::Checking() { refreshWalletAndLevel(gameObject().scene()); }

// [SECTION] EndLine
void EndLine::onTriggerEnter(Collider& other) {
  const std::string& tag = other.tag();
  // The halfway line handles its cars here and reports nothing to the race. The player arms the
  // finish as well as revealing it, so reaching the finish without passing halfway doesn't count;
  // an opponent can reveal it, unless _nxt is set, but doesn't arm it.
  if (half) {
    if (tag == "AiPlayer" && !_nxt) {
      show(_endLine, true);
      return;
    }
    if (tag == "Player") {
      show(_endLine, true);
      if (_endLineSc) _endLineSc->_player = true;
    }
    return;
  }
  if (!streetDragRace) return;
  if (tag == "AiPlayer") {
    GameObject& car = carOf(other);
    streetDragRace->opponentFinished(car, crossedAt(car));
  } else if (tag == "Player" && _player) {
    const double at = crossedAt(carOf(other));
    // The trigger can fire while the nose is still measured short of the line. playerFinished()
    // has no rule for negative times, unlike opponentFinished(), so the present time is put in
    // here.
    streetDragRace->playerFinished(at < 0.0 ? engine().time().fixedTime : at, *this);
  }
}

double EndLine::crossedAt(const GameObject& car) const {
  const double now = engine().time().fixedTime;
  const auto* vc = car.GetComponent<VehicleController>();
  const auto* box = gameObject().GetComponent<BoxCollider>();
  // With no vehicle model or box to measure, the crossing is taken as happening now.
  if (!vc || !vc->model() || !box) return now;
  const Transform& t = gameObject().transform;
  // The line's own +Z is taken as the direction of travel, so the object must be turned to face
  // along the course.
  const Vec3 dir = t.rotation() * Vec3(0, 0, 1);
  const Vec3 p = vc->model()->position();
  const float nose = glm::dot(p - t.position(), dir) + vc->model()->figures().dimensions.z * 0.5f;
  // Distance of the nose past the box's near face. With the car's centre at -2.3, a length of 4.2
  // and a box 1 m deep centred on 0, the nose is at -0.2 and the face at -0.5, giving 0.3 m. At 20
  // m/s the crossing was 0.015 s ago.
  const float depth = nose - (box->center.z - box->size.z * 0.5f);
  if (depth < 0.0f) return -1.0;
  // The floor of 0.5 m/s keeps a stopped or reversing car from giving a division by zero or a time
  // in the future. The result is also held to one physics step back.
  const float speed = std::max(0.5f, glm::dot(vc->model()->velocity(), dir));
  const float step = engine().time().fixedDeltaTime;
  return now - static_cast<double>(std::min(depth / speed, step));
}

// [SECTION] StreetRaceManager
StreetDragRace* StreetRaceManager::race() const { return raceToken_.expired() ? nullptr : race_; }

bool StreetRaceManager::racing() const {
  const StreetDragRace* r = race();
  // A finished race stays reachable through race() until it is removed, hence the second test.
  return r && !r->finished();
}

GameObject* StreetRaceManager::playerCar() const {
  // The loaded car is preferred; the engine's active vehicle is the fallback.
  if (GameObject* car = loadplayer ? loadplayer->CarLoaded.get() : nullptr) return car;
  if (VehicleController* v = activePlayerVehicle(engine())) return &v->gameObject();
  return nullptr;
}

void StreetRaceManager::StartRace() {
  // one race at a time: a start while one runs (or is being removed) changes nothing
  if (race() || _races.empty()) return;
  if (VehicleController* v = activePlayerVehicle(engine())) v->setKinematic(true);
  const std::string& name = _races[static_cast<size_t>(engine().random().Range(0, static_cast<int>(_races.size())))];
  GameObject* made = engine().resources().instantiate(gameObject().scene(), name, _spawnRace);
  show(_racePnlStart, false);
  show(_racePnlEnd, false);
  show(_playerController, false);
  show(_startRacePos, false);
  race_ = made ? made->GetComponent<StreetDragRace>() : nullptr;
  // race_ is a plain pointer to an object that removes itself, so it's read through race(), which
  // checks this token first. Set and clear the two together.
  raceToken_ = race_ ? race_->lifeToken() : std::weak_ptr<LifeToken>();
  _raceInstance = race_ ? made : nullptr;
  if (!race_) {
    // nothing to race: the car and the start point come back
    if (VehicleController* v = activePlayerVehicle(engine())) v->setKinematic(false);
    show(_playerController, true);
    show(_startRacePos, true);
    return;
  }
  show(_retireBtn, true);
  // Both placements fall within the default 6 s countdown, while the car is still frozen. Retire()
  // cancels any still pending.
  Invoke("setPos", 0.6f);
  Invoke("setPos", 1.0f);
}

void StreetRaceManager::Find() { _raceInstance = race() ? &race()->gameObject() : nullptr; }

void StreetRaceManager::setPos() {
  Find();
  StreetDragRace* r = race();
  GameObject* car = playerCar();
  if (!r || !r->_playerPosition || !car) return;
  const Transform& spot = r->_playerPosition->transform;
  car->transform.setPosition(spot.position());
  car->transform.setRotation(spot.rotation());
  // standing on its wheels, as the opponents stand after the countdown: frozen in the air, it would
  // drop at the green and the bounce would break its driven wheels loose
  if (auto* vc = car->GetComponent<VehicleController>()) vc->placeStanding(spot.position(), spot.rotation());
}

// Closes the panels and brings the start point back. Paying and ending the race itself are done by
// StreetDragRace::EndRace().
void StreetRaceManager::EndRace() {
  show(_racePnlStart, false);
  show(_racePnlEnd, false);
  show(_startRacePos, true);
  Checking();
}

void StreetRaceManager::EnterCollider() {
  show(_racePnlStart, true);
  tint(_racePnlEnd, Color{0, 0, 1, 1});
}

void StreetRaceManager::Checking() { refreshWalletAndLevel(gameObject().scene()); }

std::string StreetRaceManager::raceList() const {
  std::string out;
  for (const std::string& r : _races) out += (out.empty() ? "" : ",") + r;
  return out;
}

// Replaces the whole list. Empty names are dropped and spaces are kept: "a,,b" gives a and b, and
// an empty text leaves no races, so StartRace() does nothing. Where no comma is left, the end of
// the text closes the last name.
void StreetRaceManager::setRaceList(std::string names) {
  _races.clear();
  size_t from = 0;
  while (from <= names.size()) {
    const size_t comma = std::min(names.find(',', from), names.size());
    if (comma > from) _races.push_back(names.substr(from, comma - from));
    from = comma + 1;
  }
}

void StreetRaceManager::Retire() {
  StreetDragRace* r = race();
  // A finished race is left to its own delayed removal, so its result panel stays up.
  if (!r || r->finished()) return;
  // A placement left pending could otherwise fire during a race started soon afterwards.
  CancelInvoke("setPos");
  GameObject* obj = r->_raceObj ? r->_raceObj : &r->gameObject();
  // The label is found by tag in the scene, so a countdown cut short has to clear its number here.
  if (r->TxtDisplay)
    if (auto* t = r->TxtDisplay->GetComponent<ui::Text>()) t->text = "";
  gameObject().scene().destroy(*obj);
  // Forgotten at once, so race() returns null and a new race can start without waiting for the
  // token to expire.
  race_ = nullptr;
  raceToken_.reset();
  _raceInstance = nullptr;
  if (VehicleController* v = activePlayerVehicle(engine())) v->setKinematic(false);
  show(_retireBtn, false);
  show(_playerController, true);
  show(_racePnlStart, false);
  show(_racePnlEnd, false);
  show(_startRacePos, true);
}

// [SECTION] StartDrag
void StartDrag::onTriggerEnter(Collider& other) {
  // Opponents' cars, tagged AiPlayer, don't open the panel. A null panel must end here, because
  // SetActive is called straight through the pointer.
  if (other.tag() != "Player" || !_startPnl) return;
  _startPnl->SetActive(true);
  tint(_startPnl, Color{0, 0, 1, 1});
}

void StartDrag::onTriggerExit(Collider& other) {
  if (other.tag() != "Player") return;
  show(_startPnl, false);
}

// [SECTION] registry
void registerStreetRaces(Registry& r) {
  // The names given to Invoke and CancelInvoke above (DestroyRace, Lose, setPos) are among the ops
  // registered here; rename them together. start() overwrites the three reward fields, while
  // timeValue and TimeLimit keep what was set.
  r.add<StreetDragRace>("StreetDragRace")
      .field("_playerPos", &StreetDragRace::_playerPos)
      .field("_playerPosition", &StreetDragRace::_playerPosition)
      .field("streetRaceManager", &StreetDragRace::streetRaceManager)
      .field("_reward", &StreetDragRace::_reward)
      .field("_rewardXp", &StreetDragRace::_rewardXp)
      .field("_rewardGem", &StreetDragRace::_rewardGem)
      .field("_raceObj", &StreetDragRace::_raceObj)
      .field("timeValue", &StreetDragRace::timeValue)
      .field("TxtDisplay", &StreetDragRace::TxtDisplay)
      .field("PriceTXT", &StreetDragRace::PriceTXT)
      .field("TimeLimit", &StreetDragRace::TimeLimit)
      .op("startRace", &StreetDragRace::startRace)
      .op("EndRace", &StreetDragRace::EndRace)
      .op("Lose", &StreetDragRace::Lose)
      .op("DestroyRace", &StreetDragRace::DestroyRace)
      .op("Checking", &StreetDragRace::Checking)
      .op("TimeUp", &StreetDragRace::TimeUp);
  r.add<EndLine>("EndLine")
      .field("streetDragRace", &EndLine::streetDragRace)
      .field("half", &EndLine::half)
      .field("_nxt", &EndLine::_nxt)
      .field("_player", &EndLine::_player)
      .field("_endLine", &EndLine::_endLine)
      .field("_endLineSc", &EndLine::_endLineSc);
  // The race list is exposed as one comma-separated text through raceList() and setRaceList(), so
  // a race name can't contain a comma.
  r.add<StreetRaceManager>("StreetRaceManager")
      .field("loadplayer", &StreetRaceManager::loadplayer)
      .field("_winTxt", &StreetRaceManager::_winTxt)
      .field("_loseTxt", &StreetRaceManager::_loseTxt)
      .field("_winOrLose", &StreetRaceManager::_winOrLose)
      .field("_racePnlEnd", &StreetRaceManager::_racePnlEnd)
      .field("_racePnlStart", &StreetRaceManager::_racePnlStart)
      .field("_rewardTxt", &StreetRaceManager::_rewardTxt)
      .field("_rewardGem", &StreetRaceManager::_rewardGem)
      .field("_rewardXp", &StreetRaceManager::_rewardXp)
      .field("_spawnRace", &StreetRaceManager::_spawnRace)
      .field("_raceInstance", &StreetRaceManager::_raceInstance)
      .field("_playerController", &StreetRaceManager::_playerController)
      .field("_playerpos", &StreetRaceManager::_playerpos)
      .field("_startRacePos", &StreetRaceManager::_startRacePos)
      .field("lastFinish", &StreetRaceManager::lastFinish)
      .field("lastRetired", &StreetRaceManager::lastRetired)
      .property("racing", &StreetRaceManager::racing)
      .property("raceList", &StreetRaceManager::raceList, &StreetRaceManager::setRaceList)
      .op("StartRace", &StreetRaceManager::StartRace)
      .op("setPos", &StreetRaceManager::setPos)
      .op("Find", &StreetRaceManager::Find)
      .op("EndRace", &StreetRaceManager::EndRace)
      .op("EnterCollider", &StreetRaceManager::EnterCollider)
      .op("Checking", &StreetRaceManager::Checking)
      .op("Retire", &StreetRaceManager::Retire);
  r.add<StartDrag>("StartDrag").field("_startPnl", &StartDrag::_startPnl);
  r.add<ai::RaceStatistics>("RaceStatistics")
      .field("halfWidth", &ai::RaceStatistics::halfWidth)
      .field("drag", &ai::RaceStatistics::drag)
      .op("StartRace", &ai::RaceStatistics::StartRace);
  r.add<ai::RacingAiInput>("RacingAiInput")
      .field("skill", &ai::RacingAiInput::skill)
      .field("pace", &ai::RacingAiInput::pace)
      .field("reaction", &ai::RacingAiInput::reaction)
      .field("lane", &ai::RacingAiInput::lane)
      .field("gripLimit", &ai::RacingAiInput::gripLimit)
      .field("brakeLimit", &ai::RacingAiInput::brakeLimit);
}

}  // namespace kb
