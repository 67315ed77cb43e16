#pragma once
// CPU particles: deterministic for a given seed and sequence of steps, so headless runs repeat.
// Particles live in world space; the emitter pose only places new ones.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace kb::render {

enum class EmitShape { Point, Box, Cone };

struct ParticleSettings {
  int maxParticles = 100;                 // live particles never exceed this; 0 shows none
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1, 1, 1, 0};         // colour at the end of a particle's life (linear blend)
  float startSize = 0.5f;                 // world units
  float endSize = 1.0f;                   // world units at the end of life
  float startSpeed = 1.0f;                // world units / s along the shape's direction
  float startLifetime = 2.0f;             // seconds
  float jitter = 0.2f;                    // 0..1 random spread of size, speed and lifetime
  float emissionRate = 10.0f;             // particles / s
  bool emitting = true;                   // off: live particles finish, no new ones
  EmitShape shape = EmitShape::Cone;      // emits along the emitter's +Y
  glm::vec3 boxSize{1.0f};                // Box: emission volume, world units
  float coneAngle = 15.0f;                // Cone: half angle, degrees
  float coneRadius = 0.1f;                // Cone: radius of the base, world units
  glm::vec3 gravity{0.0f};                // world units / s^2
  float drag = 0.0f;                      // 1/s, slows particles down
  float stretch = 0.0f;                   // > 0 draws particles stretched along their velocity (rain), seconds of travel
  int qualityScale = 1;                   // the graphics quality's particle cap counts this many times (rain: many
                                          // thin streaks in one cheap draw)
};

struct Particle {
  glm::vec3 position{0.0f};   // world
  glm::vec3 velocity{0.0f};   // world units / s
  glm::vec4 color{1.0f};
  float size = 1.0f;          // world units
  float age = 0.0f;           // seconds
  float lifetime = 1.0f;      // seconds
  float rotation = 0.0f;      // radians, around the view axis
  float scale = 1.0f;         // this particle's own size factor (the jitter)
};

class ParticleSystem {
 public:
  explicit ParticleSystem(ParticleSettings s = {}, uint32_t seed = 1);

  ParticleSettings settings;  // may be changed at any time
  void setMaxParticles(int n);              // also drops the youngest particles above the new maximum
  int maxParticles() const { return settings.maxParticles; }
  void step(float dt, const glm::mat4& emitterPose);   // ages, moves and emits; dt in seconds
  void emit(int count, const glm::mat4& emitterPose);  // a burst, within the maximum
  void clear();                                         // remove every particle
  void reseed(uint32_t seed);
  const std::vector<Particle>& particles() const { return particles_; }
  size_t count() const { return particles_.size(); }

 private:
  float random();  // 0..1
  glm::vec3 randomInSphere();
  void spawn(const glm::mat4& pose);
  std::vector<Particle> particles_;
  uint64_t rng_ = 0;
  float pending_ = 0.0f;  // fractional particles carried to the next step
};

// Starting points for the game's effects.
namespace particles {
ParticleSettings smoke();        // grey puffs that rise, grow and fade
ParticleSettings flames();       // short-lived orange tongues (draw with an additive material)
ParticleSettings rain();         // streaks falling through a wide box above the emitter
ParticleSettings waterSplash();  // droplets thrown up and falling back
}  // namespace particles

}  // namespace kb::render
