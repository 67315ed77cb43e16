/*
 * Wraps a Bullet dynamics world behind plain body ids: add() turns a BodyDesc into a Slot owning
 * the Bullet shape and object, and later calls find that slot by id. The id also travels on the
 * Bullet object as its user index, which is how contacts and cast hits get back to a body. step()
 * notes the starting speeds, runs the substeps with the listeners ahead of each, merges the
 * contacts of all substeps per pair, and compares the pairs with those of the step before to
 * report Enter, Stay and Exit. Bullet keeps a pose at the centre of mass while callers speak of
 * the body origin, so poses are shifted by the slot's com on the way in and out. Casts and overlap
 * tests read the same world, with boxes met by a ray test of their own.
 */
#include "platform/physics/World.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/ShapeBuilder.h"

namespace kb::physics {

using detail::toBt;
using detail::toGlm;

namespace {

// One body with what must live as long as it does. Slots are held by pointer, so a Slot* stays
// good while the list of slots grows, until the body is destroyed.
struct Slot {
  BodyId id = kNoBody;
  BodyType type = BodyType::Static;
  bool trigger = false;
  // True while the object is in the Bullet world; removal from that world is tied to this flag.
  bool enabled = true;
  bool sleeping = false;
  float mass = 0.0f;             // kg, the dynamic mass (kept while kinematic)
  // From the body origin to the centre of mass, in the body's frame; zero for static bodies.
  glm::vec3 com{0.0f};
  uint32_t group = 0, mask = 0;
  std::string tag;
  void* user = nullptr;
  uint64_t userId = 0;
  glm::vec3 startLinear{0.0f}, startAngular{0.0f};  // velocities when the step began (impact speeds)
  // The body origin at the end of the last two steps, for drawing between them (movable bodies).
  glm::vec3 lastPosition{0.0f}, previousPosition{0.0f};
  glm::quat lastRotation{1, 0, 0, 0}, previousRotation{1, 0, 0, 0};
  // Declared before the object, so it is destroyed after it: the object holds a bare pointer to
  // the root shape.
  detail::BuiltShape shape;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody unless a trigger
  // Null for triggers, which are plain collision objects. Static bodies do have a rigid body, so a
  // non-null result does not mean the body can move.
  btRigidBody* body() const { return btRigidBody::upcast(object.get()); }
};

// Contact gathered over the substeps of one step for one pair.
struct PairContact {
  bool trigger = false;
  float depth = 0.0f;  // deepest penetration seen (positive)
  glm::vec3 point{0.0f}, normal{0.0f}, relVel{0.0f};
  float impulse = 0.0f;
};

using PairKey = std::pair<BodyId, BodyId>;

// Closest hit of a swept sphere. Only the target's group is checked against the caller's mask; the
// target's own mask has no say, unlike in a collision between two bodies.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& a, const btVector3& b, uint32_t mask, const btCollisionObject* ignore)
      : ClosestConvexResultCallback(a, b), mask_(mask), ignore_(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == ignore_) return false;
    return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask_) != 0;
  }
  uint32_t mask_;
  const btCollisionObject* ignore_;
};

// The closest hit of a ray, found without the library's ray test against convex shapes: that test is
// an approximate sweep whose error grows with the shape's size, and on a road box a few hundred
// metres long it misses the top by centimetres or misses the box altogether. Boxes (the city is
// made of them), alone or as parts of compounds, are met exactly by the slab method; other shapes
// (planes, hulls, meshes, spheres) keep the library's test, which is exact for them at their sizes.
struct ExactRay : btBroadphaseRayCallback {
  btVector3 from, to;
  uint32_t mask;
  const btCollisionObject* ignore;
  // Starts at the full length, and a hit must be strictly nearer to replace it. Of two hits at the
  // same fraction the first one found stays.
  btScalar best = 1;                          // fraction of the closest hit so far
  const btCollisionObject* object = nullptr;  // its object, nullptr while nothing is hit
  btVector3 normal{0, 1, 0};

  // Fills the base class fields with which the broadphase tree rejects bounds. The length check
  // matters because rayCast() builds this object before it turns away a ray of no length.
  ExactRay(const btVector3& a, const btVector3& b, uint32_t m, const btCollisionObject* ig) : from(a), to(b), mask(m), ignore(ig) {
    btVector3 dir = b - a;
    const btScalar len = dir.length();
    if (len > 0) dir /= len;
    for (int i = 0; i < 3; ++i) {
      // A large finite number stands in for 1/0: infinity times a zero distance would give NaN in
      // the bounds test.
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1 : 0;
    }
    // The direction was normalised, so the tree measures along the ray in metres, while best is a
    // fraction of the whole ray.
    m_lambda_max = len;
  }

  // Candidates come in tree order, not by distance, so the search goes on after a hit and the
  // comparison with best decides. Returning true for a filtered object just moves on to the next.
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == ignore || (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return true;
    cast(o, o->getCollisionShape(), o->getWorldTransform());
    return true;
  }

