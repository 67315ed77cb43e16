#pragma once
// The driving camera: follows the active player vehicle (or a given car) from behind and above,
// moving its own object, and sets the field of view of a "Camera" component on the same object
// when there is one. It runs in the late update, on unscaled time, so it keeps framing the car
// in a paused photo mode.
//
// Two views, cycled by the camera key (C): the chase view behind the car, and the interior view
// from the driver's seat, looking along the car a little downwards at the dashboard. The seat is
// the car's child "DriverView" when it has one (its position in the car object's frame), else
// `interiorOffset`. Entering the interior view shows the clock (ClockOn), leaving hides it.
//
// The chase view never goes inside the city: a sphere swept from the point it looks at to the
// place it wants stops in front of walls, buildings and the ground. A wider sweep sees a wall
// coming, so the camera eases in ahead of it; where the narrow one stops it comes in at once
// (it would be inside otherwise), and it eases back out as the way clears. Slender things (tree
// trunks, lamp posts) between the camera and the car are seen past, unless the camera would
// stand inside one.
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
  Vec3 interiorOffset{-0.4f, 1.1f, 0.0f};  // m, the driver's eyes in the car object's frame, without a "DriverView"
  float interiorPitch = 9.0f;   // degrees the interior view looks down
  float interiorFov = 68.0f;    // degrees
  float clearance = 0.3f;       // m, the room the chase view keeps from anything solid
  float approach = 0.6f;        // m of room beyond the clearance where the camera starts easing in
  float easeInRate = 10.0f;     // 1/s: how quickly it eases in ahead of a wall
  float easeOutRate = 2.5f;     // 1/s: how quickly it moves back out once the way is clear

  void CycleView();             // chase -> interior -> chase
  void InteriorView(bool on);
  bool interiorView() const { return interior_; }
  float pulledIn() const { return pull_; }  // share of the wanted distance the chase view keeps (1: all)

  void ClockOn();
  void ClockOff();
  bool clockShown() const { return clockShown_; }
  void ChaseView() { chaseView = true; InteriorView(false); }  // photo mode in the city frames the car from outside
  void Snap() { rig_.snap(); snapped_ = true; }  // the next frame jumps straight behind the car

  void lateUpdate() override;
  const vehicle::CameraPose& pose() const { return rig_.pose(); }

 private:
  Vec3 keepClear(const VehicleController& car, const Vec3& pivot, const Vec3& wanted, float dt);
  vehicle::ChaseCameraRig rig_;
  VehicleController* lastTarget_ = nullptr;
  bool clockShown_ = false;
  bool interior_ = false;
  float pull_ = 1.0f;
  bool snapped_ = false;         // the next sweep takes its free share at once
  float chaseNearClip_ = -1.0f;  // the lens's own near plane, kept while the interior view brings it closer
};

}  // namespace kb
