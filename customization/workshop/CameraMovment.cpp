/*
 * Poses the workshop's cameras with three independent components. The rig eases towards a waypoint
 * in the fixed step; the orbit turns pointer input into angles and a distance, and those into a
 * pose, in the late update; the interior view copies its place from the car. The orbit moves only
 * its own object, so the rig follows it when that object is the chosen waypoint. The first two aim
 * at the active player vehicle, the third uses the object tagged "Car".
 */
#include "customization/workshop/CameraMovment.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"

namespace kb {

// [SECTION] the gliding rig

GameObject* CameraMovment::waypoint() const {
  // Must come before the clamp: with no waypoints last would be -1, and std::clamp needs its low
  // bound not above its high one.
  if (CameraWaypoints.empty()) return nullptr;
  // an index the scene or an animation set past either end means the nearest waypoint
  const int last = static_cast<int>(CameraWaypoints.size()) - 1;
  // With three waypoints, 7 gives the one at 2 and -1 the one at 0. The entry itself may be null,
  // so callers test the result.
  return CameraWaypoints[static_cast<std::size_t>(std::clamp(CameraPositions, 0, last))];
}

void CameraMovment::start() {
  if (!CameraWaypoints.empty() && CameraWaypoints[0]) gameObject().transform.setPosition(CameraWaypoints[0]->transform.position());
}

void CameraMovment::fixedUpdate() {
  Transform& t = gameObject().transform;
  if (GameObject* w = waypoint()) {
    // The share of the remaining way covered in one step: 0.02 s at speed 4 gives 0.08. Capping it
    // at 1 prevents overshoot at high speeds.
    const float k = std::clamp(engine().time().fixedDeltaTime * static_cast<float>(LerpSpeed), 0.0f, 1.0f);
    t.setPosition(t.position() + (w->transform.position() - t.position()) * k);
  }
  if (VehicleController* car = activePlayerVehicle(engine())) {
    const Vec3 at = car->gameObject().transform.position() + Vec3(0, 0.6f, 0);
    // Looking at a point needs a direction, and there is none when the rig sits on it.
    if (glm::length(at - t.position()) > 1e-3f) t.lookAt(at);
  }
}

// [SECTION] the orbit round the car

void CameraOrbit::Drag(float dx, float dy) {
  yaw += dx * degreesPerPixel;
  // Keeps the angle small, so long dragging does not wear down float precision. fmod keeps the
  // sign: -370 becomes -10.
  yaw = std::fmod(yaw, 360.0f);
  pitch = std::clamp(pitch + dy * degreesPerPixel, minPitch, maxPitch);
  place();
}

void CameraOrbit::Zoom(float notches) {
  distance = std::clamp(distance - notches * metresPerNotch, minDistance, maxDistance);
  place();
}

void CameraOrbit::place() {
  Vec3 centre = target;
  if (VehicleController* car = activePlayerVehicle(engine())) centre += car->gameObject().transform.position();
  const float y = glm::radians(yaw), p = glm::radians(pitch);
  // A unit vector in world axes; the car's own rotation plays no part. Yaw 0 and pitch 30 at
  // distance 4 put the camera 2 m above the centre and about 3.46 m along +Z.
  const Vec3 dir{std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
  Transform& t = gameObject().transform;
  t.setPosition(centre + dir * distance);
  t.lookAt(centre);
}

void CameraOrbit::lateUpdate() {
  const input::Input& in = input::of(engine());
  const bool open = rig && rig->activeInHierarchy();
  if (!open) {
    // Ends a drag that was under way, so reopening the workshop does not continue it from an old
    // pointer position.
    dragging_ = false;
    return;
  }
  place();  // the car turns on its turntable and another car can take its place
  const input::Pointer& p = in.pointer();
  // a drag that starts on a button or a slider belongs to the interface
  if (p.pressed && !in.pointerOverUi()) {
    dragging_ = true;
    // Starting from the press position makes the first step zero instead of a jump from the
    // previous drag's end.
    last_ = p.position;
  }
  if (!p.down) dragging_ = false;
  if (dragging_) {
    const Vec2 d = p.position - last_;
    last_ = p.position;
    if (d.x != 0 || d.y != 0) Drag(d.x, d.y);
  }
  if (in.scroll() != 0 && !in.pointerOverUi()) Zoom(in.scroll());
}

// [SECTION] the driver's eyes

void InteriorView::lateUpdate() {
  GameObject* car = gameObject().scene().findWithTag("Car");
  if (!car) return;
  GameObject* eyes = car->findDeep("DriverView");
  Transform& t = gameObject().transform;
  // Without a "DriverView" the eyes are placed 1.1 m above the car's origin. The aim point below
  // is 2 m ahead and 0.35 m down, about 10 degrees under the horizon for a level car.
  const Vec3 from = eyes ? eyes->transform.position() : car->transform.position() + Vec3(0, 1.1f, 0);
  t.setPosition(from);
  t.setRotation(car->transform.rotation());
  // a little down onto the dashboard
  t.lookAt(from + car->transform.forward() * 2.0f - Vec3(0, 0.35f, 0));
}

// [SECTION] registration

void registerCameraMovment(Registry& r) {
  r.add<CameraMovment>("CameraMovment")
      .field("CameraWaypoints", &CameraMovment::CameraWaypoints)
      .field("CameraPositions", &CameraMovment::CameraPositions)
      .field("LerpSpeed", &CameraMovment::LerpSpeed);
  r.add<CameraOrbit>("CameraOrbit")
      .field("yaw", &CameraOrbit::yaw)
      .field("pitch", &CameraOrbit::pitch)
      .field("distance", &CameraOrbit::distance)
      .op("Drag", &CameraOrbit::Drag)
      .op("Zoom", &CameraOrbit::Zoom);
  r.add<InteriorView>("InteriorView");
}

}  // namespace kb