  // Walks down nested compounds, multiplying the poses on the way, so pose is the world pose of
  // the shape at hand. The object stays the outermost one: a hit on a part is reported as a hit on
  // the whole body.
  void cast(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& pose) {
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto* c = static_cast<const btCompoundShape*>(shape);
      const btDbvt* tree = c->getDynamicAabbTree();
      // Without a tree there are no bounds to sort by, so each child is tried.
      if (!tree || !tree->m_root) {
        for (int i = 0; i < c->getNumChildShapes(); ++i) cast(o, c->getChildShape(i), pose * c->getChildTransform(i));
        return;
      }
      // Only the parts whose boxes the ray crosses (a city's walls are hundreds of parts in one body).
      struct Parts : btDbvt::ICollide {
        ExactRay* ray;
        const btCollisionObject* object;
        const btCompoundShape* compound;
        const btTransform* pose;
        void Process(const btDbvtNode* leaf) override {
          // The compound stores the index of the child in its tree leaf.
          const int i = leaf->dataAsInt;
          ray->cast(object, compound->getChildShape(i), *pose * compound->getChildTransform(i));
        }
      } parts;
      parts.ray = this;
      parts.object = o;
      parts.compound = c;
      parts.pose = &pose;
      // The tree's bounds are in the compound's frame, so the ray is taken there. The exact test
      // that follows still uses the world ray and the child's world pose.
      const btTransform inv = pose.inverse();
      btDbvt::rayTest(tree->m_root, inv * from, inv * to, parts);
    } else if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      // Bullet keeps a box shrunk by its collision margin; adding the margin back gives the real
      // faces.
      box(o, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), pose);
    } else {
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      // Starting from best lets the library drop whatever lies behind a hit already found.
      cb.m_closestHitFraction = best;
      btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
      btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(o), shape, pose, cb);
      if (cb.hasHit() && cb.m_closestHitFraction < best) take(o, cb.m_closestHitFraction, cb.m_hitNormalWorld);
    }
  }

  // Slab method in the box's own frame. A ray that starts inside the box hits it at once, on the
  // face nearest to the start (a wheel sunk into a kerb still finds the kerb's top).
  void box(const btCollisionObject* o, const btVector3& half, const btTransform& pose) {
    // The ray is not normalised in the box's frame, so t is directly a fraction from start to end.
    // Example: half height 0.1, start 1.1 above the centre, end 0.9 below it. The y slab gives 0.6
    // and 0.5, swapped to enter 0.5 and exit 0.6 with side +1: the top is hit halfway.
    const btTransform inv = pose.inverse();
    const btVector3 a = inv * from, d = inv * to - a;
    // The range begins as the ray itself, 0 to 1, and each slab narrows it. A box behind the start
    // or past the end leaves it empty. If axis is still -1 after the loop, no face was crossed
    // after the start, so the ray began inside or on the surface.
    btScalar enter = 0, exit = 1;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
      // Parallel to this pair of faces: dividing would blow up. Between them the slab sets no
      // limit, outside them the ray can't meet the box.
      if (std::abs(d[i]) < btScalar(1e-12)) {
        if (a[i] < -half[i] || a[i] > half[i]) return;
        continue;
      }
      btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
      btScalar s = -1;  // the face the ray enters through: -half when t0 < t1
      if (t0 > t1) std::swap(t0, t1), s = 1;
      if (t0 > enter) enter = t0, axis = i, side = s;
      exit = std::min(exit, t1);
      if (enter > exit) return;
    }
    if (enter >= best) return;
    btVector3 n(0, 0, 0);
    if (axis >= 0) {
      n[axis] = side;
    } else {  // started inside
      // The fraction stays 0 here, so the hit point is the ray's start and only the normal comes
      // from the face. With half height 0.1 and a start at y = 0.08 the gaps are 0.02 to the top
      // and 0.18 to the bottom, so the top wins if the sides are farther.
      btScalar nearest = BT_LARGE_FLOAT;
      for (int i = 0; i < 3; ++i)
        for (btScalar s2 : {btScalar(-1), btScalar(1)}) {
          const btScalar gap = half[i] - s2 * a[i];
          if (gap < nearest) nearest = gap, n = btVector3(0, 0, 0), n[i] = s2;
        }
    }
    // Only the rotation is applied, since a normal is a direction and must not be moved by the
    // position.
    take(o, enter, pose.getBasis() * n);
  }

  // Does no comparison of its own: callers must already know that the fraction beats best. The
  // normal is in world space.
  void take(const btCollisionObject* o, btScalar fraction, const btVector3& n) {
    best = fraction;
    object = o;
    normal = n;
  }
};

// tag() returns a reference, so an unknown body needs a string that outlives the call.
const std::string kEmpty;

}  // namespace

