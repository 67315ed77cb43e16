#pragma once
// The city scene as the player gets it, headless, with its traffic: the whole game on its own
// stores, the player's car parked where a test puts it, the game's chase camera behind it, and
// the engine's own frames (so every driver runs).
#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/StoredKeys.h"
#include "platform/graphics/Components.h"
#include "platform/physics/World.h"
#include "platform/simulation/ChaseCamera.h"
#include "platform/store/Prefs.h"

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
  // The game started as the player starts it (its stores in a fresh folder, so the settings panel
  // gives the chase camera its first-start height and distance), the city loaded with `cars`
  // traffic cars (the slider's 20 and past it), the player's car spawned by the loader and then
  // parked at `at`, heading `yawDegrees` about +Y from +Z.
  // `streets` (optional) changes the road plan the traffic drives on (one lane each way, say).
  TrafficCity(int cars, const Vec3& at, float yawDegrees, uint32_t seed = 1, const std::function<void(ai::StreetPlan&)>& streets = {}) {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("kb-traffic-" + std::to_string(rd()) + std::to_string(rd()));
    GameOptions o;
    o.dataDir = dir_;
    std::string error;
    game_ = Game::start(o, &error);
    if (!game_) throw std::runtime_error("the game did not start: " + error);
    SecurePrefs::SetInt(keys::TrafficCars, std::min(cars, keys::kTrafficCarsMax));
    engine().loadSceneNow(2);
    traffic_ = scene().find("TrafficHolder")->GetComponent<ai::TrafficManager>();
    traffic_->carCount = cars;
    traffic_->seed = seed;
    if (streets) {
      ai::StreetPlan plan = traffic_->graph->plan();
      streets(plan);
      traffic_->graph = std::make_shared<const ai::RoadGraph>(plan);
    }
    run(2.5f);  // the loader spawns the car and restores its set-up
    player_ = activePlayerVehicle(engine());
    if (!player_) throw std::runtime_error("no player's car");
    park(at, yawDegrees);
  }
  ~TrafficCity() {
    game_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TrafficCity(const TrafficCity&) = delete;
  TrafficCity& operator=(const TrafficCity&) = delete;

  Engine& engine() { return game_->engine(); }
  Scene& scene() { return *engine().activeScene(); }
  physics::World& world() { return PhysicsSystem::of(engine()).world(scene()); }
  ai::TrafficManager& traffic() { return *traffic_; }
  VehicleController& player() { return *player_; }
  GameObject& camera() { return scene().findObjectOfType<ChaseCamera>()->gameObject(); }
  std::vector<VehicleController*> trafficCars() {
    std::vector<VehicleController*> out;
    for (const auto& d : traffic_->drivers()) out.push_back(&d->car());
    return out;
  }

  // The player's car standing still at `at`, the camera snapped behind it.
  void park(const Vec3& at, float yawDegrees) {
    player_->placeAt(at, glm::angleAxis(glm::radians(yawDegrees), Vec3(0, 1, 0)));
    if (auto* chase = scene().findObjectOfType<ChaseCamera>()) chase->Snap();
    engine().frame();
  }

  // `seconds` of game time in the engine's frames; `each` after every frame.
  void run(float seconds, const std::function<void()>& each = {}) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine().frame();
      if (each) each();
    }
  }

  // What the player sees of a car: some point of its body inside the lens (the camera's field of
  // view on the 16:9 screen) with no building between.
  bool seen(const VehicleController& car) {
    const Transform& cam = camera().transform;
    const Vec3 eye = cam.position(), fwd = cam.rotation() * Vec3(0, 0, 1), up = cam.rotation() * Vec3(0, 1, 0);
    const Vec3 right = glm::cross(fwd, up);
    const float tanV = std::tan(glm::radians(lensFov() * 0.5f)), tanH = tanV * 16.0f / 9.0f;
    const Vec3 d = car.initialFigures.dimensions * 0.5f;
    const Transform& t = car.gameObject().transform;
    for (const Vec3& local : {Vec3(0, d.y, 0), Vec3(-d.x, d.y * 1.6f, -d.z), Vec3(d.x, d.y * 1.6f, -d.z), Vec3(-d.x, d.y * 1.6f, d.z),
                              Vec3(d.x, d.y * 1.6f, d.z)}) {
      const Vec3 p = t.transformPoint(local), to = p - eye;
      const float z = glm::dot(to, fwd);
      if (z < 0.3f || std::abs(glm::dot(to, right)) > z * tanH || std::abs(glm::dot(to, up)) > z * tanV) continue;
      if (!world().rayCast(eye, p, physics::Layer::Static).hit) return true;
    }
    return false;
  }
  float lensFov() { return camera().GetComponent<Camera>()->fieldOfView(); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<Game> game_;
  ai::TrafficManager* traffic_ = nullptr;
  VehicleController* player_ = nullptr;
};

// Kerb-side lane of avenue x = 30, northbound, stopped short of the junction with avenue z = -60.
inline const Vec3 kAtJunction{34.1f, 0.1f, -70.0f};

// Counts the traffic's placements, those within 60 m of the player and those the player sees.
struct PlacementCheck {
  int placed = 0, inSight = 0, near = 0;
  explicit PlacementCheck(TrafficCity& city) {
    city.traffic().onPlace = [this, &city](const ai::TrafficManager::Placement& p) {
      ++placed;
      if (glm::length(p.position - p.player) < 60.0f) ++near;
      if (p.car && city.seen(*p.car->GetComponent<VehicleController>())) ++inSight;
    };
  }
};

}  // namespace kb::aitest
