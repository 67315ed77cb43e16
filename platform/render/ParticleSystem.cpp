/*
 * Ages, moves, recolours and culls a capped list of particles, then adds new ones at the emitter's
 * pose. A step updates the survivors before emitting, so slots freed in that step can be refilled
 * at once, and a new particle first moves on the next step. Timed emission and bursts share one
 * spawning path, whose random draws advance a single generator state, so an extra burst changes
 * the particles that follow. The presets at the end only fill in settings.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace kb::render {

ParticleSystem::ParticleSystem(ParticleSettings s, uint32_t seed) : settings(s) { reseed(seed); }

// Live particles stay; only the generator and the carried fraction restart. clear() does the
// reverse for the generator: it keeps its state, so a repeatable run needs both calls.
void ParticleSystem::reseed(uint32_t seed) {
  rng_ = 0x853C49E6748FEA9Bull ^ (static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull);
  pending_ = 0.0f;
}

float ParticleSystem::random() {
  // Our own generator rather than <random>'s distributions, whose results differ between
  // standard libraries (desktop and phone builds must agree).
  rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
  const auto x = static_cast<uint32_t>(((rng_ >> 18u) ^ rng_) >> 27u);
  const auto rot = static_cast<uint32_t>(rng_ >> 59u);
  // The mask turns the left shift into 0 when rot is 0, since shifting a 32-bit value by 32 is
  // undefined.
  const uint32_t r = (x >> rot) | (x << ((32u - rot) & 31u));
  // A float holds 24 bits exactly, so the result can be 0 but never rounds up to 1.
  return static_cast<float>(r >> 8) / 16777216.0f;
}

glm::vec3 ParticleSystem::randomInSphere() {
  // Rejection sampling: about half the cube's points lie in the sphere, so eight misses in a row
  // are rare and end at the centre.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 p(random() * 2 - 1, random() * 2 - 1, random() * 2 - 1);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
  return glm::vec3(0.0f);
}

void ParticleSystem::setMaxParticles(int n) {
  settings.maxParticles = std::max(n, 0);
  // New particles are appended and culling keeps their order, so cutting the tail drops the
  // youngest.
  if (particles_.size() > static_cast<size_t>(settings.maxParticles)) particles_.resize(static_cast<size_t>(settings.maxParticles));
}

void ParticleSystem::clear() {
  particles_.clear();
  pending_ = 0.0f;
}

void ParticleSystem::spawn(const glm::mat4& pose) {
  const ParticleSettings& s = settings;
  // A jitter of 0.2 scales v by 0.8 to 1.2.
  auto spread = [&](float v) { return v * (1.0f + s.jitter * (random() * 2.0f - 1.0f)); };
  glm::vec3 localPos(0.0f), localDir(0, 1, 0);
  switch (s.shape) {
    case EmitShape::Point:
      localDir = glm::normalize(glm::vec3(0, 1, 0) + randomInSphere() * s.jitter);
      break;
    case EmitShape::Box:
      localPos = (glm::vec3(random(), random(), random()) - 0.5f) * s.boxSize;
      break;
    case EmitShape::Cone: {
      const float a = random() * glm::two_pi<float>();
      // The square root spreads particles evenly over the disc: a draw of 0.25 gives r = 0.5, and
      // a quarter of the area lies inside half the radius. The same r sets the tilt, so the middle
      // goes straight up and the rim leans the most.
      const float r = std::sqrt(random());
      const float tilt = glm::radians(std::clamp(s.coneAngle, 0.0f, 89.0f)) * r;
      localPos = glm::vec3(std::cos(a), 0, std::sin(a)) * (r * s.coneRadius);
      localDir = glm::vec3(std::cos(a) * std::sin(tilt), std::cos(tilt), std::sin(a) * std::sin(tilt));
      break;
    }
  }
  Particle p;
  p.position = glm::vec3(pose * glm::vec4(localPos, 1.0f));
  // The w of 0 ignores the pose's translation and normalizing removes its scale, leaving speed in
  // world units; the tiny offset avoids dividing by zero when the direction collapses.
  p.velocity = glm::normalize(glm::vec3(pose * glm::vec4(localDir, 0.0f)) + glm::vec3(1e-9f)) * spread(s.startSpeed);
  // The floor keeps step() from dividing age by zero.
  p.lifetime = std::max(spread(s.startLifetime), 1e-3f);
  p.scale = std::max(spread(1.0f), 0.0f);
  p.size = s.startSize * p.scale;
  p.color = s.startColor;
  p.rotation = random() * glm::two_pi<float>();
  particles_.push_back(p);
}

void ParticleSystem::emit(int count, const glm::mat4& emitterPose) {
  // Whatever does not fit under the maximum is dropped, not saved for later.
  for (int i = 0; i < count && particles_.size() < static_cast<size_t>(std::max(settings.maxParticles, 0)); ++i) spawn(emitterPose);
}

void ParticleSystem::step(float dt, const glm::mat4& emitterPose) {
  if (dt <= 0.0f) return;
  const ParticleSettings& s = settings;
  // Exponential decay makes drag alone independent of step length: two steps of 0.5 s slow a
  // particle as much as one of 1 s.
  const float dragFactor = std::exp(-std::max(s.drag, 0.0f) * dt);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + s.gravity * dt) * dragFactor;
    p.position += p.velocity * dt;
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Colour and size are recomputed from the current settings, so changing those affects live
    // particles too.
    p.color = glm::mix(s.startColor, s.endColor, t);
    p.size = glm::mix(s.startSize, s.endSize, t) * p.scale;
  }
  // Keep the order of the survivors so that a run is the same whatever happens to memory.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  const auto maxCount = static_cast<size_t>(std::max(s.maxParticles, 0));
  if (particles_.size() > maxCount) particles_.resize(maxCount);
  if (!s.emitting || s.emissionRate <= 0.0f) {
    pending_ = 0.0f;
    return;
  }
  pending_ += s.emissionRate * dt;
  // At 18 particles per second and 0.02 s steps, pending_ grows by 0.36: the third step reaches
  // 1.08, emits one and carries 0.08.
  const int due = static_cast<int>(pending_);
  pending_ -= static_cast<float>(due);
  // Particles cannot queue up while the system is full; a long hitch does not cause a burst later.
  emit(due, emitterPose);
}

namespace particles {

// About 18 * 2.6 = 47 puffs are alive at once, below the cap of 60; raising rate or lifetime needs
// a higher cap.
ParticleSettings smoke() {
  ParticleSettings s;
  s.maxParticles = 60;
  s.startColor = {0.62f, 0.62f, 0.64f, 0.75f};
  s.endColor = {0.72f, 0.73f, 0.75f, 0.0f};
  s.startSize = 0.35f;
  s.endSize = 2.2f;
  s.startSpeed = 0.9f;
  s.startLifetime = 2.6f;
  s.jitter = 0.35f;
  s.emissionRate = 18.0f;
  s.shape = EmitShape::Cone;
  s.coneAngle = 20.0f;
  s.coneRadius = 0.08f;
  s.gravity = {0.0f, 0.5f, 0.0f};
  s.drag = 0.6f;
  return s;
}

ParticleSettings flames() {
  ParticleSettings s;
  s.maxParticles = 40;
  s.startColor = {1.0f, 0.75f, 0.25f, 1.0f};
  s.endColor = {0.9f, 0.15f, 0.02f, 0.0f};
  s.startSize = 0.22f;
  s.endSize = 0.05f;
  s.startSpeed = 3.0f;
  s.startLifetime = 0.25f;
  s.jitter = 0.3f;
  s.emissionRate = 120.0f;
  s.shape = EmitShape::Cone;
  s.coneAngle = 8.0f;
  s.coneRadius = 0.04f;
  return s;
}

// Gravity stays zero, so drops keep their speed and fall about 14 * 1.4 = 20 units.
ParticleSettings rain() {
  ParticleSettings s;
  s.maxParticles = 1500;
  s.startColor = {0.75f, 0.82f, 0.92f, 0.45f};
  s.endColor = {0.75f, 0.82f, 0.92f, 0.35f};
  s.startSize = 0.03f;
  s.endSize = 0.03f;
  s.startSpeed = 14.0f;
  s.startLifetime = 1.4f;
  s.jitter = 0.15f;
  s.emissionRate = 1000.0f;
  s.shape = EmitShape::Box;  // the emitter is turned upside down (its +Y pointing at the ground)
  s.boxSize = {26.0f, 1.0f, 26.0f};  // round the camera's way: the drops farther off are too thin to see
  s.stretch = 0.04f;
  s.qualityScale = 20;
  return s;
}

// A droplet thrown straight up returns to its starting height after about 2 * 3.5 / 9.81 = 0.71 s,
// just inside its 0.8 s life.
ParticleSettings waterSplash() {
  ParticleSettings s;
  s.maxParticles = 80;
  s.startColor = {0.85f, 0.92f, 1.0f, 0.8f};
  s.endColor = {0.85f, 0.92f, 1.0f, 0.0f};
  s.startSize = 0.08f;
  s.endSize = 0.14f;
  s.startSpeed = 3.5f;
  s.startLifetime = 0.8f;
  s.jitter = 0.4f;
  s.emissionRate = 60.0f;
  s.shape = EmitShape::Cone;
  s.coneAngle = 35.0f;
  s.coneRadius = 0.2f;
  s.gravity = {0.0f, -9.81f, 0.0f};
  return s;
}

}  // namespace particles
}  // namespace kb::render
