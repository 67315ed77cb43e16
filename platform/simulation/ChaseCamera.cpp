#include "platform/simulation/ChaseCamera.h"

#include <cmath>

#include "platform/graphics/Components.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/simulation/VehicleController.h"

namespace kb {

void ChaseCamera::ClockOn() {
  clockShown_ = true;
  if (clock) clock->SetActive(true);
}

void ChaseCamera::ClockOff() {
  clockShown_ = false;
  if (clock) clock->SetActive(false);
}

void ChaseCamera::CycleView() { InteriorView(!interior_); }

void ChaseCamera::InteriorView(bool on) {
  if (on == interior_) return;
  interior_ = on;
  if (on) ClockOn(); else ClockOff();
  // the dashboard is closer than a chase view's near plane
  if (auto* lens = gameObject().GetComponent<Camera>()) {
    if (on) {
      chaseNearClip_ = lens->lens.nearClip;
      lens->lens.nearClip = 0.05f;
    } else if (chaseNearClip_ > 0.0f) {
      lens->lens.nearClip = chaseNearClip_;
    }
  }
  rig_.snap();
}

void ChaseCamera::lateUpdate() {
  if (input::of(engine()).pressed(input::Key::Camera)) CycleView();
  VehicleController* car = target ? target : activePlayerVehicle(engine());
  if (!car || !car->model()) return;
  if (car != lastTarget_) rig_.snap();  // a new car: no sweep across the scene
  lastTarget_ = car;

  // The camera frames the car where it is drawn (between the last two physics steps), so the
  // car holds still on screen while the world streams past at any frame rate.
  const Vec3 origin = car->drawnOrigin();
  const Quat rotation = car->drawnRotation();
  if (interior_) {
    // the seat rides with the body: placed and turned with the car object
    const GameObject* seat = car->gameObject().findChild("DriverView");
    const Vec3 eye = origin + rotation * (seat ? seat->transform.localPosition : interiorOffset);
    const Vec3 fwd = rotation * Vec3(0, 0, 1), up = rotation * Vec3(0, 1, 0);
    const float pitch = glm::radians(interiorPitch);
    const Vec3 look = fwd * std::cos(pitch) - up * std::sin(pitch);
    Transform& t = gameObject().transform;
    t.setPosition(eye);
    t.lookAt(eye + look, up);
    if (auto* lens = gameObject().GetComponent<Camera>()) lens->setFieldOfView(interiorFov);
    return;
  }

  vehicle::ChaseCameraSettings& s = rig_.settings;
  s.height = height;
  s.distance = distance;
  s.fov = fieldOfView;
  s.speedFov = speedFov;
  s.heightOffset = offsetY;
  s.targetHeight = targetHeight;
  // the rig works in the model's body frame: the car object's frame turned half a turn about Y
  const Vec3 o = offset + Vec3(offsetX, 0.0f, 0.0f);
  s.offset = Vec3(-o.x, o.y, -o.z);
  s.followRate = followRate;
  s.yawRate = yawRate;
  s.chaseView = chaseView;

  const vehicle::VehicleModel& m = *car->model();
  const vehicle::CameraPose& p = rig_.update(engine().time().unscaledDeltaTime, origin, car->drawnBodyRotation(),
                                             m.velocity());
  Transform& t = gameObject().transform;
  t.setPosition(p.position);
  if (glm::length(p.target - p.position) > 1e-4f) t.lookAt(p.target);

  // The drawing camera, when the client's graphics are in: reached by its registered name so this
  // layer does not depend on the renderer.
  if (Component* cam = gameObject().componentByTypeName("Camera"))
    if (const TypeInfo* ti = engine().registry().of(*cam))
      if (const FieldInfo* f = ti->field("fieldOfView"); f && f->set) f->set(*cam, Value(p.fov));
}

}  // namespace kb