// The Bullet world and the bookkeeping around it. The order of the members matters: the world is
// built from the four Bullet parts above it and is destroyed before them.
struct World::Impl {
  WorldSettings settings;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Places are not reused, so an old id finds null and can't end up naming a newer body.
  std::vector<std::unique_ptr<Slot>> slots;  // index = id - 1; removed bodies leave a null
  size_t live = 0;
  std::vector<SubstepListener*> listeners;
  // Bodies removed while a step runs; they are destroyed when it ends.
  std::vector<BodyId> pendingRemovals;
  bool stepping = false;
  uint64_t steps = 0;
  std::map<PairKey, PairContact> current;   // contacts of the step being run
  std::vector<PairKey> previous;            // sorted pairs in contact at the end of the last step
  std::map<PairKey, ContactEvent> lastInfo;  // the pairs' last events: an Exit repeats their handles
  std::vector<ContactEvent> events;

  explicit Impl(WorldSettings s) : settings(s) {
    world.setGravity(toBt(s.gravity));
    world.getSolverInfo().m_numIterations = s.solverIterations;
    // Same inputs, same order: no random solver order, so runs repeat exactly.
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  }

  // The slots are declared after the world and so go first. Their objects must be taken out here,
  // while both still exist, or the world would be left with dangling pointers. Disabled bodies are
  // already out.
  ~Impl() {
    for (auto& s : slots)
      if (s && s->enabled) world.removeCollisionObject(s->object.get());
  }

  // Null for 0, for an id not yet given out and for a removed body. Id 3 is read from slots[2].
  Slot* get(BodyId id) const {
    if (id == kNoBody || id > slots.size()) return nullptr;
    return slots[id - 1].get();
  }

  // For rigid bodies applyType() must have run first: Bullet looks at the static and kinematic
  // flags as it adds a body, and gives the world's gravity to dynamic ones at that moment.
  void insert(Slot& s) {
    if (auto* rb = s.body())
      world.addRigidBody(rb, static_cast<int>(s.group), static_cast<int>(s.mask));
    else
      world.addCollisionObject(s.object.get(), static_cast<int>(s.group), static_cast<int>(s.mask));
  }

