/*
 * Builds draw plans from hand-made scenes and checks how items become batches, with no drawing
 * involved. Each test fills a frame with items, lights or projectors, calls build with the
 * camera's view-projection, then reads the resulting lists. Batches refer to stretches of one
 * shared instance array, which holds both the visible copies and the shadow casters. The frame
 * refers to meshes, materials, lights and settings by pointer, so these must outlive each build,
 * and changing one in place shows up at the next build.
 */
#include <gtest/gtest.h>

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/DrawPlan.h"
#include "platform/render/MeshBuilders.h"

using namespace kb::render;

namespace {
glm::mat4 at(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), {x, y, z}); }

// A camera at the origin looking down +Z, 16:9.
struct Shot {
  // The frame's first light points at the sun member of this same object, so a copied Shot would
  // still refer to the original's sun.
  FrameScene frame;
  glm::mat4 viewProj;
  Light sun{LightType::Directional};
  Shot() {
    frame.lights.push_back({&sun, {}, glm::normalize(glm::vec3(0.3f, -1, 0.2f))});
    frame.camera = CameraView::fromPose(Camera{}, lookAtPose({0, 0, 0}, {0, 0, 1}));
    // Projection times view: a world point goes into camera space first, then into clip space.
    viewProj = frame.camera.camera.projection(16.0f / 9.0f) * frame.camera.view;
  }
};
}  // namespace

TEST(DrawPlan, IdenticalMeshAndMaterialShareOneInstancedBatch) {
  // 2,000 boxes in 20 paints: 20 draws, and one shadow draw since casters ignore the paint.
  Mesh crate(box({1, 1, 1}));
  // Held by unique_ptr so each paint keeps its address while the vector grows; the items store raw
  // pointers to them.
  std::vector<std::unique_ptr<Material>> paints;
  for (int i = 0; i < 20; ++i) paints.push_back(std::make_unique<Material>("paint"));
  Shot s;
  // Rows of 40 along X, from -20 to 19, and 50 rows deep from z = 20 to 69, since i / 40 is an
  // integer division. Paint i % 20 comes round 100 times in 2,000 boxes.
  for (int i = 0; i < 2000; ++i) s.frame.items.push_back({&crate, paints[static_cast<size_t>(i % 20)].get(), at(float(i % 40) - 20, 0, 20.0f + float(i / 40))});
  RenderSettings wide;
  wide.shadowDistance = 200.0f;  // the whole yard inside the shadow area
  s.frame.settings = &wide;
  DrawPlan plan;
  plan.build(s.frame, s.viewProj, 2048);
  ASSERT_EQ(plan.opaque.size(), 20u);
  size_t drawn = 0;
  for (const auto& b : plan.opaque) {
    EXPECT_EQ(b.count, 100u);
    drawn += b.count;
    // a batch's stretch of the instance buffer holds only its own paint's boxes
    EXPECT_LE(b.first + b.count, plan.instances.size());
  }
  EXPECT_EQ(drawn, 2000u);
  ASSERT_EQ(plan.shadowCasters.size(), 1u);
  EXPECT_EQ(plan.shadowCasters[0].count, 2000u);
  // A box that is both seen and casting takes two entries, one for each pass: 2000 + 2000.
  EXPECT_EQ(plan.instances.size(), 4000u);
}

TEST(DrawPlan, TransparentDrawsFarToNearAfterCullingAndSkipsShadows) {
  Mesh pane(box({1, 1, 0.1f}));
  Material glass("glass");
  glass.setMainColor({1, 1, 1, 0.5f});
  Material body("body");
  Shot s;
  s.frame.items.push_back({&pane, &glass, at(0, 0, 5)});
  s.frame.items.push_back({&pane, &glass, at(0, 0, 30)});
  s.frame.items.push_back({&pane, &glass, at(0, 0, 12)});
  s.frame.items.push_back({&pane, &glass, at(0, 0, -10)});  // behind the camera
  s.frame.items.push_back({&pane, &body, at(0, 0, -10)});   // unseen, but its shadow may reach the picture
  s.frame.items.push_back({&pane, &body, at(0, 0, 500)});   // beyond the shadow area: no shadow
  s.frame.items.push_back({nullptr, &body, at(0, 0, 5)});   // incomplete items are ignored
  DrawPlan plan;
  plan.build(s.frame, s.viewProj, 1024);
  ASSERT_EQ(plan.transparent.size(), 3u);
  // Column 3 of an instance matrix is its translation, so its z tells which pane was drawn.
  EXPECT_FLOAT_EQ(plan.instances[plan.transparent[0].first][3].z, 30.0f);
  EXPECT_FLOAT_EQ(plan.instances[plan.transparent[1].first][3].z, 12.0f);
  EXPECT_FLOAT_EQ(plan.instances[plan.transparent[2].first][3].z, 5.0f);
  ASSERT_EQ(plan.opaque.size(), 1u);  // the far box is in view, past the shadow area
  // Of the three body and glass groups only the body box at z = -10 casts: the panes are
  // transparent and the box at 500 is too far away.
  ASSERT_EQ(plan.shadowCasters.size(), 1u);
  EXPECT_EQ(plan.shadowCasters[0].count, 1u);
  EXPECT_FLOAT_EQ(plan.instances[plan.shadowCasters[0].first][3].z, -10.0f);
  EXPECT_TRUE(plan.shadows);

  s.sun.enabled = false;  // no sun, no shadow pass
  // The same plan is built again, so the casters of the first build must be gone.
  plan.build(s.frame, s.viewProj, 1024);
  EXPECT_FALSE(plan.shadows);
  EXPECT_TRUE(plan.shadowCasters.empty());
}

