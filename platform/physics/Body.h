#pragma once
// What a body is made of: kind, shape, mass, filter and the handles the game maps contacts back with.

#include <cstdint>
#include <string>

#include "platform/physics/Shape.h"

namespace kb::physics {

using BodyId = uint32_t;              // 0 is "no body"
inline constexpr BodyId kNoBody = 0;

enum class BodyType { Static, Dynamic, Kinematic };

// Collision filter groups. A body belongs to one or more groups and collides with the groups in its mask;
// a pair interacts only when each side's mask accepts the other's group.
namespace Layer {
inline constexpr uint32_t Default = 1u << 0;
inline constexpr uint32_t Static = 1u << 1;   // the city: roads, walls, buildings
inline constexpr uint32_t Vehicle = 1u << 2;  // car bodies
inline constexpr uint32_t Trigger = 1u << 3;  // sensor volumes: never hit by wheel rays
inline constexpr uint32_t Debris = 1u << 4;   // small loose props
inline constexpr uint32_t Slender = 1u << 5;  // thin fixed things (tree trunks, lamp posts): solid to cars,
                                              // seen past by the chase camera
inline constexpr uint32_t All = 0xffffffffu;
inline constexpr uint32_t AllButTriggers = All & ~Trigger;  // what wheels and camera rays look for
}  // namespace Layer

struct BodyDesc {
  BodyType type = BodyType::Static;
  Shape shape;
  glm::vec3 position{0.0f};                       // m, world
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float mass = 1.0f;                              // kg, dynamic bodies only
  glm::vec3 centerOfMass{0.0f};                   // m, offset from the body origin in its own frame
  float linearDamping = 0.0f;                     // 0..1 per second
  float angularDamping = 0.05f;                   // 0..1 per second
  float friction = 0.6f;
  float restitution = 0.0f;
  bool trigger = false;        // a sensor volume: reports overlaps, never pushes anything; static or
                               // kinematic (moved by setPose), a Dynamic one is taken as kinematic
  bool continuous = true;      // swept collision for fast dynamic bodies (set up from the shape size)
  bool sleeping = false;       // allow the body to fall asleep at rest (off: cars must always react)
  uint32_t group = 0;          // 0 picks from the kind: Static, Trigger or Default
  uint32_t mask = Layer::All;  // groups this body interacts with
  std::string tag;             // the game object's tag, reported in events
  void* user = nullptr;        // the game object, reported in events
  uint64_t id = 0;             // a second handle for the game, reported in events
};

}  // namespace kb::physics
