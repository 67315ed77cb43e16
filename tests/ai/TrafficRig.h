#pragma once
// The city scene as the player gets it, headless, with its traffic: the player's car parked where
// a test puts it, the chase camera behind it, and the engine's own frames (so every driver runs).
#include <cmath>
#include <functional>
#include <vector>

#include "platform/ai/Traffic.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/simulation/VehicleController.h"
#include "scenes/Scenes.h"
#include "models/city/CityBuilder.h"

namespace kb::aitest {

// The city's road surfaces as built (the "Road" colliders), read from a city built on its own.
struct RoadBox {
  Vec3 centre, half;
};
inline const std::vector<RoadBox>& roads() {
  static const std::vector<RoadBox> boxes = [] {
    Engine e;
    std::vector<RoadBox> out;
    e.registerScene(2, "City", [&out](Scene& s) {
      const city::CityLayout l = city::buildCity(s);
      for (const city::ColliderDesc* d : l.withTag("Road"))
        if (d->shape.type == physics::ShapeType::Box) out.push_back({d->position, d->shape.halfExtents});
    });
    e.loadSceneNow(2);
    return out;
  }();
  return boxes;
}

inline bool onRoad(const Vec3& p) {
  for (const RoadBox& b : roads())
    if (std::abs(p.x - b.centre.x) <= b.half.x && std::abs(p.z - b.centre.z) <= b.half.z) return true;
  return false;
}

// The car's footprint corners on the ground, `inset` metres in from its body.
inline std::vector<Vec3> footprint(const VehicleController& vc, float inset) {
  const Transform& t = vc.gameObject().transform;
  const Vec3 d = vc.initialFigures.dimensions;
  const float hx = d.x * 0.5f - inset, hz = d.z * 0.5f - inset;
  std::vector<Vec3> c;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) c.push_back(t.transformPoint({sx * hx, 0, sz * hz}));
  return c;
}

// Two footprints overlap (separating axis test on the ground).
inline bool overlap(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  auto axes = [](const std::vector<Vec3>& r) {
    return std::vector<Vec3>{r[1] - r[0], r[2] - r[0]};
  };
  for (const auto& set : {axes(a), axes(b)})
    for (Vec3 ax : set) {
      ax = glm::normalize(Vec3(ax.x, 0, ax.z));
      float lo1 = 1e9f, hi1 = -1e9f, lo2 = 1e9f, hi2 = -1e9f;
      for (const Vec3& p : a) lo1 = std::min(lo1, glm::dot(p, ax)), hi1 = std::max(hi1, glm::dot(p, ax));
      for (const Vec3& p : b) lo2 = std::min(lo2, glm::dot(p, ax)), hi2 = std::max(hi2, glm::dot(p, ax));
      if (hi1 < lo2 || hi2 < lo1) return false;
    }
  return true;
}

class TrafficCity {
 public:
  // `cars` traffic cars (the scene reads the stored count; no store is bound here), the player at `at`
  // heading `yawDegrees` about +Y from +Z.
  TrafficCity(int cars, const Vec3& at, float yawDegrees, uint32_t seed = 1) {
    registerSimulation(engine_.registry());
    engine_.addSystem(&PhysicsSystem::of(engine_));
    engine_.registerScene(2, "City", buildCityScene);
    engine_.loadSceneNow(2);
    traffic_ = scene().find("TrafficHolder")->GetComponent<ai::TrafficManager>();
    traffic_->carCount = cars;
    traffic_->seed = seed;
    player_ = scene().findAllWithTag("Player").front()->GetComponent<VehicleController>();
    player_->gameObject().transform.setPosition(at);
    player_->gameObject().transform.setEulerAngles({0, yawDegrees, 0});
    engine_.frame();
  }

  Engine& engine() { return engine_; }
  Scene& scene() { return *engine_.activeScene(); }
  ai::TrafficManager& traffic() { return *traffic_; }
  VehicleController& player() { return *player_; }
  std::vector<VehicleController*> trafficCars() {
    std::vector<VehicleController*> out;
    for (const auto& d : traffic_->drivers()) out.push_back(&d->car());
    return out;
  }

  // `seconds` of game time in the engine's frames; `each` after every frame.
  void run(float seconds, const std::function<void()>& each = {}) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine_.frame();
      if (each) each();
    }
  }

 private:
  Engine engine_;
  ai::TrafficManager* traffic_ = nullptr;
  VehicleController* player_ = nullptr;
};

}  // namespace kb::aitest
