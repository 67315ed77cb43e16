#pragma once
// The workshop's cameras.
//
// CameraMovment: the camera rig glides towards one of its waypoints while it keeps looking at the
// active player vehicle. CameraOrbit: the player turns the waypoints round the car by dragging
// (not over the interface) and brings them nearer or farther with the wheel or a pinch, so the
// rig follows the orbit smoothly. InteriorView: a camera that sits at the car's driver's eyes.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace kb {

class Registry;

class CameraMovment : public Component {
 public:
  std::vector<GameObject*> CameraWaypoints;
  int CameraPositions = 0;  // the waypoint to move to; one outside the list means the nearest end
  int LerpSpeed = 4;        // approach rate per second

  GameObject* waypoint() const;  // the one CameraPositions names, clamped; nullptr without any
  void start() override;         // jumps to waypoint 0
  void fixedUpdate() override;
};

class CameraOrbit : public Component {
 public:
  GameObject* rig = nullptr;  // orbiting only while this is shown (the workshop is open)
  float yaw = 35;             // degrees round the car, 0 in front of it
  float pitch = 14;           // degrees above the horizon
  float distance = 7.5f;      // m from the car's centre
  float minDistance = 3.5f, maxDistance = 10.0f;
  float minPitch = 2, maxPitch = 60;
  float degreesPerPixel = 0.3f;
  float metresPerNotch = 0.6f;
  Vec3 target{0, 0.6f, 0};    // the point orbited, over the car's origin

  void Drag(float dx, float dy);  // pointer pixels
  void Zoom(float notches);       // positive: nearer
  void place();                   // the object onto its orbit pose round the car

  void lateUpdate() override;

 private:
  bool dragging_ = false;
  Vec2 last_{0, 0};
};

class InteriorView : public Component {
 public:
  void lateUpdate() override;  // at the garage car's "DriverView", looking where the car looks
};

void registerCameraMovment(Registry& r);  // the registered names of the types above

}  // namespace kb
