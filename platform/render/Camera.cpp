#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace kb::render {

glm::mat4 Camera::projection(float aspect) const {
  const float n = std::max(nearClip, 1e-4f);
  const float f = std::max(farClip, n * 1.001f);
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 1e-4f), n, f);
}

glm::mat4 viewFromPose(const glm::mat4& pose) {
  // The object frame has +X right, +Y up, +Z forward; the view frame looks down -Z, so the
  // forward axis is negated after moving into the camera's frame.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 lookAtPose(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
  const glm::vec3 f = glm::normalize(target - eye);
  glm::vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(r, 0);
  m[1] = glm::vec4(u, 0);
  m[2] = glm::vec4(f, 0);
  m[3] = glm::vec4(eye, 1);
  return m;
}

}  // namespace kb::render
