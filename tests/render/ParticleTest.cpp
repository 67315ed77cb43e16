/*
 * Steps particle systems by fixed amounts of time and checks their number, positions and colour. A
 * system takes its settings and a seed at construction, and its public settings can still be
 * changed between steps, which the tests use to alter the rate or stop emission. New particles
 * come from step, at the emission rate, or from emit, at once; the maximum limits both.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ParticleSystem.h"

using namespace kb::render;

namespace {
// Returns a copy of the particles, since the system itself ends with this call.
std::vector<Particle> run(uint32_t seed, int steps) {
  ParticleSystem ps(particles::smoke(), seed);
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), {1, 0, 2});
  for (int i = 0; i < steps; ++i) ps.step(1.0f / 60.0f, pose);
  return ps.particles();
}
}  // namespace

TEST(ParticleSystem, SameSeedSameParticles) {
  const auto a = run(42, 120), b = run(42, 120), c = run(43, 120);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].size, b[i].size);
  }
  EXPECT_NE(a.front().position, c.front().position);
}

TEST(ParticleSystem, MaxCountCapsAndZeroShowsNone) {
  // The tyre smoke toggle: maximum 33 while on, 0 while off (the effect object stays shown).
  ParticleSystem ps(particles::smoke(), 1);
  ps.settings.emissionRate = 1000.0f;
  // Ten seconds outlasts the one-second run, so nothing expires and the cap alone decides the
  // count. At 1000 a second, about 17 are due each step, and 33 is reached by the second.
  ps.settings.startLifetime = 10.0f;
  ps.setMaxParticles(33);
  for (int i = 0; i < 60; ++i) ps.step(1.0f / 60.0f, glm::mat4(1.0f));
  EXPECT_EQ(ps.count(), 33u);
  ps.setMaxParticles(0);
  // Lowering the maximum removes living particles at once, without waiting for a step.
  EXPECT_EQ(ps.count(), 0u);
  ps.step(1.0f, glm::mat4(1.0f));
  ps.emit(5, glm::mat4(1.0f));
  EXPECT_EQ(ps.count(), 0u);
  ps.setMaxParticles(33);
  ps.step(0.1f, glm::mat4(1.0f));
  EXPECT_GT(ps.count(), 0u);
}

TEST(ParticleSystem, EmitsAtRateAgesOutAndStops) {
  ParticleSettings s = particles::smoke();
  // Without jitter each lifetime is exactly one second, which the counts below depend on.
  s.jitter = 0.0f;
  s.emissionRate = 10.0f;
  s.startLifetime = 1.0f;
  s.maxParticles = 1000;
  ParticleSystem ps(s, 7);
  for (int i = 0; i < 5; ++i) ps.step(0.1f, glm::mat4(1.0f));  // fractional emission adds up
  EXPECT_EQ(ps.count(), 5u);
  ps.settings.emitting = false;
  // One particle is born per 0.1 s step, so their ages run from about 0.4 down to 0. Adding 0.75
  // gives 1.15, 1.05, 0.95, 0.85 and 0.75: two expire and three stay.
  ps.step(0.75f, glm::mat4(1.0f));  // the two oldest are past their second
  EXPECT_EQ(ps.count(), 3u);
  ps.step(1.0f, glm::mat4(1.0f));
  EXPECT_EQ(ps.count(), 0u);
}

TEST(ParticleSystem, PresetsMoveTheRightWay) {
  struct Case {
    const char* name;
    ParticleSettings settings;
    glm::mat4 pose;
    float minRise;  // lowest acceptable average height change after 0.5 s (negative = falls)
    float maxRise;
  };
  const glm::mat4 down = glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(1, 0, 0));
  const Case cases[] = {
      {"smoke", particles::smoke(), glm::mat4(1.0f), 0.05f, 5.0f},
      {"flames", particles::flames(), glm::mat4(1.0f), 0.05f, 5.0f},
      {"rain", particles::rain(), down, -20.0f, -0.5f},
      {"splash", particles::waterSplash(), glm::mat4(1.0f), -5.0f, 5.0f},
  };
  for (const auto& c : cases) {
    ParticleSystem ps(c.settings, 5);
    ps.emit(20, c.pose);
    ASSERT_EQ(ps.count(), std::min<size_t>(20, static_cast<size_t>(c.settings.maxParticles))) << c.name;
    const float before = ps.particles()[0].position.y;
    // With emission off, the step only moves and ages the particles already there.
    ps.settings.emitting = false;
    ps.step(0.1f, c.pose);
    ASSERT_FALSE(ps.particles().empty()) << c.name;
    const float after = ps.particles()[0].position.y;
    // The 0.1 s change times 5 is compared with limits given for 0.5 s, so rain must fall at least
    // 0.1 in the step.
    EXPECT_GE((after - before) * 5.0f, c.minRise) << c.name;
    EXPECT_LE((after - before) * 5.0f, c.maxRise) << c.name;
    EXPECT_LE(ps.particles()[0].color.a, c.settings.startColor.a) << c.name;
  }
}
