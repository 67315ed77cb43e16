#include "platform/simulation/ChaseCamera.h"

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

void ChaseCamera::lateUpdate() {
  VehicleController* car = target ? target : activePlayerVehicle(engine());
  if (!car || !car->model()) return;
  if (car != lastTarget_) rig_.snap();  // a new car: no sweep across the scene
  lastTarget_ = car;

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
  const vehicle::CameraPose& p = rig_.update(engine().time().unscaledDeltaTime, car->originPosition(), m.rotation(),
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
