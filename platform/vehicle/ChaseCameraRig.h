#pragma once
// The chase camera's maths: follows a vehicle pose smoothly from behind and above. Pure: no world access.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kb::vehicle {

struct ChaseCameraSettings {
  float height = 2.0f;          // m above the car's origin
  float distance = 6.0f;        // m behind it
  float fov = 60.0f;            // degrees, standing still
  float speedFov = 12.0f;       // degrees added at 200 km/h
  float heightOffset = 0.0f;    // m, added to the height
  float targetHeight = 1.0f;    // m above the car's origin where the camera looks
  glm::vec3 offset{0.0f};       // m, in the car's frame (+x right, +y up, -z forward), added to the spot
  float followRate = 6.0f;      // 1/s: how quickly the camera closes on its spot
  float yawRate = 4.0f;         // 1/s: how quickly it swings behind the car's heading
  bool chaseView = true;        // false: a fixed view from the offset only (hood or bumper)
};

struct CameraPose {
  glm::vec3 position{0.0f};
  glm::vec3 target{0.0f, 0.0f, -1.0f};
  float fov = 60.0f;  // degrees
};

class ChaseCameraRig {
 public:
  ChaseCameraSettings settings;

  // dt in s; the vehicle's origin, rotation and velocity (m/s) in the world.
  CameraPose update(float dt, glm::vec3 position, glm::quat rotation, glm::vec3 velocity);
  void snap() { primed_ = false; }  // the next update jumps straight to its spot (after a teleport)
  const CameraPose& pose() const { return pose_; }

 private:
  bool primed_ = false;
  glm::vec3 heading_{0.0f, 0.0f, -1.0f};
  CameraPose pose_;
};

}  // namespace kb::vehicle
