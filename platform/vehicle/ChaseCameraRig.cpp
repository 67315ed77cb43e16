#include "platform/vehicle/ChaseCameraRig.h"

#include <algorithm>
#include <cmath>

namespace kb::vehicle {

CameraPose ChaseCameraRig::update(float dt, glm::vec3 position, glm::quat rotation, glm::vec3 velocity) {
  const ChaseCameraSettings& s = settings;
  const glm::vec3 up(0, 1, 0);
  if (!s.chaseView) {
    pose_.position = position + rotation * s.offset;
    pose_.target = pose_.position + rotation * glm::vec3(0, 0, -1);
    pose_.fov = s.fov;
    primed_ = true;
    return pose_;
  }
  // Swing behind the heading on the ground plane, so a car on its side or in the air does not roll the view.
  glm::vec3 fwd = rotation * glm::vec3(0, 0, -1);
  fwd.y = 0.0f;
  if (glm::length(fwd) < 1e-3f) fwd = heading_;
  fwd = glm::normalize(fwd);
  if (!primed_) heading_ = fwd;
  const float ky = std::clamp(dt * s.yawRate, 0.0f, 1.0f);
  const glm::vec3 blended = heading_ + (fwd - heading_) * ky;
  // Turned right round (a teleport, a spin): blending through zero has no direction, so jump.
  heading_ = glm::length(blended) > 1e-3f ? glm::normalize(blended) : fwd;
  const glm::vec3 right = glm::normalize(glm::cross(heading_, up));
  const glm::vec3 spot = position - heading_ * s.distance + up * (s.height + s.heightOffset) + right * s.offset.x +
                         up * s.offset.y - heading_ * s.offset.z;
  const float speedKmh = glm::length(velocity) * 3.6f;
  const float fov = s.fov + s.speedFov * std::clamp(speedKmh / 200.0f, 0.0f, 1.0f);
  if (!primed_) {
    pose_.position = spot;
    pose_.fov = fov;
    primed_ = true;
  } else {
    const float k = 1.0f - std::exp(-s.followRate * std::max(0.0f, dt));
    pose_.position += (spot - pose_.position) * k;
    pose_.fov += (fov - pose_.fov) * k;
  }
  pose_.target = position + up * s.targetHeight;
  return pose_;
}

}  // namespace kb::vehicle
