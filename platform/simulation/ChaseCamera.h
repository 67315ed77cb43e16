#pragma once
// The driving camera: follows the active player vehicle (or a given car) from behind and above,
// moving its own object, and sets the field of view of a "Camera" component on the same object
// when there is one. It runs in the late update, on unscaled time, so it keeps framing the car
// in a paused photo mode.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/vehicle/ChaseCameraRig.h"

namespace kb {

class VehicleController;

class ChaseCamera : public Component {
 public:
  float height = 2.0f;          // m above the car's origin
  float distance = 6.0f;        // m behind it
  float fieldOfView = 60.0f;    // degrees: the smallest, standing still
  float speedFov = 12.0f;       // degrees added at 200 km/h
  float offsetX = 0.0f;         // m, sideways along the car object's +X
  float offsetY = 0.0f;         // m, up
  Vec3 offset{0.0f};            // m, the offset vector in the car object's frame (+Z front)
  float targetHeight = 1.0f;    // m above the car's origin where the camera looks
  float followRate = 6.0f;      // 1/s
  float yawRate = 4.0f;         // 1/s
  bool chaseView = true;        // false: a fixed view from the offset only (hood or bumper)
  VehicleController* target = nullptr;  // nullptr: the active player vehicle
  GameObject* clock = nullptr;  // the dashboard clock shown by ClockOn

  void ClockOn();
  void ClockOff();
  bool clockShown() const { return clockShown_; }
  void ChaseView() { chaseView = true; }  // photo mode in the city frames the car from outside
  void Snap() { rig_.snap(); }            // the next frame jumps straight behind the car

  void lateUpdate() override;
  const vehicle::CameraPose& pose() const { return rig_.pose(); }

 private:
  vehicle::ChaseCameraRig rig_;
  VehicleController* lastTarget_ = nullptr;
  bool clockShown_ = false;
};

}  // namespace kb
