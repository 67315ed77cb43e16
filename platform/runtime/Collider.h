#pragma once
// The base of every collider. Trigger colliders report enter, stay and exit of other colliders to
// the components of their object; solid colliders report collisions. The physics module supplies
// the shapes; the automation runner can also make a collider with a tag enter a trigger.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace kb {

class Collider : public Component {
 public:
  bool isTrigger = false;
  virtual Vec3 boundsCenter() const;  // world centre of the collider (the object's position by default)
};

struct Collision {
  Collider* collider = nullptr;       // the other collider
  GameObject* gameObject = nullptr;   // the other collider's object
  Vec3 relativeVelocity{0.0f};        // m/s
  Vec3 point{0.0f};                   // a contact point, world space
  Vec3 normal{0.0f, 1.0f, 0.0f};      // contact normal, world space
  float impulse = 0.0f;               // N·s
};

}  // namespace kb
