#pragma once
// What a step reports: overlap and collision events, and ray/sphere cast hits.

#include <string>

#include "platform/physics/Body.h"

namespace kb::physics {

enum class Phase { Enter, Stay, Exit };

// One event per pair and step. `a` is the body with the lower id. For triggers, one side is a trigger.
struct ContactEvent {
  Phase phase = Phase::Enter;
  bool trigger = false;            // overlap with a sensor volume (no contact response)
  BodyId a = kNoBody, b = kNoBody;
  void* userA = nullptr;
  void* userB = nullptr;
  uint64_t idA = 0, idB = 0;       // the game's handles (BodyDesc::id)
  std::string tagA, tagB;          // copies, so an Exit after a removal still names the body
  glm::vec3 point{0.0f};           // m, world, deepest contact of the step (Enter/Stay)
  glm::vec3 normal{0.0f};          // from b towards a
  glm::vec3 relativeVelocity{0.0f};  // m/s, a's minus b's velocity at the point, as the step began
  float impulse = 0.0f;            // N·s, summed normal impulse of the step (0 for triggers)

  BodyId other(BodyId self) const { return self == a ? b : a; }
  void* otherUser(BodyId self) const { return self == a ? userB : userA; }
  const std::string& otherTag(BodyId self) const { return self == a ? tagB : tagA; }
  uint64_t otherId(BodyId self) const { return self == a ? idB : idA; }
};

struct RayHit {
  bool hit = false;
  BodyId body = kNoBody;
  glm::vec3 point{0.0f};     // m, world
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;     // m from the ray origin (for sphere casts: of the sphere centre)
  float fraction = 1.0f;     // 0..1 along the cast
  void* user = nullptr;
};

}  // namespace kb::physics
