#pragma once
// The physics world of the active scene as an engine system: stepped once per fixed step after
// the fixed updates, its trigger and collision events handed to the components of the objects
// involved. A new world comes with every scene.
#include <memory>

#include "platform/physics/World.h"
#include "platform/runtime/Engine.h"

namespace kb {

class PhysicsSystem : public EngineSystem {
 public:
  static PhysicsSystem& instance();
  physics::World& world();                 // of the active scene (made on first use)
  bool hasWorld() const { return world_ != nullptr; }
  double lastStepMs() const { return lastStepMs_; }  // wall time of the last step, for the debug overlay

  void fixedStep(Engine& e, float dt) override;
  void sceneLoaded(Engine& e, Scene& s) override;
  void sceneUnloading(Engine& e, Scene& s) override;

 private:
  std::unique_ptr<physics::World> world_;
  std::unique_ptr<physics::World> retiring_;  // the old scene's world, alive while its components go
  double lastStepMs_ = 0.0;
};

}  // namespace kb