  // Brings mass, inertia, flags and activation in line with s.type. add(), setType() and setMass()
  // share it, and triggers are left alone.
  void applyType(Slot& s) {
    btRigidBody* rb = s.body();
    if (!rb) return;
    int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    if (s.type == BodyType::Dynamic) {
      s.shape.root->calculateLocalInertia(s.mass, inertia);
      rb->setMassProps(s.mass, inertia);
      rb->setCollisionFlags(flags);
      // Where sleep is not allowed, deactivation is switched off and the body is simulated even at
      // rest.
      rb->setActivationState(s.sleeping ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    } else {
      // Mass 0 makes Bullet mark the body static, so the flags must be set after this call for a
      // kinematic body to come out as kinematic.
      rb->setMassProps(0, inertia);
      rb->setCollisionFlags(flags | (s.type == BodyType::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                                    : btCollisionObject::CF_STATIC_OBJECT));
      // Speed left over from dynamic motion must not linger in a body that forces no longer move.
      rb->setLinearVelocity(btVector3(0, 0, 0));
      rb->setAngularVelocity(btVector3(0, 0, 0));
      rb->setActivationState(s.type == BodyType::Kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    // The world-space inertia depends on the rotation as well, and setMassProps() renews only the
    // local one.
    rb->updateInertiaTensor();
  }

  void setupContinuous(Slot& s, bool on) {
    if (!on || s.type == BodyType::Static || s.trigger) return;
    btVector3 lo, hi;
    s.shape.root->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 ext = (hi - lo) * 0.5f;
    // This is a half extent. A box of 1.8 by 1 by 4 m gives 0.5, hence a motion threshold of 0.25
    // m and a swept sphere of radius 0.4 m, which stays within the thinnest side.
    float smallest = std::min({ext.x(), ext.y(), ext.z()});
    // Sweep once the body moves more than half its thinnest size in one substep.
    s.object->setCcdMotionThreshold(smallest * 0.5f);
    s.object->setCcdSweptSphereRadius(smallest * 0.8f);
  }

  // Runs after each substep and adds to current, so a touch that lasts a single substep still
  // reaches the events. A pair can have several manifolds, for instance through compound parts;
  // they end in one entry.
  void gatherContacts() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int points = m->getNumContacts();
      if (points == 0) continue;
      auto* o0 = m->getBody0();
      auto* o1 = m->getBody1();
      BodyId id0 = static_cast<BodyId>(o0->getUserIndex());
      BodyId id1 = static_cast<BodyId>(o1->getUserIndex());
      bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
      // A sensor counts only real overlap of the exact shapes; a solid contact counts when touching.
      const float limit = trigger ? 0.0f : 0.01f;
      // Bullet keeps points that are close but apart, with a positive distance. At 0.005 m a point
      // counts for two solid bodies but not for a sensor; at -0.02 m it counts for both.
      int best = -1;
      float deepest = 1e30f;
      float impulse = 0.0f;
      for (int p = 0; p < points; ++p) {
        const btManifoldPoint& cp = m->getContactPoint(p);
        if (cp.getDistance() > limit) continue;
        impulse += cp.getAppliedImpulse();
        if (cp.getDistance() < deepest) { deepest = cp.getDistance(); best = p; }
      }
      // All points were beyond the limit, so the pair is not in contact, and one that touched in
      // the last step can end with an Exit.
      if (best < 0) continue;
      const btManifoldPoint& cp = m->getContactPoint(best);
      // The key has the lower id first whatever order Bullet used. For ids 7 and 3 the key is {3,
      // 7}, a is the second object, and the normal, which Bullet points at its first object, is
      // turned round.
      const bool swap = id0 > id1;
      PairKey key = swap ? PairKey{id1, id0} : PairKey{id0, id1};
      auto* a = swap ? o1 : o0;
      auto* b = swap ? o0 : o1;
      btVector3 point = cp.getPositionWorldOnB();
      btVector3 normal = swap ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB;  // towards a
      // Speeds from the start of the step: after the solver the bodies have already stopped.
      auto velocity = [&](const btCollisionObject* o) {
        const Slot* s = get(static_cast<BodyId>(o->getUserIndex()));
        const btRigidBody* rb = btRigidBody::upcast(o);
        // A sensor has no rigid body and counts as standing still, so the relative velocity is
        // then the other body's alone.
        if (!s || !rb) return btVector3(0, 0, 0);
        return toBt(s->startLinear) + toBt(s->startAngular).cross(point - rb->getCenterOfMassPosition());
      };
      // Created with zeros when the pair is first seen in this step. Impulses add up over
      // manifolds and substeps; point, normal and velocity are replaced together, so they belong
      // to one contact.
      PairContact& pc = current[key];
      pc.trigger = trigger;
      pc.impulse += impulse;
      if (-deepest >= pc.depth) {
        pc.depth = -deepest;
        pc.point = toGlm(point);
        pc.normal = toGlm(normal);
        pc.relVel = toGlm(velocity(a) - velocity(b));
      }
    }
  }

  // The slots can be read here because removals asked for during a step wait until the events are
  // built.
  ContactEvent describe(PairKey key, const PairContact& pc, Phase phase) const {
    ContactEvent e;
    e.phase = phase;
    e.trigger = pc.trigger;
    e.a = key.first;
    e.b = key.second;
    if (const Slot* s = get(e.a)) { e.userA = s->user; e.idA = s->userId; e.tagA = s->tag; }
    if (const Slot* s = get(e.b)) { e.userB = s->user; e.idB = s->userId; e.tagB = s->tag; }
    e.point = pc.point;
    e.normal = pc.normal;
    e.relativeVelocity = pc.relVel;
    e.impulse = pc.trigger ? 0.0f : pc.impulse;
    return e;
  }

  // Enter and Stay come first in key order, then the Exits. With {1, 2} in contact before and {1,
  // 3} now, the result is Enter for 1 and 3, then Exit for 1 and 2.
  void buildEvents() {
    events.clear();
    std::vector<PairKey> now;
    now.reserve(current.size());
    for (const auto& [key, pc] : current) {
      now.push_back(key);
      const bool was = std::binary_search(previous.begin(), previous.end(), key);
      events.push_back(describe(key, pc, was ? Phase::Stay : Phase::Enter));
    }
    for (const PairKey& key : previous) {
      if (current.count(key)) continue;
      // The body may be gone by now, so handles, tags, point and normal come from the pair's last
      // event, not from the slots.
      auto it = lastInfo.find(key);
      ContactEvent e = it != lastInfo.end() ? it->second : ContactEvent{};
      e.a = key.first;
      e.b = key.second;
      e.phase = Phase::Exit;
      e.impulse = 0.0f;
      events.push_back(e);
    }
    // Rebuilt without the Exits, so it holds just the pairs that can still end.
    lastInfo.clear();
    for (const auto& e : events)
      if (e.phase != Phase::Exit) lastInfo[{e.a, e.b}] = e;
    previous = std::move(now);  // std::map iterates in key order, so this stays sorted
    current.clear();
  }

  // The pair lists are left as they are: pairs of a destroyed body are missing from the next step
  // and so get their Exit there. An id that is already gone does nothing, which makes a double
  // removal harmless.
  void destroy(BodyId id) {
    Slot* s = get(id);
    if (!s) return;
    if (s->enabled) world.removeCollisionObject(s->object.get());
    slots[id - 1].reset();
    --live;
  }
};

World::World(WorldSettings settings) : impl_(std::make_unique<Impl>(settings)) {}
// Defined here, where Impl is a complete type, as unique_ptr needs it to be for deletion.
World::~World() = default;

// Unusable descriptions are turned down with kNoBody before an id is taken, so a failed add leaves
// no trace in the world.
BodyId World::add(const BodyDesc& d) {
  auto slot = std::make_unique<Slot>();
  const bool movable = !d.trigger && d.type != BodyType::Static;
  const glm::vec3 com = d.type == BodyType::Static ? glm::vec3(0.0f) : d.centerOfMass;
  if ((d.shape.type == ShapeType::Plane || d.shape.type == ShapeType::TriangleMesh) && movable) return kNoBody;
  // Bullet treats mass 0 as static, so a dynamic body needs a real one. Other kinds may carry any
  // value.
  if (d.type == BodyType::Dynamic && !d.trigger && d.mass <= 0.0f) return kNoBody;
  if (!detail::buildShape(d.shape, com, slot->shape)) return kNoBody;

  // Matches the index the slot gets at the end of this method: with four slots the id is 5 and the
  // place slots[4].
  slot->id = static_cast<BodyId>(impl_->slots.size() + 1);
  slot->type = d.trigger && d.type == BodyType::Dynamic ? BodyType::Kinematic : d.type;
  slot->trigger = d.trigger;
  slot->sleeping = d.sleeping;
  slot->mass = d.mass;
  slot->com = com;
  slot->tag = d.tag;
  slot->user = d.user;
  slot->userId = d.id;
  // An explicit group wins, then the trigger flag, then the type: a static sensor lands in
  // Trigger, not in Static.
  slot->group = d.group ? d.group : d.trigger ? Layer::Trigger : d.type == BodyType::Static ? Layer::Static : Layer::Default;
  slot->mask = d.mask;
  // Static things never need to meet each other (hundreds of city boxes resting on the ground), and
  // sensor volumes never watch other sensors.
  if (slot->type == BodyType::Static || d.trigger) slot->mask &= ~(Layer::Static | Layer::Slender);
  if (d.trigger) slot->mask &= ~Layer::Trigger;

  btTransform pose(toBt(d.rotation), toBt(d.position));
  // From the body origin to the centre of mass. An upright body at y = 1 with com y = -0.3 is
  // placed at y = 0.7 in Bullet.
  pose = pose * btTransform(btQuaternion::getIdentity(), toBt(com));
  if (d.trigger) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(slot->shape.root);
    obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                           (slot->type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                           : btCollisionObject::CF_KINEMATIC_OBJECT));
    obj->setWorldTransform(pose);
    // Bullet skips a pair when neither object is active. Keeping the sensor awake means a body
    // asleep inside it is still tested.
    obj->setActivationState(DISABLE_DEACTIVATION);
    slot->object = std::move(obj);
  } else {
    // The zero mass is a placeholder until applyType() sets the real one. With no motion state,
    // poses are read straight from the object's world transform.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, slot->shape.root);
    info.m_startWorldTransform = pose;
    info.m_friction = d.friction;
    info.m_restitution = d.restitution;
    info.m_linearDamping = d.linearDamping;
    info.m_angularDamping = d.angularDamping;
    auto rb = std::make_unique<btRigidBody>(info);
    slot->object = std::move(rb);
    impl_->applyType(*slot);
  }
  slot->object->setUserIndex(static_cast<int>(slot->id));
  slot->object->setUserPointer(d.user);
  // Both poses start out equal, so a body drawn before its first step doesn't slide in from the
  // world's origin.
  slot->lastPosition = slot->previousPosition = d.position;
  slot->lastRotation = slot->previousRotation = glm::normalize(d.rotation);
  impl_->setupContinuous(*slot, d.continuous);
  impl_->insert(*slot);
  const BodyId id = slot->id;
  impl_->slots.push_back(std::move(slot));
  ++impl_->live;
  return id;
}

