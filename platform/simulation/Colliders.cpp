/*
 * Turns scene colliders and rigid bodies into bodies of their scene's physics world and keeps
 * object and body poses in step. Without a Rigidbody, each collider adds one static body at awake
 * and pushes its object's pose to it in lateUpdate. With one, the Rigidbody gathers the
 * non-trigger colliders into a single compound body. Poses then flow from body to object while
 * dynamic, and from object to body while kinematic. A null world_ means no body exists, and the
 * methods that would use the body check it first.
 */
#include "platform/simulation/Colliders.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/PhysicsSystem.h"

namespace kb {

namespace {
// A box of zero height still becomes 1 cm thick, since this is half the extent.
constexpr float kThinnest = 0.005f;  // m, half extent: Bullet dislikes flat boxes
}

// [SECTION] BodyCollider
void BodyCollider::awake() {
  // world_ stays null here, which turns this component's enable, disable and late update into
  // no-ops.
  if (gameObject().GetComponent<Rigidbody>()) return;  // part of the object's dynamic body
  physics::World& w = PhysicsSystem::of(engine()).world(gameObject().scene());
  physics::BodyDesc d;
  d.type = physics::BodyType::Static;
  d.shape = shape();
  d.position = gameObject().transform.transformPoint(bodyCenter());
  d.rotation = gameObject().transform.rotation();
  d.trigger = isTrigger;
  d.friction = friction;
  d.group = layer;
  d.tag = gameObject().tag;
  // The cast to Collider* comes before the pointer loses its type, because
  // PhysicsSystem::liveCollider casts it back to exactly that base.
  d.user = static_cast<Collider*>(this);
  d.id = gameObject().id();
  body_ = w.add(d);
  if (body_ == physics::kNoBody) return;
  world_ = &w;
  lastPosition_ = d.position;
  lastRotation_ = d.rotation;
  if (!isActiveAndEnabled()) w.setEnabled(body_, false);  // switched off before it woke
  PhysicsSystem::of(engine()).addCollider(*this);
}

void BodyCollider::onEnable() {
  if (world_) world_->setEnabled(body_, true);
}

void BodyCollider::onDisable() {
  if (world_) world_->setEnabled(body_, false);
}

// Can run twice, first through releaseBody and again at the real destruction: erasing an unlisted
// collider does nothing, and the cleared world_ stops a second remove.
void BodyCollider::onDestroy() {
  PhysicsSystem::of(engine()).removeCollider(*this);
  if (world_) world_->remove(body_);
  world_ = nullptr;
  body_ = physics::kNoBody;
}

void BodyCollider::releaseBody() { onDestroy(); }

void BodyCollider::lateUpdate() {
  if (!world_) return;
  const Vec3 p = gameObject().transform.transformPoint(bodyCenter());
  const Quat q = gameObject().transform.rotation();
  // Exact comparison leaves an object at rest alone. Only the pose is passed on; the shape stays
  // as built at awake.
  if (p != lastPosition_ || q != lastRotation_) {
    world_->setPose(body_, p, q);
    lastPosition_ = p;
    lastRotation_ = q;
  }
}

// [SECTION] shapes
physics::Shape BoxCollider::shape() const {
  const Vec3 scale = gameObject().transform.lossyScale();
  // abs keeps the extents positive under a mirroring scale: size (2, 0, 4) at scale (1, 1, -1)
  // gives half extents (1, 0.005, 2).
  return physics::Shape::box(glm::max(glm::abs(size * scale) * 0.5f, Vec3(kThinnest)));
}

Vec3 BoxCollider::boundsCenter() const { return gameObject().transform.transformPoint(center); }

physics::Shape PlaneCollider::shape() const { return physics::Shape::plane({0, 1, 0}, 0.0f); }

physics::Shape ColliderList::shape() const {
  const Vec3 scale = glm::abs(gameObject().transform.lossyScale());
  std::vector<physics::ShapeChild> children;
  children.reserve(boxes.size());
  for (const ColliderBox& b : boxes) {
    physics::ShapeChild c;
    c.shape = physics::Shape::box(glm::max(glm::abs(b.size) * scale * 0.5f, Vec3(kThinnest)));
    c.position = b.center * scale;
    c.rotation = quatFromEuler(b.eulerAngles);
    children.push_back(std::move(c));
  }
  if (children.empty()) {
    // an empty list still makes a body, far below the world, so the component behaves the same
    physics::ShapeChild c;
    c.shape = physics::Shape::box(Vec3(kThinnest));
    c.position = {0, -10000, 0};
    children.push_back(std::move(c));
  }
  return physics::Shape::compound(std::move(children));
}

physics::Shape ShapeCollider::shape() const {
  // Quat(1, 0, 0, 0) is the identity, w first, so only an unmoved, unturned single part skips the
  // compound.
  if (parts.size() == 1 && parts[0].position == Vec3(0.0f) && parts[0].rotation == Quat(1, 0, 0, 0))
    return parts[0].shape;
  if (parts.empty()) {
    physics::ShapeChild c;
    c.shape = physics::Shape::box(Vec3(kThinnest));
    c.position = {0, -10000, 0};
    return physics::Shape::compound({c});
  }
  return physics::Shape::compound(parts);
}

// [SECTION] Rigidbody
void Rigidbody::awake() {
  GameObject& o = gameObject();
  physics::World& w = PhysicsSystem::of(engine()).world(o.scene());
  std::vector<physics::ShapeChild> parts;
  for (BodyCollider* c : o.GetComponents<BodyCollider>()) {
    if (c->isTrigger) continue;
    c->releaseBody();
    physics::ShapeChild part;
    part.shape = c->shape();
    if (part.shape.type == physics::ShapeType::Plane) continue;  // a plane cannot move
    // The compound's origin is the object's position, not a box centre as for a static body, so
    // the centre becomes a scaled offset: (0, 1, 0) at scale 2 gives (0, 2, 0).
    part.position = c->bodyCenter() * o.transform.lossyScale();
    parts.push_back(std::move(part));
    // The first collider that contributes a part stands for the whole body in events.
    if (!reporter_) reporter_ = c;
  }
  // With nothing to gather, a 10 cm cube still gives the object a body; reporter_ is null, so no
  // collider is listed for it.
  if (parts.empty()) {
    physics::ShapeChild part;
    part.shape = physics::Shape::box(Vec3(0.05f));
    parts.push_back(std::move(part));
  }
  physics::BodyDesc d;
  d.type = kinematic_ ? physics::BodyType::Kinematic : physics::BodyType::Dynamic;
  d.shape = physics::Shape::compound(std::move(parts));
  d.position = o.transform.position();
  d.rotation = o.transform.rotation();
  // A zero or negative mass becomes one gram, so a dynamic body has a positive mass.
  d.mass = std::max(0.001f, mass);
  d.linearDamping = drag;
  d.angularDamping = angularDrag;
  d.tag = o.tag;
  d.user = reporter_;
  d.id = o.id();
  body_ = w.add(d);
  if (body_ == physics::kNoBody) return;
  world_ = &w;
  if (reporter_) PhysicsSystem::of(engine()).addCollider(*reporter_);
  PhysicsSystem::of(engine()).addDrawnBody(*this);
  if (!isActiveAndEnabled()) w.setEnabled(body_, false);
}

void Rigidbody::onEnable() {
  if (world_) world_->setEnabled(body_, true);
}

void Rigidbody::onDisable() {
  if (world_) world_->setEnabled(body_, false);
}

void Rigidbody::onDestroy() {
  if (reporter_) PhysicsSystem::of(engine()).removeCollider(*reporter_);
  PhysicsSystem::of(engine()).removeDrawnBody(*this);
  if (world_) world_->remove(body_);
  world_ = nullptr;
  body_ = physics::kNoBody;
}

// Before awake only the flag changes, and awake then picks the body type from it.
void Rigidbody::setKinematic(bool on) {
  kinematic_ = on;
  if (world_) world_->setType(body_, on ? physics::BodyType::Kinematic : physics::BodyType::Dynamic);
}

Vec3 Rigidbody::velocity() const { return world_ ? world_->linearVelocity(body_) : Vec3(0.0f); }

void Rigidbody::setVelocity(Vec3 v) {
  if (world_) world_->setLinearVelocity(body_, v);
}

void Rigidbody::AddImpulse(Vec3 impulse) {
  // Applied at the centre of mass, the impulse changes the linear velocity without adding spin.
  if (world_) world_->applyImpulse(body_, impulse, world_->centerOfMassPosition(body_));
}

void Rigidbody::fixedUpdate() {
  if (world_ && kinematic_)
    world_->setPose(body_, gameObject().transform.position(), gameObject().transform.rotation(), false);
}

void Rigidbody::lateUpdate() {
  if (!world_ || kinematic_) return;
  gameObject().transform.setRotation(world_->rotation(body_));
  gameObject().transform.setPosition(world_->position(body_));
}

// The early returns leave showingDrawn_ false, so showStepPose later skips a body that was never
// moved. Local values are saved, so the restore puts back exactly what was there without
// converting through the parent.
void Rigidbody::showDrawnPose(float fraction) {
  if (showingDrawn_ || !world_ || kinematic_ || !isActiveAndEnabled()) return;
  Transform& t = gameObject().transform;
  stepLocalPosition_ = t.localPosition;
  stepLocalRotation_ = t.localRotation;
  showingDrawn_ = true;
  t.setRotation(world_->drawnRotation(body_, fraction));
  t.setPosition(world_->drawnPosition(body_, fraction));
}

// Restores from the saved values without asking the body, so it still works if the body was
// removed or made kinematic in between.
void Rigidbody::showStepPose() {
  if (!showingDrawn_) return;
  showingDrawn_ = false;
  gameObject().transform.localPosition = stepLocalPosition_;
  gameObject().transform.localRotation = stepLocalRotation_;
}

}  // namespace kb
