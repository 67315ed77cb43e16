/*
 * Joins the racing drivers to the scene. Opponents register with their race as they start, and
 * each makes its driver in the first physics step that finds the car's model. From then on every
 * step hands that driver the race's shared obstacle list. Race and opponent can be destroyed in
 * either order, so each unhooks itself from the other.
 */
#include "platform/ai/RacingAi.h"

#include <algorithm>

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"

namespace kb::ai {

// [SECTION] RaceStatistics
void RaceStatistics::StartRace() {
  ++requests_;
  if (started_) return;
  started_ = true;
  time_ = 0.0f;
  // An opponent with no driver yet is passed over here; its own fixedUpdate starts the driver once
  // it exists.
  for (RacingAiInput* r : racers_)
    if (r->driver() && r->isActiveAndEnabled()) r->driver()->start();
}

RacingCourse RaceStatistics::courseOf(const std::vector<Vec3>& points, float width, bool isDrag) {
  RacingCourse c;
  c.waypoints = points;
  c.halfWidth = isDrag ? 0.0f : width;
  return c;
}

void RaceStatistics::prepareLine(const std::vector<Vec3>& points, float width, bool isDrag) {
  prepareRacingLine(courseOf(points, width, isDrag), passesFor(isDrag));
}

std::shared_ptr<const RacingLine> RaceStatistics::line() {
  if (!line_) line_ = racingLineFor(courseOf(waypoints, halfWidth, drag), passesFor(drag));
  return line_;
}

void RaceStatistics::start() { prepareLine(waypoints, halfWidth, drag); }

const std::vector<Obstacle>& RaceStatistics::obstacles() {
  const double now = engine().time().fixedTime;
  // The first driver to ask in a physics step gathers the list and the rest reuse it; the initial
  // stamp of -1 makes a first call at time 0 gather too.
  if (now == stamp_) return obstacles_;
  stamp_ = now;
  obstacles_.clear();
  Scene& scene = gameObject().scene();
  // the scene's cars (kept by type), not every object of the scene, grouped by tag
  const std::vector<VehicleController*> cars = scene.findObjectsOfType<VehicleController>();
  for (const std::string& tag : carTags)
    for (VehicleController* vc : cars) {
      GameObject* o = &vc->gameObject();
      if (o->tag != tag || !vc->model()) continue;
      Obstacle ob;
      ob.position = o->transform.position();
      ob.velocity = vc->model()->velocity();
      const Vec3 d = vc->figures().dimensions;
      ob.halfWidth = d.x * 0.5f;
      ob.halfLength = d.z * 0.5f;
      // A driver knows its own car by this pointer and skips it, so it must stay the
      // VehicleController, not the GameObject.
      ob.who = vc;
      obstacles_.push_back(ob);
    }
  return obstacles_;
}

void RaceStatistics::fixedUpdate() {
  if (started_) time_ += engine().time().fixedDeltaTime;
}

void RaceStatistics::onDestroy() {
  for (RacingAiInput* r : racers_) r->race = nullptr;
  racers_.clear();
}

// [SECTION] RacingAiInput
void RacingAiInput::start() {
  if (!race) race = gameObject().GetComponentInParent<RaceStatistics>();
  if (!race) return;
  raceToken_ = race->lifeToken();
  race->racers_.push_back(this);
}

void RacingAiInput::fixedUpdate() {
  // The token is tested before the race is touched, since the raw pointer alone cannot tell that
  // the race is gone.
  if (!race || raceToken_.expired()) return;
  auto* vc = gameObject().GetComponent<VehicleController>();
  if (!vc || !vc->model()) return;
  if (!driver_) {
    RacingStyle style;
    style.skill = skill;
    style.pace = pace;
    style.reaction = reaction;
    style.drag = race->drag;
    style.grip = gripLimit;
    style.brake = brakeLimit;
    driver_ = std::make_unique<RacingDriver>(race->line(), *vc, style, lane);
  }
  if (race->raceStarted() && !driver_->started()) driver_->start();
  driver_->step(engine().time().fixedDeltaTime, race->obstacles());
}

void RacingAiInput::onDestroy() {
  if (race && !raceToken_.expired()) {
    auto& list = race->racers_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

}  // namespace kb::ai