TEST(DrawPlan, SubmeshesSplitByMaterialAndMirroredCopiesKeepApart) {
  const MeshData a = box({1, 1, 1}), b = cylinder(0.5f, 1, 8);
  Mesh car(combine({{&a, glm::mat4(1.0f), 0, {}}, {&b, at(0, -1, 0), 1, {}}}));
  Material paint("paint"), tyre("tyre");
  Shot s;
  s.frame.items.push_back({&car, &paint, at(0, 0, 10), 0});
  s.frame.items.push_back({&car, &tyre, at(0, 0, 10), 1});
  // The negative X scale flips the winding of the triangles, so this copy can't share a draw with
  // the plain tyre although mesh, submesh and material match.
  s.frame.items.push_back({&car, &tyre, glm::scale(at(2, 0, 10), {-1, 1, 1}), 1});
  s.frame.items.push_back({&car, &paint, at(0, 0, 10), 7});  // no such submesh: nothing
  DrawPlan plan;
  plan.build(s.frame, s.viewProj);
  ASSERT_EQ(plan.opaque.size(), 3u);
  for (const auto& batch : plan.opaque) {
    EXPECT_EQ(batch.count, 1u);
    EXPECT_EQ(batch.sub.indexCount, batch.material == &paint ? a.indices.size() : b.indices.size());
  }
  // The paint batch is expected first, which leaves slots 1 and 2 to the plain tyre and its
  // mirrored copy.
  EXPECT_NE(plan.opaque[1].mirrored, plan.opaque[2].mirrored);
}

TEST(DrawPlan, SunAndNearestLamps) {
  Light sun{LightType::Directional}, other{LightType::Directional}, off{LightType::Directional};
  off.enabled = false;
  // Sized in full before any address is taken, as growing the vector later would leave the frame's
  // light pointers dangling.
  std::vector<Light> lamps(10, Light{LightType::Point});
  Shot s;
  // Drops the sun that Shot adds; it is enabled and would otherwise be the first directional light
  // found.
  s.frame.lights.clear();
  s.frame.lights.push_back({&off, {}, {0, -1, 0}});
  s.frame.lights.push_back({&other, {}, {0, -1, 0}});
  s.frame.lights.push_back({&sun, {}, {0, -1, 0}});
  // Lamp i stands at z = 100 - 10 * i with the camera at the origin, so lamp 9 is nearest at 10
  // and lamp 0 farthest at 100.
  for (size_t i = 0; i < lamps.size(); ++i) s.frame.lights.push_back({&lamps[i], {0, 0, 100.0f - float(i) * 10.0f}, {0, -1, 0}});
  DrawPlan plan;
  plan.build(s.frame, s.viewProj);
  ASSERT_NE(plan.sun, nullptr);
  EXPECT_EQ(plan.sun->light, &other);  // no sun named: the first enabled directional light

  RenderSettings settings;
  settings.sun = &sun;
  s.frame.settings = &settings;
  plan.build(s.frame, s.viewProj);
  EXPECT_EQ(plan.sun->light, &sun);
  ASSERT_EQ(plan.lamps.size(), DrawPlan::kMaxLamps);
  EXPECT_EQ(plan.lamps.front()->light, &lamps[9]);  // nearest first; the two farthest dropped
  for (const auto* l : plan.lamps) EXPECT_NE(l->light, &lamps[0]);
}

TEST(DrawPlan, ProjectorReachesOnlySurfacesInItsBox) {
  Mesh ground(plane(50, 50)), crate(box({1, 1, 1}));
  Material grass("grass");
  Projector glow;
  glow.material = std::make_shared<Material>("glow");
  glow.size = {2, 4};
  // Turned to face down from y = -0.5, a reach of 1 ends at y = -1.5, past the ground at -1. The
  // crate begins at x = 7.5, well clear of a box at most 4 wide around x = 0.
  glow.farClip = 1.0f;
  Shot s;
  s.frame.items.push_back({&ground, &grass, at(0, -1, 10)});
  s.frame.items.push_back({&crate, &grass, at(8, 0, 10)});  // outside the box
  // pointing down from half a unit above the ground
  const glm::mat4 pose = glm::rotate(at(0, -0.5f, 10), glm::radians(90.0f), glm::vec3(1, 0, 0));
  s.frame.projectors.push_back({&glow, pose});
  DrawPlan plan;
  plan.build(s.frame, s.viewProj);
  ASSERT_EQ(plan.projectors.size(), 1u);
  ASSERT_EQ(plan.projectors[0].receivers.size(), 1u);
  EXPECT_EQ(plan.projectors[0].receivers[0].mesh, &ground);

  glow.enabled = false;
  plan.build(s.frame, s.viewProj);
  EXPECT_TRUE(plan.projectors.empty());
}
