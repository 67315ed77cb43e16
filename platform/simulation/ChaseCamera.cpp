#include "platform/simulation/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Components.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/simulation/PhysicsSystem.h"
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
  Snap();
}

Vec3 ChaseCamera::keepClear(const VehicleController& car, const Vec3& pivot, const Vec3& wanted, float dt) {
  physics::World* world = PhysicsSystem::of(engine()).findWorld(gameObject().scene());
  const Vec3 way = wanted - pivot;
  const float length = glm::length(way);
  if (!world || length < 1e-3f) return wanted;
  namespace Layer = physics::Layer;
  const physics::BodyId own = car.model()->body();
  const float r = std::max(clearance, 0.05f);
  auto freeShare = [&](uint32_t solids, float radius) {
    const physics::RayHit hit = world->sphereCast(pivot, wanted, radius, solids, own);
    return hit.hit ? std::clamp(hit.fraction, 0.0f, 1.0f) : 1.0f;
  };
  // Two sweeps: the wider one finds a wall coming and the camera eases in ahead of it; the
  // narrow one is the limit it never passes (in at once there, any farther would be inside).
  auto next = [&](uint32_t solids) {
    const float soon = freeShare(solids, r + approach);
    const float hard = soon < 1.0f ? freeShare(solids, r) : 1.0f;
    const float k = snapped_ ? 1.0f : 1.0f - std::exp(-(soon < pull_ ? easeInRate : easeOutRate) * std::max(dt, 0.0f));
    return std::min(pull_ + (soon - pull_) * k, hard);
  };
  float share = next(Layer::Static);
  // a trunk or a post is seen past, but the camera never stands inside one
  const physics::Shape ball = physics::Shape::sphere(r);
  if (world->overlap(ball, pivot + way * share, Quat(1, 0, 0, 0), Layer::Slender, own) != physics::kNoBody)
    share = next(Layer::Static | Layer::Slender);
  pull_ = share;
  snapped_ = false;
  return pivot + way * pull_;
}

void ChaseCamera::lateUpdate() {
  if (input::of(engine()).pressed(input::Key::Camera)) CycleView();
  VehicleController* car = target ? target : activePlayerVehicle(engine());
  if (!car || !car->model()) return;
  if (car != lastTarget_) Snap();  // a new car: no sweep across the scene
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
  const float dt = engine().time().unscaledDeltaTime;
  const vehicle::CameraPose& p = rig_.update(dt, origin, car->drawnBodyRotation(), m.velocity());
  const Vec3 eye = s.chaseView ? keepClear(*car, p.target, p.position, dt) : p.position;
  Transform& t = gameObject().transform;
  t.setPosition(eye);
  if (glm::length(p.target - eye) > 1e-4f) t.lookAt(p.target);

  // The drawing camera, when the client's graphics are in: reached by its registered name so this
  // layer does not depend on the renderer.
  if (Component* cam = gameObject().componentByTypeName("Camera"))
    if (const TypeInfo* ti = engine().registry().of(*cam))
      if (const FieldInfo* f = ti->field("fieldOfView"); f && f->set) f->set(*cam, Value(p.fov));
}

}  // namespace kb
