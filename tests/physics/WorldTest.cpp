// The world's bodies, shapes, stepping and casts.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/World.h"

namespace kb::physics {
namespace {

// The type stays at its default, since a plane is refused as a dynamic body (see
// UnusableDescriptionsAreRefused).
BodyId addGround(World& w) {
  BodyDesc g;
  g.shape = Shape::plane({0, 1, 0}, 0);
  g.tag = "Road";
  return w.add(g);
}

// The mass must be above zero or World::add refuses the body and returns kNoBody.
BodyDesc dynamic(Shape shape, glm::vec3 at, float mass = 1.0f) {
  BodyDesc d;
  d.type = BodyType::Dynamic;
  d.shape = std::move(shape);
  d.position = at;
  d.mass = mass;
  return d;
}

void run(World& w, float seconds) {
  // Adding 0.5 rounds to the nearest whole step, so a quotient that lands just under a whole
  // number loses none: 3 s at 0.02 s a step is 150 steps.
  for (int i = 0; i < int(seconds / w.settings().step + 0.5f); ++i) w.step();
}

TEST(World, StepsInExactSubsteps) {
  World w;
  EXPECT_FLOAT_EQ(w.substepLength() * float(w.settings().substeps), 0.02f);
  struct Counter : SubstepListener {
    int calls = 0;
    float total = 0;
    void substep(World&, float dt) override { ++calls; total += dt; }
  } counter;
  w.addListener(&counter);
  w.addListener(&counter);  // once only
  w.step();
  w.step();
  // Two steps of three substeps make 6 calls; a listener registered twice would have counted 12.
  EXPECT_EQ(counter.calls, 6);
  EXPECT_NEAR(counter.total, 0.04f, 1e-6f);
  EXPECT_EQ(w.stepCount(), 2u);
  // One removal is enough after the double add, and the step that follows must leave the count at
  // 6.
  w.removeListener(&counter);
  w.step();
  EXPECT_EQ(counter.calls, 6);
}

TEST(World, ShapesComeToRestOnTheGround) {
  // The slab's underside is at -0.2 - 0.1 = -0.3 and the ball reaches down only to 0, so at rest
  // the origin stands 0.3 above the ground.
  std::vector<ShapeChild> parts{{Shape::box({0.5f, 0.1f, 0.5f}), {0, -0.2f, 0}, {1, 0, 0, 0}},
                                {Shape::sphere(0.3f), {0, 0.3f, 0}, {1, 0, 0, 0}}};
  // The base lies in the plane y = 0 of the body's own space, so this hull rests with its origin
  // at ground level.
  std::vector<glm::vec3> tetra{{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 0.8f, 0}};
  struct Case {
    const char* what;
    Shape shape;
    float lowest, highest;  // m, height of the body origin at rest
  };
  const Case cases[] = {
      {"box", Shape::box({0.5f, 0.25f, 0.5f}), 0.23f, 0.27f},
      {"sphere", Shape::sphere(0.4f), 0.38f, 0.42f},
      {"capsule", Shape::capsule(0.3f, 1.0f), 0.28f, 0.82f},  // dropped upright, it may topple
      {"hull", Shape::convexHull(tetra), -0.02f, 0.02f},
      {"compound", Shape::compound(parts), 0.28f, 0.32f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each shape keeps the earlier ones from lying where the next one lands.
    World w;
    addGround(w);
    const BodyId b = w.add(dynamic(c.shape, {0, 2, 0}));
    ASSERT_NE(b, kNoBody);
    run(w, 3.0f);
    EXPECT_LT(glm::length(w.linearVelocity(b)), 0.05f);
    EXPECT_GE(w.position(b).y, c.lowest);
    EXPECT_LE(w.position(b).y, c.highest);
  }
}

TEST(World, TriangleMeshFloorCarriesBodies) {
  World w;
  BodyDesc floor;
  // Both triangles are wound so that their normals point up. They share the diagonal x = z, so the
  // ball dropped at the centre lands right on the seam, and should rest at 1 + 0.5 = 1.5.
  floor.shape = Shape::triangleMesh({{-10, 1, -10}, {10, 1, -10}, {10, 1, 10}, {-10, 1, 10}}, {0, 2, 1, 0, 3, 2});
  ASSERT_NE(w.add(floor), kNoBody);
  const BodyId ball = w.add(dynamic(Shape::sphere(0.5f), {0, 3, 0}));
  run(w, 2.0f);
  EXPECT_NEAR(w.position(ball).y, 1.5f, 0.05f);
}

TEST(World, UnusableDescriptionsAreRefused) {
  World w;
  // Each description has one fault: a plane that is dynamic, a dynamic body without mass, a
  // triangle index past the last vertex, a box with a zero half extent, and a hull of only two
  // points.
  BodyDesc plane = dynamic(Shape::plane({0, 1, 0}, 0), {0, 0, 0});
  BodyDesc massless = dynamic(Shape::box({1, 1, 1}), {0, 0, 0}, 0.0f);
  BodyDesc badMesh;
  badMesh.shape = Shape::triangleMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
  BodyDesc flatBox;
  flatBox.shape = Shape::box({1, 0, 1});
  BodyDesc tinyHull = dynamic(Shape::convexHull({{0, 0, 0}, {1, 0, 0}}), {0, 0, 0});
  for (const BodyDesc* d : {&plane, &massless, &badMesh, &flatBox, &tinyHull}) EXPECT_EQ(w.add(*d), kNoBody);
  // A refused description must leave nothing behind in the world.
  EXPECT_EQ(w.bodyCount(), 0u);
  // Calls on a body that is not there do nothing.
  w.applyImpulse(42, {1, 0, 0}, {0, 0, 0});
  w.setPose(42, {1, 1, 1}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(w.tag(42), "");
  EXPECT_EQ(w.position(42), glm::vec3(0.0f));
}

TEST(World, RaysSkipTriggersUnlessAskedAndIgnoreTheCaster) {
  World w;
  const BodyId ground = addGround(w);
  BodyDesc zone;
  zone.trigger = true;
  zone.shape = Shape::box({1, 1, 1});
  zone.position = {0, 2, 0};
  const BodyId z = w.add(zone);
  const BodyId car = w.add(dynamic(Shape::box({1, 0.5f, 2}), {0, 5, 0}));

  // The car hangs at y = 5 and the zone's top is at y = 3, so the ray reaches the ground only if
  // it passes both, after the full 10 m.
  RayHit hit = w.rayCast({0, 10, 0}, {0, -10, 0}, Layer::AllButTriggers, car);
  ASSERT_TRUE(hit.hit);
  EXPECT_EQ(hit.body, ground);
  EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);

  hit = w.rayCast({0, 10, 0}, {0, -10, 0}, Layer::All, car);
  EXPECT_EQ(hit.body, z);
  EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);

  // The car's top at y = 5.5 is now the first thing below the start.
  hit = w.rayCast({0, 10, 0}, {0, -10, 0});
  EXPECT_EQ(hit.body, car) << "without an ignored body the caster's own box is hit";
  EXPECT_FALSE(w.rayCast({0, 10, 0}, {0, 20, 0}).hit);
  EXPECT_FALSE(w.rayCast({0, 10, 0}, {0, -10, 0}, Layer::Vehicle).hit) << "nothing in that group";

  // x = 5 is clear of the car and the zone. The distance is what the sphere's centre travels: it
  // stops one radius above the ground, at 10 - 0.5 = 9.5.
  const RayHit sphere = w.sphereCast({5, 10, 0}, {5, -10, 0}, 0.5f);
  ASSERT_TRUE(sphere.hit);
  EXPECT_EQ(sphere.body, ground);
  EXPECT_NEAR(sphere.distance, 9.5f, 0.05f);
}

// Wheel rays read the road height from these casts: on a road box hundreds of metres long (a city
// avenue, alone or as one part of the roads' compound) the hit must be the box's true top, as on a
// small box, wherever along it the ray comes down and from however high up the wheel is.
TEST(World, RaysDownOntoLongBoxesFindTheirExactTop) {
  World w;
  const Shape avenue = Shape::box({6.0f, 0.26f, 186.0f});
  BodyDesc alone;
  alone.shape = avenue;
  alone.position = {0.0f, -0.24f, 0.0f};
  w.add(alone);
  BodyDesc roads;  // two crossing avenues in one body, as the city joins its roads
  roads.shape = Shape::compound({{avenue, {100.0f, -0.24f, 0.0f}, {1, 0, 0, 0}},
                                 {Shape::box({186.0f, 0.26f, 6.0f}), {100.0f, -0.24f, 60.0f}, {1, 0, 0, 0}}});
  w.add(roads);
  BodyDesc small;
  small.shape = Shape::box({5.0f, 0.26f, 5.0f});
  small.position = {-50.0f, -0.24f, 0.0f};
  w.add(small);
  float worst = 0.0f;
  // The first two x values fall on the small box, the next three on the lone avenue, 100 and 104.1
  // on the first part of the compound, and 160 on its crossing avenue alone.
  for (float x : {-50.0f, -47.3f, 0.0f, 2.9f, -5.5f, 100.0f, 104.1f, 160.0f})
    for (float z = -180.0f; z <= 180.0f; z += 7.3f) {
      // Staying half a metre inside the edge keeps rays from missing the box; of the z values only
      // 2.5 is left here.
      if (x < -40.0f && std::abs(z) > 4.5f) continue;   // the small box
      if (x > 140.0f && std::abs(z - 60.0f) > 5.5f) continue;  // along the crossing avenue only
      for (float from : {0.55f, 0.9f, 1.6f}) {
        const RayHit hit = w.rayCast({x, from, z}, {x, -1.0f, z});
        ASSERT_TRUE(hit.hit) << x << " " << z;
        // Every box has its top at -0.24 + 0.26 = 0.02.
        worst = std::max(worst, std::abs(hit.point.y - 0.02f));
        EXPECT_NEAR(hit.distance, from - 0.02f, 1e-3f) << x << " " << z << " from " << from;
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
      }
    }
  RecordProperty("worst_height_error_mm", std::to_string(worst * 1000.0f));
}

TEST(World, ContinuousCollisionStopsFastBodiesAtThinWalls) {
  for (bool continuous : {true, false}) {
    World w(WorldSettings{.gravity = {0, 0, 0}});
    BodyDesc wall;
    wall.shape = Shape::box({5, 5, 0.05f});  // 10 cm
    w.add(wall);
    BodyDesc bullet = dynamic(Shape::sphere(0.1f), {0, 0, 5});
    bullet.continuous = continuous;
    const BodyId b = w.add(bullet);
    // At 300 m/s the ball covers 6 m in a 0.02 s step, or 2 m in each of three substeps. It would
    // go from z = 1 to z = -1 without ever overlapping the wall, which it touches only within 0.15
    // m of z = 0.
    w.setLinearVelocity(b, {0, 0, -300});
    run(w, 0.2f);
    SCOPED_TRACE(continuous);
    // The unswept ball shows the test can fail: it tunnels straight through.
    EXPECT_EQ(w.position(b).z > 0.0f, continuous);
  }
}

TEST(World, DynamicAndKinematicSwitchAtRunTime) {
  World w;
  addGround(w);
  const BodyId b = w.add(dynamic(Shape::box({0.5f, 0.5f, 0.5f}), {0, 5, 0}, 20.0f));
  run(w, 0.2f);
  const float falling = w.position(b).y;
  EXPECT_LT(falling, 5.0f);
  w.setType(b, BodyType::Kinematic);
  EXPECT_EQ(w.type(b), BodyType::Kinematic);
  // A kinematic body reports zero mass, but the world keeps the described 20 kg and gives it back
  // on the switch to dynamic below.
  EXPECT_FLOAT_EQ(w.mass(b), 0.0f);
  run(w, 0.5f);
  EXPECT_FLOAT_EQ(w.position(b).y, falling) << "held where it was";
  w.setPose(b, {1, 4, 0}, glm::quat(1, 0, 0, 0));
  run(w, 0.1f);
  EXPECT_EQ(w.position(b), glm::vec3(1, 4, 0));
  w.setType(b, BodyType::Dynamic);
  EXPECT_FLOAT_EQ(w.mass(b), 20.0f);
  run(w, 3.0f);
  EXPECT_NEAR(w.position(b).y, 0.5f, 0.05f);
}

TEST(World, CentreOfMassOffsetKeepsTheOrigin) {
  World w(WorldSettings{.gravity = {0, 0, 0}});
  BodyDesc d = dynamic(Shape::box({1, 0.5f, 2}), {3, 2, 1}, 100.0f);
  d.centerOfMass = {0, -0.3f, 0.5f};
  d.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const BodyId b = w.add(d);
  EXPECT_NEAR(glm::length(w.position(b) - glm::vec3(3, 2, 1)), 0.0f, 1e-5f);
  // The quarter turn about y carries the offset's z onto x, so the centre of mass is at (3.5, 1.7,
  // 1) while position() still reports the origin.
  const glm::vec3 com = w.centerOfMassPosition(b);
  EXPECT_NEAR(glm::length(com - (glm::vec3(3, 2, 1) + d.rotation * d.centerOfMass)), 0.0f, 1e-5f);
  // A push through the centre of mass does not turn it.
  w.applyImpulse(b, {0, 0, 100}, com);
  EXPECT_LT(glm::length(w.angularVelocity(b)), 1e-5f);
  // 100 of impulse on 100 kg gives 1 m/s, and the inverse mass along a line through the centre is
  // likewise 1/100.
  EXPECT_NEAR(w.linearVelocity(b).z, 1.0f, 1e-5f);
  EXPECT_NEAR(w.inverseMassAlong(b, com, {0, 0, 1}), 0.01f, 1e-6f);
  // Away from the centre a push also turns the body, so the point yields more easily and its
  // inverse mass is larger.
  EXPECT_GT(w.inverseMassAlong(b, com + glm::vec3(0, 0, 2), {1, 0, 0}), 0.01f);
}

TEST(World, RemovalDuringAStepWaitsForItsEnd) {
  World w;
  addGround(w);
  const BodyId b = w.add(dynamic(Shape::sphere(0.5f), {0, 3, 0}));
  struct Remover : SubstepListener {
    BodyId target;
    int seen = 0;
    void substep(World& world, float) override {
      if (world.exists(target)) ++seen;
      // This runs in all three substeps, so removing a body that already awaits removal must be
      // harmless too.
      world.remove(target);
    }
  } remover;
  remover.target = b;
  w.addListener(&remover);
  w.step();
  EXPECT_EQ(remover.seen, 3) << "still there for the rest of the step";
  EXPECT_FALSE(w.exists(b));
  EXPECT_EQ(w.bodyCount(), 1u);
}

TEST(World, DrawnPosesLieBetweenTheLastTwoStepsAndATeleportJumps) {
  World w;
  const BodyId ball = w.add(dynamic(Shape::sphere(0.3f), {0, 10, 0}));
  BodyDesc k;
  k.type = BodyType::Kinematic;
  k.shape = Shape::box({0.5f, 0.5f, 0.5f});
  const BodyId lift = w.add(k);
  const BodyId wall = w.add([] { BodyDesc d; d.shape = Shape::box({1, 1, 1}); d.position = {5, 0, 0}; return d; }());
  run(w, 0.5f);
  glm::vec3 before = w.position(ball);
  // Placing the lift without the final false makes it a jump, so the first blend in the loop
  // starts from exactly this pose.
  w.setPose(lift, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  for (int i = 0; i < 20; ++i) {
    // the kinematic one sweeps along x, moved before each step as a component moves it
    w.setPose(lift, {0.1f * float(i + 1), 0, 0}, glm::angleAxis(0.05f * float(i + 1), glm::vec3(0, 1, 0)), false);
    w.step();
    const glm::vec3 last = w.position(ball);
    // Factor 1 is the pose after the newest step and 0 the one before it; both must match exactly,
    // without rounding from the blend.
    EXPECT_EQ(w.drawnPosition(ball, 1.0f), last);
    EXPECT_EQ(w.drawnPosition(ball, 0.0f), before);
    const glm::vec3 mid = w.drawnPosition(ball, 0.25f);
    EXPECT_NEAR(mid.y, before.y + (last.y - before.y) * 0.25f, 1e-5f);
    EXPECT_LT(mid.y, before.y) << "falling";
    EXPECT_GT(mid.y, last.y);
    // Step i takes the lift from 0.1 i to 0.1 (i + 1), so halfway at i = 3 is 0.35. This works
    // because setPose with false keeps the earlier pose to blend from.
    EXPECT_NEAR(w.drawnPosition(lift, 0.5f).x, 0.1f * float(i) + 0.05f, 1e-5f);
    EXPECT_NEAR(glm::angle(w.drawnRotation(lift, 0.5f)), 0.05f * float(i) + 0.025f, 1e-4f);
    before = last;
  }
  w.setPose(ball, {3, 4, 5}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(w.drawnPosition(ball, 0.3f), glm::vec3(3, 4, 5)) << "drawn where it landed, not swept across";
  EXPECT_EQ(w.drawnPosition(wall, 0.3f), glm::vec3(5, 0, 0));
}

TEST(World, SameInputsGiveTheSameRun) {
  // Each call builds its own world, so nothing carries over between runs. The boxes are 0.6 high
  // and start 0.7 apart, hence without overlap, and the small sideways shifts make the pile
  // collide unevenly.
  auto pile = [] {
    World w;
    addGround(w);
    std::vector<BodyId> boxes;
    for (int i = 0; i < 20; ++i)
      boxes.push_back(w.add(dynamic(Shape::box({0.3f, 0.3f, 0.3f}), {0.1f * float(i % 3), 0.7f * float(i) + 0.5f, 0.05f * float(i % 2)})));
    run(w, 4.0f);
    std::vector<glm::vec3> at;
    for (BodyId b : boxes) at.push_back(w.position(b));
    return at;
  };
  // The comparison is exact on purpose: a tolerance would hide runs that slowly drift apart.
  EXPECT_EQ(pile(), pile());
}

}  // namespace
}  // namespace kb::physics
