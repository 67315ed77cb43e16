/*
 * Owns one physics world per scene, steps the active scene's world and hands its contacts to the
 * colliders' objects. Each fixed step runs the world, copies its events, and resolves both sides
 * through the list of live colliders before dispatching. Bodies that announce themselves can also
 * be moved to an interpolated pose for drawing and back again. An unloading scene's world is
 * parked until a scene has loaded, because components still hold raw pointers to it.
 */
#include "platform/simulation/PhysicsSystem.h"

#include <algorithm>
#include <chrono>

#include "platform/runtime/Collider.h"
#include "platform/runtime/GameObject.h"

namespace kb {

physics::World& PhysicsSystem::world(const Scene& scene) {
  auto& w = worlds_[&scene];
  // Held by unique_ptr, so the world's address survives a rehash of the map.
  if (!w) w = std::make_unique<physics::World>();
  return *w;
}

physics::World* PhysicsSystem::findWorld(const Scene& scene) {
  auto it = worlds_.find(&scene);
  return it == worlds_.end() ? nullptr : it->second.get();
}

void PhysicsSystem::addCollider(Collider& c) { live_[&c] = c.gameObject().id(); }

void PhysicsSystem::removeCollider(Collider& c) { live_.erase(&c); }

// The pointer serves only as a key until it is found, so a stale one is not dereferenced. The id
// catches a new collider that was made at a freed address.
Collider* PhysicsSystem::liveCollider(void* user, uint64_t objectId) const {
  auto* c = static_cast<Collider*>(user);
  auto it = live_.find(c);
  if (it == live_.end() || it->second != objectId) return nullptr;
  return c->isActiveAndEnabled() ? c : nullptr;
}

void PhysicsSystem::addDrawnBody(DrawnBody& b) {
  if (std::find(drawn_.begin(), drawn_.end(), &b) == drawn_.end()) drawn_.push_back(&b);
}

void PhysicsSystem::removeDrawnBody(DrawnBody& b) {
  // Once off the list, showStepPoses would no longer reach this body, so its pose is put back now.
  if (showingDrawn_) b.showStepPose();
  drawn_.erase(std::remove(drawn_.begin(), drawn_.end(), &b), drawn_.end());
}

void PhysicsSystem::showDrawnPoses(const Engine& e) {
  if (showingDrawn_) return;
  showingDrawn_ = true;
  const float f = e.time().fixedFraction;
  for (DrawnBody* b : drawn_) b->showDrawnPose(f);
}

void PhysicsSystem::showStepPoses() {
  if (!showingDrawn_) return;
  showingDrawn_ = false;
  for (DrawnBody* b : drawn_) b->showStepPose();
}

DrawnPoseScope::DrawnPoseScope(Engine& e) : physics_(&PhysicsSystem::of(e)) { physics_->showDrawnPoses(e); }
DrawnPoseScope::~DrawnPoseScope() { physics_->showStepPoses(); }

void PhysicsSystem::sceneLoaded(Engine&, Scene&) { retiring_.clear(); }

void PhysicsSystem::sceneUnloading(Engine&, Scene& s) {
  // The old scene's components remove their bodies from their own world as they go.
  auto it = worlds_.find(&s);
  if (it == worlds_.end()) return;
  // Moving the unique_ptr keeps the world itself in place, so the components' pointers to it stay
  // valid.
  retiring_.push_back(std::move(it->second));
  worlds_.erase(it);
}

namespace {
template <class P>
P phaseOf(physics::Phase p) {
  return p == physics::Phase::Enter ? P::Enter : p == physics::Phase::Stay ? P::Stay : P::Exit;
}
}  // namespace

void PhysicsSystem::fixedStep(Engine& e, float) {
  Scene* scene = e.activeScene();
  physics::World* w = scene ? findWorld(*scene) : nullptr;
  if (!w) return;
  const auto t0 = std::chrono::steady_clock::now();
  w->step();
  lastStepMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  const std::vector<physics::ContactEvent> events = w->events();  // a copy: handlers may add or remove bodies
  for (const physics::ContactEvent& ev : events) {
    // looked up again per event: a handler may have removed a collider of a later event
    Collider* a = liveCollider(ev.userA, ev.idA);
    Collider* b = liveCollider(ev.userB, ev.idB);
    // Both sides must still be live, or neither hears of the event.
    if (!a || !b) continue;
    if (ev.trigger) {
      // When both are triggers, a takes the trigger's role.
      Collider* trig = a->isTrigger ? a : b;
      Collider* other = trig == a ? b : a;
      e.dispatchTrigger(*trig, *other, phaseOf<TriggerPhase>(ev.phase));
    } else {
      const auto ph = phaseOf<CollisionPhase>(ev.phase);
      // the normal points from b towards a: each side hears it pointing towards itself
      const Collision ca{b, &b->gameObject(), ev.relativeVelocity, ev.point, ev.normal, ev.impulse};
      // The other side sees the motion reversed: a relative velocity of (0, -3, 0) for a is (0, 3,
      // 0) for b.
      const Collision cb{a, &a->gameObject(), -ev.relativeVelocity, ev.point, -ev.normal, ev.impulse};
      e.dispatchCollision(a->gameObject(), ca, ph);
      // Handlers on a's side may have just destroyed or disabled b, so it is looked up once more
      // before use.
      if (liveCollider(ev.userB, ev.idB)) e.dispatchCollision(b->gameObject(), cb, ph);
    }
  }
}

}  // namespace kb
