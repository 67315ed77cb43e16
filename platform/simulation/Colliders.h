#pragma once
// Colliders of scene objects, as bodies of the scene's physics world. A collider on an object
// with a Rigidbody is part of that body; otherwise it is a static body (or a trigger volume).
// The collider follows its object's transform when the object is static or kinematic.
#include "platform/physics/World.h"
#include "platform/runtime/Collider.h"

namespace kb {

class BoxCollider : public Collider {
 public:
  Vec3 center{0.0f};       // local offset, m
  Vec3 size{1.0f};         // full extents, m (scaled by the object's scale)
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void lateUpdate() override;  // a static or trigger collider follows its object
  physics::BodyId body() const { return body_; }
  Vec3 boundsCenter() const override;

 private:
  physics::World* world_ = nullptr;  // the world the body lives in (the scene's)
  physics::BodyId body_ = physics::kNoBody;
  Vec3 lastPosition_{0.0f};
  Quat lastRotation_{1, 0, 0, 0};
};

}  // namespace kb
