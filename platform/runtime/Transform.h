#pragma once
// Position, rotation and scale of an object relative to its parent, with world-space access.
#include "platform/runtime/Math.h"

namespace kb {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 localPosition{0.0f};
  Quat localRotation{1, 0, 0, 0};
  Vec3 localScale{1.0f};

  Mat4 localMatrix() const;
  Mat4 localToWorld() const;   // includes every parent
  Vec3 position() const;       // world position
  void setPosition(const Vec3& world);
  Quat rotation() const;       // world rotation
  void setRotation(const Quat& world);
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }  // degrees
  void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation); }
  void setLocalEulerAngles(const Vec3& degrees) { localRotation = quatFromEuler(degrees); }
  Vec3 lossyScale() const;
  Vec3 forward() const;  // +Z of the object in world space
  Vec3 right() const;    // +X
  Vec3 up() const;       // +Y
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  void translate(const Vec3& delta) { setPosition(position() + delta); }
  void rotate(const Vec3& eulerDegrees);  // local-space rotation by euler angles
  void lookAt(const Vec3& worldTarget, const Vec3& up = {0, 1, 0});

 private:
  GameObject& owner_;
};

}  // namespace kb
