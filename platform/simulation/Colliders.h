#pragma once
// Colliders of scene objects, as bodies of the scene's physics world: static geometry or trigger
// volumes. A static or trigger collider follows its object when the object moves (checked once a
// frame, after the late updates of the components before it).
#include <vector>

#include "platform/physics/World.h"
#include "platform/runtime/Collider.h"
#include "platform/simulation/PhysicsSystem.h"

namespace kb {

class Rigidbody;

// The shared part: one body made at awake, switched with the component, removed at onDestroy.
// On an object with a Rigidbody the collider makes no body of its own: it is part of that body.
class BodyCollider : public Collider {
 public:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void lateUpdate() override;  // the body follows its object
  physics::BodyId body() const { return body_; }
  physics::World* world() const { return world_; }
  uint32_t layer = 0;          // collision group (0: from the kind, Static or Trigger)
  float friction = 0.8f;
  virtual physics::Shape shape() const = 0;       // in the object's frame, scaled
  virtual Vec3 bodyCenter() const { return Vec3(0.0f); }  // local offset of the body origin, m

 protected:
  friend class Rigidbody;
  void releaseBody();          // a Rigidbody that came later takes the collider into its body

 private:
  physics::World* world_ = nullptr;  // the world of the collider's scene
  physics::BodyId body_ = physics::kNoBody;
  Vec3 lastPosition_{0.0f};
  Quat lastRotation_{1, 0, 0, 0};
};

class BoxCollider : public BodyCollider {
 public:
  Vec3 center{0.0f};       // local offset, m
  Vec3 size{1.0f};         // full extents, m (scaled by the object's scale)
  Vec3 boundsCenter() const override;

 protected:
  physics::Shape shape() const override;
  Vec3 bodyCenter() const override { return center; }
};

// The ground: an endless plane through the object's position, facing its up.
class PlaneCollider : public BodyCollider {
 protected:
  physics::Shape shape() const override;
};

// Many boxes as one static body (a city block, a parking level): one broadphase entry instead of
// hundreds, so stepping a city stays cheap.
struct ColliderBox {
  Vec3 center{0.0f};       // m, in the object's frame
  Vec3 size{1.0f};         // m, full extents
  Vec3 eulerAngles{0.0f};  // degrees, in the object's frame
};

class ColliderList : public BodyCollider {
 public:
  std::vector<ColliderBox> boxes;  // set before the object wakes
  void addBox(Vec3 center, Vec3 size, Vec3 eulerDegrees = Vec3(0.0f)) { boxes.push_back({center, size, eulerDegrees}); }

 protected:
  physics::Shape shape() const override;
};

// Any shapes as one static body (or trigger), placed in the object's frame: the city's boxes,
// ramps and ground. A single part at the object's origin is used as it is (planes must be).
class ShapeCollider : public BodyCollider {
 public:
  std::vector<physics::ShapeChild> parts;  // set before the object wakes

 protected:
  physics::Shape shape() const override;
};

// A dynamic body made of the object's box colliders: falls, is pushed, and moves its object
// (drawn between the last two physics steps). Kinematic, it follows its object instead and
// pushes what it meets.
class Rigidbody : public Component, public DrawnBody {
 public:
  float mass = 1.0f;             // kg
  float drag = 0.0f;             // linear damping, 0..1 per second
  float angularDrag = 0.05f;     // 0..1 per second
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool on);
  Vec3 velocity() const;         // m/s
  void setVelocity(Vec3 v);
  void AddImpulse(Vec3 impulse); // N·s at the centre
  physics::BodyId body() const { return body_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;   // a kinematic body sweeps to its object
  void lateUpdate() override;    // the object follows a dynamic body
  void onDestroy() override;
  void showDrawnPose(float fraction) override;
  void showStepPose() override;

 private:
  physics::World* world_ = nullptr;
  physics::BodyId body_ = physics::kNoBody;
  Collider* reporter_ = nullptr;  // the collider its events name
  bool kinematic_ = false;
  bool showingDrawn_ = false;     // the object stands at its drawn pose, its own kept below
  Vec3 stepLocalPosition_{0.0f};
  Quat stepLocalRotation_{1, 0, 0, 0};
};

}  // namespace kb
