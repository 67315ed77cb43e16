// Trigger and collision events: once per phase, by the exact shape, with the other side's handles.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/World.h"

namespace kb::physics {
namespace {

struct Seen {
  Phase phase;
  ContactEvent event;
  glm::vec3 probeAt;
};

// Every event of `body`, with where it was at that step, while `move` runs before each step.
template <class Move>
std::vector<Seen> watch(World& w, BodyId body, int steps, Move move) {
  std::vector<Seen> seen;
  for (int i = 0; i < steps; ++i) {
    move(i);
    w.step();
    for (const auto& e : w.events())
      if (e.a == body || e.b == body) seen.push_back({e.phase, e, w.position(body)});
  }
  return seen;
}

int count(const std::vector<Seen>& s, Phase p) {
  int n = 0;
  for (const auto& x : s) n += x.phase == p ? 1 : 0;
  return n;
}

BodyDesc probe(BodyType type, glm::vec3 at) {
  BodyDesc d;
  d.type = type;
  d.shape = Shape::sphere(0.1f);
  d.position = at;
  d.mass = 1.0f;
  d.tag = "Probe";
  return d;
}

TEST(Events, RotatedTriggerEntersOnTheShapeNotItsBoundingBox) {
  World w(WorldSettings{.gravity = {0, 0, 0}});
  BodyDesc zone;
  zone.trigger = true;
  zone.shape = Shape::box({1, 1, 1});
  zone.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
  zone.tag = "Zone";
  int marker = 7;
  zone.user = &marker;
  const BodyId z = w.add(zone);
  // Along x at z = 1.2: inside the bounding box (±1.41) from x = -1.5, inside the diamond only from
  // x ≈ -0.36 (|x| + |z| ≤ √2 plus the probe's 0.1 m radius along the face normal).
  const BodyId p = w.add(probe(BodyType::Kinematic, {-3.0f, 0.0f, 1.2f}));
  const auto seen = watch(w, p, 300, [&](int i) {
    w.setPose(p, {-3.0f + 0.02f * float(i + 1), 0.0f, 1.2f}, glm::quat(1, 0, 0, 0), false);
  });
  ASSERT_EQ(count(seen, Phase::Enter), 1);
  ASSERT_EQ(count(seen, Phase::Exit), 1);
  EXPECT_GT(count(seen, Phase::Stay), 20);
  for (const auto& s : seen) {
    EXPECT_TRUE(s.event.trigger);
    EXPECT_EQ(s.event.otherTag(p), "Zone");
    EXPECT_EQ(s.event.otherUser(p), &marker);
    if (s.phase != Phase::Exit) {
      EXPECT_LT(std::abs(s.probeAt.x), 0.40f) << "seen at x = " << s.probeAt.x;
    }
  }
  EXPECT_EQ(seen.front().phase, Phase::Enter);
  EXPECT_EQ(seen.back().phase, Phase::Exit);
  (void)z;
}

TEST(Events, FastBodyThroughASlabEntersAndExitsOnce) {
  World w(WorldSettings{.gravity = {0, 0, 0}});
  BodyDesc slab;
  slab.trigger = true;
  slab.shape = Shape::box({5, 5, 0.05f});  // 10 cm thick
  w.add(slab);
  BodyDesc box = probe(BodyType::Dynamic, {0, 0, 3});
  box.shape = Shape::box({0.5f, 0.5f, 0.5f});
  const BodyId p = w.add(box);
  w.setLinearVelocity(p, {0, 0, -20});
  const auto seen = watch(w, p, 40, [](int) {});
  EXPECT_EQ(count(seen, Phase::Enter), 1);
  EXPECT_EQ(count(seen, Phase::Exit), 1);
  EXPECT_NEAR(w.linearVelocity(p).z, -20.0f, 1e-3f) << "a trigger never pushes";
}

TEST(Events, CollisionEnterStayExitWithImpulseAndTag) {
  World w;
  BodyDesc ground;
  ground.shape = Shape::plane({0, 1, 0}, 0);
  ground.tag = "Road";
  const BodyId g = w.add(ground);
  BodyDesc crate = probe(BodyType::Dynamic, {0, 2, 0});
  crate.shape = Shape::box({0.5f, 0.5f, 0.5f});
  crate.mass = 10.0f;
  const BodyId c = w.add(crate);
  const auto seen = watch(w, c, 60, [](int) {});
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front().phase, Phase::Enter);
  EXPECT_FALSE(seen.front().event.trigger);
  EXPECT_EQ(seen.front().event.otherTag(c), "Road");
  EXPECT_EQ(seen.front().event.other(c), g);
  // Landing after a 1.5 m fall: about 10 kg × 5.4 m/s of impulse in the first contact step.
  EXPECT_GT(seen.front().event.impulse, 20.0f);
  // a is the lower id (the ground): ground minus crate velocity at the impact, about +5.4 m/s upwards.
  EXPECT_EQ(seen.front().event.a, g);
  EXPECT_GT(seen.front().event.relativeVelocity.y, 4.5f);
  EXPECT_EQ(count(seen, Phase::Enter), 1);
  EXPECT_EQ(count(seen, Phase::Exit), 0);
  // Lifted away: one Exit.
  w.setType(c, BodyType::Kinematic);
  w.setPose(c, {0, 5, 0}, glm::quat(1, 0, 0, 0));
  const auto after = watch(w, c, 5, [](int) {});
  EXPECT_EQ(count(after, Phase::Exit), 1);
  EXPECT_EQ(after.size(), 1u);
}

TEST(Events, RemovingABodyEndsItsContacts) {
  World w(WorldSettings{.gravity = {0, 0, 0}});
  BodyDesc zone;
  zone.trigger = true;
  zone.shape = Shape::box({2, 2, 2});
  const BodyId z = w.add(zone);
  const BodyId p = w.add(probe(BodyType::Dynamic, {0, 0, 0}));
  w.step();
  ASSERT_EQ(w.events().size(), 1u);
  EXPECT_EQ(w.events()[0].phase, Phase::Enter);
  w.remove(p);
  w.step();
  ASSERT_EQ(w.events().size(), 1u);
  EXPECT_EQ(w.events()[0].phase, Phase::Exit);
  EXPECT_EQ(w.events()[0].other(z), p);
  EXPECT_EQ(w.events()[0].otherTag(z), "Probe") << "the Exit still names the removed body";
  w.step();
  EXPECT_TRUE(w.events().empty());
}

TEST(Events, DisabledZoneSeesNothing) {
  World w(WorldSettings{.gravity = {0, 0, 0}});
  BodyDesc zone;
  zone.trigger = true;
  zone.shape = Shape::box({2, 2, 2});
  const BodyId z = w.add(zone);
  w.add(probe(BodyType::Dynamic, {0, 0, 0}));
  w.setEnabled(z, false);
  w.step();
  EXPECT_TRUE(w.events().empty());
  w.setEnabled(z, true);
  w.step();
  EXPECT_EQ(w.events().size(), 1u);
}

}  // namespace
}  // namespace kb::physics
