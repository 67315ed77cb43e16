/*
 * Converts Euler angles in degrees to a quaternion and back.
 */
#include "platform/runtime/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace kb {

Quat quatFromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  // rotate about Z, then X, then Y
  Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 eulerFromQuat(const Quat& q) {
  // inverse of quatFromEuler (Y * X * Z)
  const glm::mat3 m = glm::mat3_cast(q);
  // For Y * X * Z this element is minus the sine of the pitch.
  float sx = -m[2][1];
  sx = glm::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near 90 degrees of pitch, yaw and roll turn about one axis, so yaw takes both: (90, 30, 10)
    // returns as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  Vec3 d = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i)
    if (d[i] < 0) d[i] += 360.0f;
  return d;
}

}  // namespace kb
