#pragma once
// The city scene as the player gets it (its colliders, its spawn point, the car templates of the
// roster), headless, with any car of the roster in the driver's seat. Measurements drive the car's
// vehicle model directly and step the scene's physics world at the game's 0.02 s.
#include <cmath>
#include <functional>
#include <string>

#include "content/Cars.h"
#include "platform/ai/Traffic.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/simulation/VehicleController.h"
#include "scenes/Scenes.h"
#include "models/city/CityBuilder.h"

namespace kb::citydrive {

inline constexpr float kStep = 0.02f;

// The plan of the city, read from a city built on its own (the city is the same every run).
inline const city::CityLayout& plan() {
  static const city::CityLayout layout = [] {
    Engine e;
    city::CityLayout l;
    e.registerScene(2, "City", [&l](Scene& s) { l = city::buildCity(s); });
    e.loadSceneNow(2);
    for (auto& c : l.colliders) c.owner = nullptr;  // the scene is gone with this engine
    l.root = l.spawnPoint = nullptr;
    l.points.clear();
    return l;
  }();
  return layout;
}

class CityRig {
 public:
  CityRig() {
    registerSimulation(engine_.registry());
    engine_.addSystem(&PhysicsSystem::of(engine_));
    engine_.registerScene(2, "City", buildCityScene);
    engine_.loadSceneNow(2);
    // the handling is measured on the city's own roads and colliders, on streets without other
    // cars: no traffic and no patrol car in the measured car's lane
    if (auto* traffic = scene().findObjectOfType<ai::TrafficManager>(true)) {
      traffic->carCount = 0;
      traffic->policeForce().patrol = false;
    }
  }

  Scene& scene() { return *engine_.activeScene(); }
  physics::World& world() { return PhysicsSystem::of(engine_).world(scene()); }
  GameObject* point(const std::string& name) { return scene().find(name); }

  // The roster's car `car` at the spawn point (or at `at`, heading `yawDegrees` about +Y from +Z),
  // in place of whatever car was there; it has one second to settle on its springs.
  vehicle::VehicleModel& drive(const content::CarInfo& car, const Vec3* at = nullptr, float yawDegrees = 0.0f) {
    for (GameObject* old : scene().findAllWithTag("Player")) scene().destroy(*old);
    engine_.frame();  // the destroyed car leaves the world
    GameObject* spawn = point("SpawnPoint");
    GameObject* o = engine_.resources().instantiate(scene(), car.templateName, spawn);
    o->setParent(nullptr, true);
    if (at) {
      o->transform.setPosition(*at);
      o->transform.setEulerAngles({0, yawDegrees, 0});
    }
    controller_ = o->GetComponent<VehicleController>();
    engine_.frame();  // the body goes where the object was placed
    controller_->model()->figures() = car.figures;  // as given (the template's own, unless a caller changed them)
    run(1.0f);
    return *controller_->model();
  }

  VehicleController& controller() { return *controller_; }
  vehicle::VehicleModel& car() { return *controller_->model(); }

  // Steps `seconds` of game time; `each` runs before every step.
  void run(float seconds, const std::function<void(float t)>& each = {}) {
    const int steps = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < steps; ++i) {
      if (each) each(static_cast<float>(i) * kStep);
      world().step();
    }
  }

  // The car's heading on the ground, radians about +Y (0 along +Z of the city).
  float heading() {
    const Vec3 f = car().rotation() * vehicle::kForward;
    return std::atan2(f.x, f.z);
  }

 private:
  Engine engine_;
  VehicleController* controller_ = nullptr;
};

}  // namespace kb::citydrive
