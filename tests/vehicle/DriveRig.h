#pragma once
// A flat road and one car, stepped at the game's fixed 0.02 s: the handling harness of the tests.

#include <functional>
#include <memory>

#include "platform/physics/World.h"
#include "platform/vehicle/Presets.h"
#include "platform/vehicle/VehicleModel.h"

namespace kb::vehicle::testing {

inline constexpr float kStep = 0.02f;

struct DriveRig {
  physics::World world;
  physics::BodyId road = physics::kNoBody;
  std::unique_ptr<VehicleModel> car;

  explicit DriveRig(const VehicleFigures& figures = midCar(), glm::vec3 at = {0.0f, 0.8f, 0.0f}) {
    physics::BodyDesc ground;
    ground.shape = physics::Shape::plane({0, 1, 0}, 0.0f);
    ground.tag = "Road";
    ground.friction = 0.8f;
    road = world.add(ground);
    car = std::make_unique<VehicleModel>(world, figures, at);
    run(1.0f);  // settle on the springs
  }

  // Steps `seconds` of game time; `each` runs before every step (scripted inputs, measurements).
  void run(float seconds, const std::function<void(float t)>& each = {}) {
    const int steps = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < steps; ++i) {
      if (each) each(static_cast<float>(i) * kStep);
      world.step();
    }
  }

  // Puts the car rolling straight ahead (-z) at `kmh`.
  void launch(float kmh) {
    car->setVelocity(car->rotation() * kForward * (kmh / 3.6f));
  }

  // Drives with `throttle` until `kmh` or `limit` seconds; returns the time taken (limit when never).
  float accelerateTo(float kmh, float limit = 60.0f) {
    car->inputs() = {};
    car->inputs().throttle = 1.0f;
    float t = 0.0f;
    while (t < limit && car->speed() < kmh) {
      world.step();
      t += kStep;
    }
    car->inputs().throttle = 0.0f;
    return t;
  }
};

}  // namespace kb::vehicle::testing
