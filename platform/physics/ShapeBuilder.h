#pragma once
// Internal to kb_physics: turns a Shape description into Bullet shapes. Not for game code.

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/Shape.h"

namespace kb::physics::detail {

// Owns every Bullet object one collider needs (child shapes, mesh arrays).
struct BuiltShape {
  btCollisionShape* root = nullptr;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
  std::vector<std::vector<btScalar>> vertexData;
  std::vector<std::vector<int>> indexData;
};

// Builds `shape`; when comOffset is not zero the result is wrapped so the body's centre of mass sits
// at comOffset in the shape's frame. Returns false (and nothing built) for an unusable description.
bool buildShape(const Shape& shape, glm::vec3 comOffset, BuiltShape& out);

inline btVector3 toBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace kb::physics::detail