// During a step, as from a listener, the body stays in place and exists() still says true until
// the step ends; Bullet and the loops in step() may be using it.
void World::remove(BodyId body) {
  if (!impl_->get(body)) return;
  if (impl_->stepping) {
    impl_->pendingRemovals.push_back(body);
    return;
  }
  impl_->destroy(body);
}

bool World::exists(BodyId body) const { return impl_->get(body) != nullptr; }
size_t World::bodyCount() const { return impl_->live; }

BodyType World::type(BodyId body) const {
  const Slot* s = impl_->get(body);
  return s ? s->type : BodyType::Static;
}

// Silently does nothing for unknown bodies, triggers and changes to or from Static.
void World::setType(BodyId body, BodyType type) {
  Slot* s = impl_->get(body);
  if (!s || s->trigger || !s->body() || s->type == type) return;
  if (s->type == BodyType::Static || type == BodyType::Static) return;  // only dynamic <-> kinematic
  // Taken out and put back because Bullet sorts bodies by their flags when they are added; this is
  // also when a body turned dynamic receives gravity.
  if (s->enabled) impl_->world.removeRigidBody(s->body());
  s->type = type;
  impl_->applyType(*s);
  if (type == BodyType::Dynamic) impl_->setupContinuous(*s, true);
  if (s->enabled) impl_->insert(*s);
}

