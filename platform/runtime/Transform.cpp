/*
 * World placement is worked out on demand from the local position, rotation and scale of an object
 * and its parents. Nothing is cached, so a world read walks the whole parent chain and sees
 * changes at once. World setters run the other way: they convert into the parent's space and store
 * only a local field, which is why children follow a moved parent.
 */
#include "platform/runtime/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/runtime/GameObject.h"

namespace kb {

// A point is scaled first, then rotated, then moved, because the matrix on the right acts first.
Mat4 Transform::localMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

Mat4 Transform::localToWorld() const {
  Mat4 m = localMatrix();
  for (GameObject* p = owner_.parent(); p; p = p->parent()) m = p->transform.localMatrix() * m;
  return m;
}

// The object's own rotation and scale cannot move its origin, so the parent's matrix is enough.
// With a parent at (10, 0, 0) scaled by 2, a local (1, 0, 0) gives (12, 0, 0).
Vec3 Transform::position() const {
  GameObject* p = owner_.parent();
  if (!p) return localPosition;
  return Vec3(p->transform.localToWorld() * Vec4(localPosition, 1.0f));
}

void Transform::setPosition(const Vec3& world) {
  GameObject* p = owner_.parent();
  if (!p) {
    localPosition = world;
    return;
  }
  localPosition = Vec3(glm::inverse(p->transform.localToWorld()) * Vec4(world, 1.0f));
}

Quat Transform::rotation() const {
  Quat q = localRotation;
  for (GameObject* p = owner_.parent(); p; p = p->parent()) q = p->transform.localRotation * q;
  return q;
}

void Transform::setRotation(const Quat& world) {
  GameObject* p = owner_.parent();
  localRotation = p ? glm::inverse(p->transform.rotation()) * world : world;
}

// Multiplies scales axis by axis and ignores rotations, so it is inexact under a rotated parent
// with uneven scale.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (GameObject* p = owner_.parent(); p; p = p->parent()) s *= p->transform.localScale;
  return s;
}

Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1.0f));
}

// Multiplying on the right turns about the object's own axes.
void Transform::rotate(const Vec3& eulerDegrees) { localRotation = localRotation * quatFromEuler(eulerDegrees); }

void Transform::lookAt(const Vec3& worldTarget, const Vec3& up) {
  Vec3 dir = worldTarget - position();
  // A target at the object's own position gives no direction, and normalizing it would divide by
  // zero.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  // a rotation whose +Z looks along dir
  Vec3 upv = std::abs(glm::dot(dir, glm::normalize(up))) > 0.999f ? Vec3(0, 0, 1) : glm::normalize(up);
  Vec3 right = glm::normalize(glm::cross(upv, dir));
  Vec3 newUp = glm::cross(dir, right);
  glm::mat3 m(right, newUp, dir);
  setRotation(glm::quat_cast(m));
}

}  // namespace kb
