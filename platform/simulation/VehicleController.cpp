/*
 * Builds the vehicle model when the car wakes and keeps the scene object and the physics body at
 * one pose. Inputs gather in the controller's own record and are copied to the model at each fixed
 * update. Poses go from body to object in late update, and from object to body when something else
 * has moved the object. Such a move is recognised by a pose that differs from writtenPosition_ and
 * writtenRotation_. The drawn pose differs from them too, so showStepPose() must undo it before
 * the next fixed or late update.
 */
#include "platform/simulation/VehicleController.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/input/Input.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/PhysicsSystem.h"

namespace kb {

namespace {
// The object's frame (+Z front) and the model's body frame (-Z front) differ by half a turn about Y.
const Quat kTurn = glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0));
}  // namespace

// [SECTION] state
vehicle::VehicleFigures& VehicleController::figures() { return model_ ? model_->figures() : initialFigures; }

vehicle::VehicleInputs& VehicleController::inputs() { return idleInputs_; }

void VehicleController::setScriptInputs(float throttle, float brake, float steer, float handbrake) {
  vehicle::VehicleInputs& in = inputs();
  in.throttle = throttle;
  in.brake = brake;
  in.steer = steer;
  in.handbrake = handbrake;
  scripted_ = true;
}

float VehicleController::speed() const { return model_ ? model_->speed() : 0.0f; }

float VehicleController::driftSlip() const {
  if (!model_) return 0.0f;
  const auto& w = model_->wheels();
  // The car's wheel 3 is the model's wheel 3 ^ 1 = 2. With too few wheels, or with that wheel off
  // the ground, the slip is reported as 0.
  const size_t i = static_cast<size_t>(modelWheel(3));
  return i < w.size() && w[i].grounded ? w[i].sidewaysSlip : 0.0f;
}

void VehicleController::setKinematic(bool on) {
  if (model_)
    model_->setKinematic(on);
  else
    kinematicBeforeWake_ = on;
}

void VehicleController::placeAt(const Vec3& position, const Quat& rotation) {
  Transform& t = gameObject().transform;
  t.setPosition(position);
  t.setRotation(rotation);
  if (!model_) return;
  // Read back rather than taken from the arguments: teleportIfMoved() compares for exact equality,
  // and passing through a parent's frame can round the values.
  const Vec3 p = t.position();
  const Quat q = t.rotation();
  model_->setPose(bodyPositionFor(p, q), q * kTurn);
  writtenPosition_ = p;
  writtenRotation_ = q;
}

void VehicleController::placeStanding(const Vec3& position, const Quat& rotation) {
  if (!model_) return placeAt(position, rotation);
  const Vec3 offset = rotation * bodyOffset;
  const Vec3 body = position + offset;
  // The ray runs from 2 m above the body's centre to 4 m below it, leaving out triggers and
  // vehicles. Where it finds no ground, the car is placed exactly as asked.
  const physics::RayHit ground =
      model_->world().rayCast(body + Vec3(0, 2, 0), body - Vec3(0, 4, 0), physics::Layer::AllButTriggers & ~physics::Layer::Vehicle, model_->body());
  if (!ground.hit) return placeAt(position, rotation);
  // placeAt() adds the turned offset again, so it is taken off here. Ground at 10, a resting
  // height of 0.6 and an offset of 0.5 put the object at 10.1 and the body at 10.6.
  placeAt(Vec3(position.x, ground.point.y + model_->restingHeight() - offset.y, position.z), rotation);
}

bool VehicleController::kinematic() const { return model_ ? model_->kinematic() : kinematicBeforeWake_; }

VehicleSceneManager* VehicleController::manager() const {
  // The token guards the cached pointer: once the manager is gone it is looked up again rather
  // than followed. While the scene has none, every call searches.
  const auto token = managerToken_.lock();
  if (token && token->alive) return manager_;
  manager_ = VehicleSceneManager::find(gameObject().scene());
  managerToken_ = manager_ ? std::weak_ptr<LifeToken>(manager_->lifeToken()) : std::weak_ptr<LifeToken>();
  return manager_;
}

bool VehicleController::isActivePlayer() const {
  const VehicleSceneManager* m = manager();
  return m && m->activePlayerVehicle() == this;
}

Vec3 VehicleController::originPosition() const {
  if (!model_) return gameObject().transform.position();
  return model_->position() - (model_->rotation() * glm::inverse(kTurn)) * bodyOffset;
}

bool VehicleController::drawnBetweenSteps() const {
  if (!model_ || model_->kinematic() || !inWorld_) return false;
  const Transform& t = gameObject().transform;
  // An object moved since the last write must show where it now stands, not between two physics
  // steps at its old place.
  return t.position() == writtenPosition_ && t.rotation() == writtenRotation_;
}