bool World::enabled(BodyId body) const {
  const Slot* s = impl_->get(body);
  return s && s->enabled;
}

// The slot, its id and its pose stay while the body is off. Contacts it had end with an Exit in
// the next step.
void World::setEnabled(BodyId body, bool on) {
  Slot* s = impl_->get(body);
  // Also keeps an object from being added to the Bullet world twice.
  if (!s || s->enabled == on) return;
  s->enabled = on;
  if (on) impl_->insert(*s);
  else impl_->world.removeCollisionObject(s->object.get());
}

// The reference points into the slot, so it holds only until the body is destroyed.
const std::string& World::tag(BodyId body) const {
  const Slot* s = impl_->get(body);
  return s ? s->tag : kEmpty;
}
void* World::user(BodyId body) const {
  const Slot* s = impl_->get(body);
  return s ? s->user : nullptr;
}
uint64_t World::userId(BodyId body) const {
  const Slot* s = impl_->get(body);
  return s ? s->userId : 0;
}

glm::vec3 World::position(BodyId body) const {
  const Slot* s = impl_->get(body);
  if (!s) return glm::vec3(0.0f);
  const btTransform& t = s->object->getWorldTransform();
  // Undoes the shift made in add(): a centre of mass at y = 0.7 with com y = -0.3 gives back y =
  // 1.
  return toGlm(t * toBt(-s->com));
}

