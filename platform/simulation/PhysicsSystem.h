#pragma once
// The physics worlds of the scenes as an engine system: one world per scene, stepped once per
// fixed step after the fixed updates, its trigger and collision events handed to the components
// of the objects involved.
//
// A scene's world outlives its components: when the scene unloads, its world retires and is freed
// only once the next scene has loaded, after every old collider took its body out.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/World.h"
#include "platform/runtime/Engine.h"

namespace kb {

class Collider;

// A component whose object shows a physics body. The physics runs on the fixed step while
// frames come at any rate, so the object is drawn between the last two steps: the renderer puts
// every such object at its drawn pose while it gathers the frame (DrawnPoseScope) and back at the
// pose of the last step afterwards, so the game's logic only ever sees the step's pose.
class DrawnBody {
 public:
  virtual ~DrawnBody() = default;
  virtual void showDrawnPose(float fraction) = 0;  // fraction: Time::fixedFraction
  virtual void showStepPose() = 0;                 // undoes showDrawnPose
};

class PhysicsSystem : public EngineSystem {
 public:
  // The engine's physics, made on first use. Colliders reach it through their object's engine; the
  // game (or a test) adds it to the engine's systems so that it steps.
  static PhysicsSystem& of(Engine& engine) { return engine.service<PhysicsSystem>(); }

  physics::World& world(const Scene& scene);        // made on first use
  physics::World* findWorld(const Scene& scene);    // nullptr when the scene has none yet
  double lastStepMs() const { return lastStepMs_; } // wall time of the last step, for the debug overlay

  // Colliders with a body announce themselves; events reach only the colliders listed here, so an
  // event of a body whose collider is gone is dropped instead of reaching freed memory.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  Collider* liveCollider(void* user, uint64_t objectId) const;  // nullptr unless listed, same object, enabled

  // Bodies drawn between steps announce themselves the same way.
  void addDrawnBody(DrawnBody& b);
  void removeDrawnBody(DrawnBody& b);
  void showDrawnPoses(const Engine& e);  // every announced object at its drawn pose
  void showStepPoses();                  // and back

  void fixedStep(Engine& e, float dt) override;
  void sceneLoaded(Engine& e, Scene& s) override;
  void sceneUnloading(Engine& e, Scene& s) override;

 private:
  std::unordered_map<const Scene*, std::unique_ptr<physics::World>> worlds_;
  std::vector<std::unique_ptr<physics::World>> retiring_;  // old scenes' worlds, alive while their components go
  std::unordered_map<const Collider*, uint64_t> live_;     // collider -> its object's id
  std::vector<DrawnBody*> drawn_;
  bool showingDrawn_ = false;
  double lastStepMs_ = 0.0;
};

// Shows the drawn poses for as long as it lives: round the gathering of a frame to draw.
class DrawnPoseScope {
 public:
  explicit DrawnPoseScope(Engine& e);
  ~DrawnPoseScope();
  DrawnPoseScope(const DrawnPoseScope&) = delete;
  DrawnPoseScope& operator=(const DrawnPoseScope&) = delete;

 private:
  PhysicsSystem* physics_;
};

}  // namespace kb
