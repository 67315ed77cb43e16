#pragma once
// The physics world: bodies, fixed stepping with substeps, overlap and collision events, casts.
//
// Step order inside World::step() (one game physics step, 0.02 s by default):
//   for each substep (3 × 1/150 s by default):
//     substep listeners (vehicles apply their suspension and tyre impulses, read rays)
//     → collision detection and the contact solver → integration
//     → contacts of the substep are gathered
//   → the step's contact set is compared with the previous step's: Enter / Stay / Exit events
//   → removals asked for during the step are carried out.
// 1/150 s is used because it divides 0.02 s exactly (1/120 s does not): every game step runs the
// same number of identical substeps, which keeps runs reproducible for identical inputs.

#include <memory>
#include <vector>

#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"

namespace kb::physics {

class World;

// Something that acts on the world every substep (a vehicle). Called in the order added.
class SubstepListener {
 public:
  virtual ~SubstepListener() = default;
  virtual void substep(World& world, float dt) = 0;  // dt: substep length, s
};

struct WorldSettings {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // m/s²
  float step = 0.02f;                     // s, one game physics step
  int substeps = 3;                       // solver substeps per step (0.02 / 3 = 1/150 s)
  int solverIterations = 10;
};

class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // [SECTION] Bodies
  BodyId add(const BodyDesc& desc);
  void remove(BodyId body);               // during a step: carried out at its end
  bool exists(BodyId body) const;
  size_t bodyCount() const;

  BodyType type(BodyId body) const;
  void setType(BodyId body, BodyType type);  // Dynamic <-> Kinematic at run time (keeps the pose)
  bool enabled(BodyId body) const;
  void setEnabled(BodyId body, bool on);     // a disabled body is out of the world (a hidden zone)

  const std::string& tag(BodyId body) const;
  void* user(BodyId body) const;
  uint64_t userId(BodyId body) const;

  // [SECTION] Pose and motion (the body origin, not the centre of mass)
  glm::vec3 position(BodyId body) const;     // m
  glm::quat rotation(BodyId body) const;
  void setPose(BodyId body, glm::vec3 position, glm::quat rotation, bool teleport = true);
  // teleport = false on a kinematic body: it sweeps there during the next step and pushes what it meets.
  // The pose drawn between the last two steps: fraction 0 is the step before the last, 1 the last
  // (a teleport since then is drawn where it put the body). Static bodies are drawn where they are.
  glm::vec3 drawnPosition(BodyId body, float fraction) const;
  glm::quat drawnRotation(BodyId body, float fraction) const;
  glm::vec3 centerOfMassPosition(BodyId body) const;  // m, world
  glm::vec3 linearVelocity(BodyId body) const;        // m/s, of the centre of mass
  glm::vec3 angularVelocity(BodyId body) const;       // rad/s, world
  void setLinearVelocity(BodyId body, glm::vec3 v);
  void setAngularVelocity(BodyId body, glm::vec3 w);
  glm::vec3 velocityAt(BodyId body, glm::vec3 worldPoint) const;  // m/s
  float mass(BodyId body) const;                      // kg, 0 for static/kinematic
  void setMass(BodyId body, float mass);              // keeps the shape's inertia proportions
  void setDamping(BodyId body, float linear, float angular);
  // 1/m + (r×d)·I⁻¹·(r×d): how easily an impulse along d at the point moves it (0 for static).
  float inverseMassAlong(BodyId body, glm::vec3 worldPoint, glm::vec3 dir) const;
  void applyImpulse(BodyId body, glm::vec3 impulse, glm::vec3 worldPoint);  // N·s, acts at once
  void applyTorqueImpulse(BodyId body, glm::vec3 angularImpulse);           // N·m·s, acts at once
  void applyForce(BodyId body, glm::vec3 force, glm::vec3 worldPoint);      // N, over the next substep

  // [SECTION] Stepping
  void step();                                            // one game step
  const std::vector<ContactEvent>& events() const;        // of the last step
  void addListener(SubstepListener* listener);
  void removeListener(SubstepListener* listener);
  const WorldSettings& settings() const;
  float substepLength() const;                            // s
  void setGravity(glm::vec3 g);
  glm::vec3 gravity() const;
  uint64_t stepCount() const;

  // [SECTION] Casts (closest hit; triggers are skipped unless the mask asks for them)
  RayHit rayCast(glm::vec3 from, glm::vec3 to, uint32_t mask = Layer::AllButTriggers,
                 BodyId ignore = kNoBody) const;
  RayHit sphereCast(glm::vec3 from, glm::vec3 to, float radius, uint32_t mask = Layer::AllButTriggers,
                    BodyId ignore = kNoBody) const;
  // A body of the mask that the shape, put at that pose, would cut into (kNoBody: the space is free).
  // Planes and meshes cannot be asked about.
  BodyId overlap(const Shape& shape, glm::vec3 position, glm::quat rotation, uint32_t mask = Layer::AllButTriggers,
                 BodyId ignore = kNoBody) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kb::physics