glm::quat World::rotation(BodyId body) const {
  const Slot* s = impl_->get(body);
  return s ? toGlm(s->object->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

// Velocities are not touched, so a dynamic body carries its speed along to the new place.
void World::setPose(BodyId body, glm::vec3 position, glm::quat rotation, bool teleport) {
  Slot* s = impl_->get(body);
  if (!s) return;
  btTransform pose(toBt(glm::normalize(rotation)), toBt(position));
  pose = pose * btTransform(btQuaternion::getIdentity(), toBt(s->com));
  s->object->setWorldTransform(pose);
  // Bullet works out a kinematic body's velocity from the gap between its interpolation pose and
  // its new pose. An ordinary move leaves that gap, so the body can push others; a teleport closes
  // it and the jump doesn't count as speed.
  if (teleport || s->type != BodyType::Kinematic) {
    s->object->setInterpolationWorldTransform(pose);
    // a jump is drawn where it lands, not swept across the scene
    s->lastPosition = s->previousPosition = position;
    s->lastRotation = s->previousRotation = glm::normalize(rotation);
  }
  // A sleeping body would otherwise hang at the new pose without falling.
  if (auto* rb = s->body(); rb && s->type == BodyType::Dynamic) rb->activate(true);
}

// Blends the ends of the last two steps: from x = 2 to x = 3 a fraction of 0.25 gives 2.25. It is
// clamped, so nothing is drawn ahead of the simulation.
glm::vec3 World::drawnPosition(BodyId body, float fraction) const {
  const Slot* s = impl_->get(body);
  if (!s) return glm::vec3(0.0f);
  // step() doesn't refresh the stored poses of static bodies, so the live one is used.
  if (s->type == BodyType::Static) return position(body);
  return glm::mix(s->previousPosition, s->lastPosition, std::clamp(fraction, 0.0f, 1.0f));
}

glm::quat World::drawnRotation(BodyId body, float fraction) const {
  const Slot* s = impl_->get(body);
  if (!s) return glm::quat(1, 0, 0, 0);
  if (s->type == BodyType::Static) return rotation(body);
  return glm::slerp(s->previousRotation, s->lastRotation, std::clamp(fraction, 0.0f, 1.0f));
}

glm::vec3 World::centerOfMassPosition(BodyId body) const {
  const Slot* s = impl_->get(body);
  return s ? toGlm(s->object->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::vec3 World::linearVelocity(BodyId body) const {
  const Slot* s = impl_->get(body);
  return s && s->body() ? toGlm(s->body()->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 World::angularVelocity(BodyId body) const {
  const Slot* s = impl_->get(body);
  return s && s->body() ? toGlm(s->body()->getAngularVelocity()) : glm::vec3(0.0f);
}

void World::setLinearVelocity(BodyId body, glm::vec3 v) {
  Slot* s = impl_->get(body);
  if (s && s->body() && s->type == BodyType::Dynamic) s->body()->setLinearVelocity(toBt(v));
}

void World::setAngularVelocity(BodyId body, glm::vec3 w) {
  Slot* s = impl_->get(body);
  if (s && s->body() && s->type == BodyType::Dynamic) s->body()->setAngularVelocity(toBt(w));
}

// Linear velocity plus the part due to spin at p, a world point. The offset is measured from the
// centre of mass, as Bullet expects, not from the body origin.
glm::vec3 World::velocityAt(BodyId body, glm::vec3 p) const {
  const Slot* s = impl_->get(body);
  if (!s || !s->body()) return glm::vec3(0.0f);
  const btRigidBody* rb = s->body();
  return toGlm(rb->getVelocityInLocalPoint(toBt(p) - rb->getCenterOfMassPosition()));
}

// Zero for a kinematic body, although its slot keeps the mass for when it turns dynamic.
float World::mass(BodyId body) const {
  const Slot* s = impl_->get(body);
  return s && s->type == BodyType::Dynamic ? s->mass : 0.0f;
}

// The inertia is worked out again along with the mass. On a kinematic body the value is only
// stored, and setType() puts it to use.
void World::setMass(BodyId body, float mass) {
  Slot* s = impl_->get(body);
  if (!s || !s->body() || mass <= 0.0f) return;
  s->mass = mass;
  if (s->type == BodyType::Dynamic) impl_->applyType(*s);
}

void World::setDamping(BodyId body, float linear, float angular) {
  Slot* s = impl_->get(body);
  if (s && s->body()) s->body()->setDamping(linear, angular);
}

// Speed gained at p along dir per unit of impulse, with dir of unit length. A push through the
// centre of a 1000 kg body gives 0.001; off the centre the spin term adds to it. Bodies that
// impulses can't move give 0, so check before dividing by it.
float World::inverseMassAlong(BodyId body, glm::vec3 p, glm::vec3 dir) const {
  const Slot* s = impl_->get(body);
  if (!s || !s->body() || s->type != BodyType::Dynamic) return 0.0f;
  const btRigidBody* rb = s->body();
  btVector3 r = toBt(p) - rb->getCenterOfMassPosition();
  btVector3 rd = r.cross(toBt(dir));
  return rb->getInvMass() + rd.dot(rb->getInvInertiaTensorWorld() * rd);
}

void World::applyImpulse(BodyId body, glm::vec3 impulse, glm::vec3 p) {
  Slot* s = impl_->get(body);
  if (!s || !s->body() || s->type != BodyType::Dynamic) return;
  btRigidBody* rb = s->body();
  rb->applyImpulse(toBt(impulse), toBt(p) - rb->getCenterOfMassPosition());
}

void World::applyTorqueImpulse(BodyId body, glm::vec3 t) {
  Slot* s = impl_->get(body);
  if (s && s->body() && s->type == BodyType::Dynamic) s->body()->applyTorqueImpulse(toBt(t));
}

// Bullet clears forces at the end of each stepSimulation() call, so one call acts for a single
// substep. A lasting force has to be applied anew from a substep listener.
void World::applyForce(BodyId body, glm::vec3 force, glm::vec3 p) {
  Slot* s = impl_->get(body);
  if (!s || !s->body() || s->type != BodyType::Dynamic) return;
  btRigidBody* rb = s->body();
  rb->applyForce(toBt(force), toBt(p) - rb->getCenterOfMassPosition());
}

// The order counts: starting speeds before the solver changes them, events before the pending
// removals so that slots can still be read, and the drawn poses once all substeps are done.
void World::step() {
  Impl& m = *impl_;
  m.stepping = true;
  for (auto& s : m.slots)
    if (s && s->body()) {
      s->startLinear = toGlm(s->body()->getLinearVelocity());
      s->startAngular = toGlm(s->body()->getAngularVelocity());
    }
  const float h = substepLength();
  for (int i = 0; i < m.settings.substeps; ++i) {
    // Listeners must not be added or removed from within substep(), as this loop runs over the
    // list itself.
    for (SubstepListener* l : m.listeners) l->substep(*this, h);
    // maxSubSteps 0: exactly one solver step of length h, no accumulator and no interpolation.
    m.world.stepSimulation(h, 0, h);
    m.gatherContacts();
  }
  m.buildEvents();
  for (auto& s : m.slots)
    if (s && s->type != BodyType::Static) {
      const btTransform& t = s->object->getWorldTransform();
      // The old end becomes the new start, which leaves the drawn poses one step apart.
      s->previousPosition = s->lastPosition;
      s->previousRotation = s->lastRotation;
      s->lastPosition = toGlm(t * toBt(-s->com));
      s->lastRotation = toGlm(t.getRotation());
    }
  ++m.steps;
  m.stepping = false;
  // Exits for these bodies appear in the next step's events.
  std::vector<BodyId> removals;
  removals.swap(m.pendingRemovals);
  for (BodyId id : removals) m.destroy(id);
}

// The list is refilled by the next step(), so copy what must last longer.
const std::vector<ContactEvent>& World::events() const { return impl_->events; }

// Null and repeated listeners are ignored; a repeat would be called twice per substep. The pointer
// is not owned and must stay valid until removeListener().
void World::addListener(SubstepListener* l) {
  if (l && std::find(impl_->listeners.begin(), impl_->listeners.end(), l) == impl_->listeners.end())
    impl_->listeners.push_back(l);
}

void World::removeListener(SubstepListener* l) {
  auto& v = impl_->listeners;
  v.erase(std::remove(v.begin(), v.end(), l), v.end());
}

const WorldSettings& World::settings() const { return impl_->settings; }
// A step of 0.02 s in 4 substeps gives 0.005 s. The lower bound of 1 avoids dividing by zero.
float World::substepLength() const { return impl_->settings.step / static_cast<float>(std::max(1, impl_->settings.substeps)); }
void World::setGravity(glm::vec3 g) {
  impl_->settings.gravity = g;
  impl_->world.setGravity(toBt(g));
  // Bullet hands new gravity only to the awake bodies in its world; this loop reaches the sleeping
  // and disabled ones too.
  for (auto& s : impl_->slots)
    if (s && s->body() && s->type == BodyType::Dynamic) s->body()->setGravity(toBt(g));
}
glm::vec3 World::gravity() const { return impl_->settings.gravity; }
uint64_t World::stepCount() const { return impl_->steps; }

RayHit World::rayCast(glm::vec3 from, glm::vec3 to, uint32_t mask, BodyId ignore) const {
  const Slot* ig = impl_->get(ignore);
  ExactRay cb(toBt(from), toBt(to), mask, ig ? ig->object.get() : nullptr);
  RayHit hit;
  if (from == to) return hit;
  // Asks the broadphase directly instead of the world's own ray test, so that ExactRay decides
  // what counts as a hit.
  impl_->broadphase.rayTest(cb.from, cb.to, cb);
  if (!cb.object) return hit;
  hit.hit = true;
  hit.body = static_cast<BodyId>(cb.object->getUserIndex());
  hit.point = toGlm(cb.from.lerp(cb.to, cb.best));
  hit.normal = glm::normalize(toGlm(cb.normal));
  hit.fraction = cb.best;
  // For a 10 m ray hit at fraction 0.25 this is 2.5 m; a start inside a box gives 0.
  hit.distance = glm::length(to - from) * hit.fraction;
  hit.user = cb.object->getUserPointer();
  return hit;
}

// The fraction and distance belong to the sphere's centre, while the point is where its surface
// touches: a 5 m cast stopped at 0.4 has moved the centre by 2 m.
RayHit World::sphereCast(glm::vec3 from, glm::vec3 to, float radius, uint32_t mask, BodyId ignore) const {
  RayHit hit;
  if (radius <= 0.0f || from == to) return hit;
  const Slot* ig = impl_->get(ignore);
  btSphereShape sphere(radius);
  btTransform a(btQuaternion::getIdentity(), toBt(from)), b(btQuaternion::getIdentity(), toBt(to));
  SweepCallback cb(a.getOrigin(), b.getOrigin(), mask, ig ? ig->object.get() : nullptr);
  impl_->world.convexSweepTest(&sphere, a, b, cb);
  if (!cb.hasHit()) return hit;
  hit.hit = true;
  hit.body = static_cast<BodyId>(cb.m_hitCollisionObject->getUserIndex());
  hit.point = toGlm(cb.m_hitPointWorld);
  hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
  hit.fraction = cb.m_closestHitFraction;
  hit.distance = glm::length(to - from) * hit.fraction;
  hit.user = cb.m_hitCollisionObject->getUserPointer();
  return hit;
}

// Returns some overlapping body, not the deepest or nearest, or kNoBody when there is none or the
// shape can't be used as a probe.
BodyId World::overlap(const Shape& shape, glm::vec3 position, glm::quat rotation, uint32_t mask, BodyId ignore) const {
  if (shape.type == ShapeType::Plane || shape.type == ShapeType::TriangleMesh) return kNoBody;
  detail::BuiltShape built;
  if (!detail::buildShape(shape, glm::vec3(0.0f), built)) return kNoBody;
  // Stays outside the world, so nothing moves or reports it. The built shape is declared first and
  // so outlives it.
  btCollisionObject probe;
  probe.setCollisionShape(built.root);
  probe.setWorldTransform(btTransform(toBt(glm::normalize(rotation)), toBt(position)));
  const Slot* ig = impl_->get(ignore);
  struct Found : btCollisionWorld::ContactResultCallback {
    uint32_t mask = 0;
    const btCollisionObject* ignore = nullptr;
    const btCollisionObject* probe = nullptr;
    const btCollisionObject* hit = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      // After the first hit the remaining candidates are refused, which saves their narrow tests.
      if (hit || static_cast<const btCollisionObject*>(proxy->m_clientObject) == ignore) return false;
      return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int, const btCollisionObjectWrapper* b, int,
                             int) override {
      // Shapes must sink in by more than 1 mm, so resting against something is no overlap. Bullet
      // may pass the probe on either side, hence the comparison.
      if (cp.getDistance() < btScalar(-0.001)) hit = a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
      return 0;
    }
  } cb;
  cb.mask = mask;
  cb.ignore = ig ? ig->object.get() : nullptr;
  cb.probe = &probe;
  impl_->world.contactTest(&probe, cb);
  return cb.hit ? static_cast<BodyId>(cb.hit->getUserIndex()) : kNoBody;
}

}  // namespace kb::physics