Quat VehicleController::drawnBodyRotation() const {
  if (!drawnBetweenSteps()) return gameObject().transform.rotation() * kTurn;
  return model_->world().drawnRotation(model_->body(), engine().time().fixedFraction);
}

Quat VehicleController::drawnRotation() const { return drawnBodyRotation() * glm::inverse(kTurn); }

Vec3 VehicleController::drawnOrigin() const {
  if (!drawnBetweenSteps()) return gameObject().transform.position();
  const Vec3 body = model_->world().drawnPosition(model_->body(), engine().time().fixedFraction);
  return body - drawnRotation() * bodyOffset;
}

void VehicleController::showDrawnPose(float) {
  if (showingDrawn_ || !drawnBetweenSteps() || !gameObject().activeInHierarchy()) return;
  Transform& t = gameObject().transform;
  // Both are worked out before the object is touched, because they call drawnBetweenSteps(), which
  // turns false once the transform leaves the written pose.
  const Vec3 p = drawnOrigin();
  const Quat q = drawnRotation();
  // The local pose is kept so that restoring it brings back the exact numbers; a round trip
  // through world space could differ slightly and be taken for an outside move.
  stepLocalPosition_ = t.localPosition;
  stepLocalRotation_ = t.localRotation;
  showingDrawn_ = true;
  t.setRotation(q);
  t.setPosition(p);
}

void VehicleController::showStepPose() {
  if (!showingDrawn_) return;
  showingDrawn_ = false;
  gameObject().transform.localPosition = stepLocalPosition_;
  gameObject().transform.localRotation = stepLocalRotation_;
}

// [SECTION] operations
void VehicleController::SetUpright() {
  if (!model_) return;
  model_->setUpright();
  // lateUpdate() does not sync a kinematic car, so the object is moved to the body here.
  syncObjectFromBody();
}

void VehicleController::SetUprightFacing(const Quat& rotation, const std::string& groundTag) {
  if (!model_) return;
  const Quat facing = rotation * kTurn;
  model_->setUpright(&facing, groundTag);
  syncObjectFromBody();
}

void VehicleController::StartEngine() {
  if (model_) model_->startEngine();
}

void VehicleController::StopEngine() {
  if (model_) model_->stopEngine();
}

void VehicleController::Repair() {
  if (model_) model_->repair();
}

void VehicleController::LightsOff() {
  if (model_) model_->lamps().LightsOff();
}

void VehicleController::CycleLights() {
  if (model_) model_->lamps().cycle();
}

// [SECTION] lifecycle
Vec3 VehicleController::bodyPositionFor(const Vec3& p, const Quat& q) const { return p + q * bodyOffset; }

void VehicleController::awake() {
  GameObject& o = gameObject();
  physics::World& w = PhysicsSystem::of(engine()).world(o.scene());
  const Quat q = o.transform.rotation();
  vehicle::VehicleBodyOptions opts;
  opts.tag = o.tag;
  opts.user = static_cast<Collider*>(this);
  opts.id = o.id();
  model_ = std::make_unique<vehicle::VehicleModel>(w, initialFigures,
                                                   bodyPositionFor(o.transform.position(), q), q * kTurn, opts);
  passInputs();
  model_->figures().automaticGear = DrivingSettings::of(engine()).automaticGear;
  model_->externalController = externalController;
  model_->canControl = appliedCanControl_ = canControl;
  if (kinematicBeforeWake_) model_->setKinematic(true);
  writtenPosition_ = o.transform.position();
  writtenRotation_ = q;
  PhysicsSystem::of(engine()).addCollider(*this);
  PhysicsSystem::of(engine()).addDrawnBody(*this);

  for (size_t i = 0; i < model_->wheelCount(); ++i) {
    auto* wheel = o.AddComponent<VehicleWheel>();
    wheel->controller = this;
    // Paired wheels swap, so wheels_[0] points at the model's wheel 1. The last wheel of an odd
    // count has no partner: of five, wheel 4 would become 5, so it keeps 4.
    wheel->index = (i ^ 1) < model_->wheelCount() ? modelWheel(static_cast<int>(i)) : static_cast<int>(i);
    wheels_.push_back(wheel);
  }
  if (registerAsPlayer) VehicleSceneManager::of(o.scene()).RegisterPlayerVehicle(this);
  syncObjectFromBody();  // the wheels take their places before the first frame is drawn
  if (!isActiveAndEnabled()) onDisable();  // switched off before it woke
}

void VehicleController::onEnable() {
  // inWorld_ starts true, so an enable straight after waking does nothing here; only a car taken
  // out by onDisable() is put back.
  if (!model_ || inWorld_) return;
  inWorld_ = true;
  model_->world().setEnabled(model_->body(), true);
  model_->world().addListener(model_.get());
  teleportIfMoved();
}

void VehicleController::onDisable() {
  if (!model_ || !inWorld_) return;
  inWorld_ = false;
  model_->world().removeListener(model_.get());
  model_->world().setEnabled(model_->body(), false);
}

