#pragma once
// A headless engine with the physics system, one scene with a ground plane, and cars made the
// way a car template makes them (figures wired before the controller wakes).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/simulation/Colliders.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/simulation/VehicleController.h"
#include "platform/vehicle/Presets.h"

namespace kb::test {

class SimFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    registerSimulation(engine.registry());
    engine.addSystem(&PhysicsSystem::of(engine));
    engine.registerScene(0, "drive", [this](Scene& s) {
      GameObject& ground = s.create("Ground");
      ground.tag = "Road";
      ground.AddComponent<PlaneCollider>();
      if (build) build(s);
    });
    engine.loadSceneNow(0);
  }
  input::Input& devices() { return input::of(engine); }

  Scene& scene() { return *engine.activeScene(); }

  VehicleController& spawnCar(Vec3 position = {0, 1.0f, 0}, float yawDegrees = 0.0f, std::string tag = "Player",
                              bool player = true) {
    SceneBuild wiring(scene());  // the template wires the controller before it wakes
    GameObject& o = scene().create("Car(Clone)");
    o.tag = std::move(tag);
    o.transform.localPosition = position;
    o.transform.setEulerAngles({0, yawDegrees, 0});
    auto* vc = o.AddComponent<VehicleController>();
    vc->initialFigures = vehicle::midCar();
    vc->registerAsPlayer = player;
    return *vc;
  }

  void run(double seconds) {
    const int frames = static_cast<int>(std::ceil(seconds * 60.0 - 1e-9));
    for (int i = 0; i < frames; ++i) engine.frame();
  }

  Engine engine;
  std::function<void(Scene&)> build;  // more of the scene, set before SetUp's load or used on reload
};

}  // namespace kb::test