void VehicleController::teleportIfMoved() {
  const Transform& t = gameObject().transform;
  const Vec3 p = t.position();
  const Quat q = t.rotation();
  if (p == writtenPosition_ && q == writtenRotation_) return;
  // the object was placed by someone else (a spawn point, the garage's turntable): the body goes there
  model_->setPose(bodyPositionFor(p, q), q * kTurn);
  writtenPosition_ = p;
  writtenRotation_ = q;
}

void VehicleController::readDevices() {
  const input::Input& dev = input::of(engine());
  vehicle::VehicleInputs d;
  d.throttle = dev.throttle();
  d.brake = dev.brake();
  d.steer = dev.steer();
  d.handbrake = dev.handbrake();
  d.boost = dev.held(input::Key::Nitrous);
  const bool active = d.throttle != 0 || d.brake != 0 || d.steer != 0 || d.handbrake != 0 || d.boost;
  // Untouched devices write nothing, so the on-screen controls keep what they set; letting go
  // writes the rest state once.
  if (active || devicesWereActive_) {
    // Copied field by field, because replacing the whole record would wipe a pending gear request
    // and the clutch.
    vehicle::VehicleInputs& in = inputs();
    in.throttle = d.throttle;
    in.brake = d.brake;
    in.steer = d.steer;
    in.handbrake = d.handbrake;
    in.boost = d.boost;
  }
  devicesWereActive_ = active;
}

void VehicleController::fixedUpdate() {
  if (!model_) return;
  teleportIfMoved();
  model_->figures().automaticGear = DrivingSettings::of(engine()).automaticGear;
  model_->externalController = externalController;
  // passed on only when changed here, so a change made on the model directly stands
  if (canControl != appliedCanControl_) model_->canControl = appliedCanControl_ = canControl;
  if (!externalController && !scripted_ && isActivePlayer()) readDevices();
  // A gear request stands for exactly one physics step: the gearbox acts when it turns true, and
  // the next press must find it false again.
  vehicle::VehicleInputs& in = inputs();
  // The first step finds gearUp true, marks it and passes it on; the second clears it, and the
  // model gets false. passInputs() therefore has to come after this block.
  if (gearRequestSeen_) {
    in.gearUp = in.gearDown = false;
    gearRequestSeen_ = false;
  } else if (in.gearUp || in.gearDown) {
    gearRequestSeen_ = true;
  }
  passInputs();
}

void VehicleController::passInputs() {
  // the model steers the mirror image's way (see modelWheel)
  vehicle::VehicleInputs& m = model_->inputs();
  // The whole record is overwritten, so an input written directly on the model lasts only until
  // the next fixed update. Steer is negated in the copy alone: 0.5 to the right stays 0.5 in the
  // record and becomes -0.5 in the model.
  m = idleInputs_;
  m.steer = -idleInputs_.steer;
}

void VehicleController::lateUpdate() {
  if (!model_) return;
  // Catches a move made since the fixed update; without it the sync below would pull the object
  // back to the body's old place. A kinematic car gets this step alone.
  teleportIfMoved();
  if (!model_->kinematic()) syncObjectFromBody();
}

void VehicleController::syncObjectFromBody() {
  if (!model_) return;
  Transform& t = gameObject().transform;
  const Quat q = model_->rotation() * glm::inverse(kTurn);
  t.setRotation(q);
  t.setPosition(model_->position() - q * bodyOffset);
  writtenPosition_ = t.position();
  writtenRotation_ = t.rotation();
  const auto& states = model_->wheels();
  const size_t n = std::min(wheelModels.size(), model_->wheelCount());
  for (size_t i = 0; i < n; ++i) {
    GameObject* w = wheelModels[i];
    if (!w || w->destroyed()) continue;
    // The test uses the model's wheel count, not n, since a wheel's partner may have no drawn
    // object. Drawn wheel 0 shows the model's wheel 1.
    const size_t m = (i ^ 1) < model_->wheelCount() ? static_cast<size_t>(modelWheel(static_cast<int>(i))) : i;
    w->transform.setPosition(states[m].position);
    w->transform.setRotation(states[m].rotation * glm::inverse(kTurn));
  }
}

void VehicleController::onDestroy() {
  if (VehicleSceneManager* m = manager())
    if (m->activePlayerVehicle() == this) m->DeRegisterPlayerVehicle();
  PhysicsSystem::of(engine()).removeCollider(*this);
  PhysicsSystem::of(engine()).removeDrawnBody(*this);
  // Wheel components may outlive the controller; with the pointer cleared, their fields read as
  // empty instead of following it.
  for (VehicleWheel* w : wheels_) w->controller = nullptr;
  wheels_.clear();
  model_.reset();  // takes the body out of its world, which outlives the scene's components
}

}  // namespace kb
