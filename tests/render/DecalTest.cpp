// Mesh decals: what a projector box cuts out of the surfaces, and the rays that place it.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "platform/render/Decal.h"
#include "platform/render/DrawPlan.h"
#include "platform/render/MeshBuilders.h"

namespace kb::render {
namespace {

// A closed cylinder wall around +Y (radius 1, 0..1 high) with outward normals: a curved panel
// with a far side for a deep box to reach.
MeshData cylinderWall(int segments = 24) {
  MeshData m;
  for (int k = 0; k <= segments; ++k) {
    const float a = 2.0f * glm::pi<float>() * static_cast<float>(k) / static_cast<float>(segments);
    const glm::vec3 n(std::sin(a), 0, std::cos(a));
    m.positions.push_back(n + glm::vec3(0, 0, 0));
    m.positions.push_back(n + glm::vec3(0, 1, 0));
    m.normals.push_back(n);
    m.normals.push_back(n);
  }
  for (uint32_t k = 0; k < static_cast<uint32_t>(segments); ++k) {
    const uint32_t a = 2 * k, b = a + 1, c = a + 2, d = a + 3;
    m.indices.insert(m.indices.end(), {a, c, b, b, c, d});  // counter-clockwise seen from outside
  }
  return m;
}

// A projector box at eye looking at target, w x h across and depth deep.
glm::mat4 boxAt(glm::vec3 centre, glm::vec3 lookDir, glm::vec3 size) {
  const glm::vec3 z = glm::normalize(lookDir);
  const glm::vec3 up = std::abs(z.y) > 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::vec3 x = glm::normalize(glm::cross(up, z)), y = glm::cross(z, x);
  glm::mat4 m(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0), glm::vec4(centre, 1));
  return glm::scale(m, size);
}

glm::vec3 triNormal(const MeshData& d, size_t t) {
  const glm::vec3 a = d.positions[d.indices[t * 3]], b = d.positions[d.indices[t * 3 + 1]], c = d.positions[d.indices[t * 3 + 2]];
  return glm::normalize(glm::cross(b - a, c - a));
}

TEST(Decal, CurvedPanelIsCutToTheBoxAndOnlyItsNearSideIsKept) {
  const MeshData wall = cylinderWall();
  const DecalOptions opt;
  // the box is deep enough to reach right through the cylinder to its far side
  const glm::mat4 box = boxAt({0, 0.5f, 0}, {0, 0, -1}, {1.2f, 0.6f, 3.0f});
  const MeshData d = buildDecal({{&wall, glm::mat4(1.0f)}}, box, glm::mat4(1.0f), opt);
  ASSERT_GT(d.triangleCount(), 4u);
  ASSERT_EQ(d.uvs.size(), d.positions.size());
  ASSERT_EQ(d.normals.size(), d.positions.size());
  const glm::mat4 toBox = glm::inverse(box);
  float minZ = 10, maxZ = -10;
  for (size_t i = 0; i < d.positions.size(); ++i) {
    const glm::vec3 p = d.positions[i];
    const glm::vec3 b = glm::vec3(toBox * glm::vec4(p - d.normals[i] * opt.lift, 1));
    for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(b[a]), 0.5f + 1e-4f) << "vertex " << i << " leaves the box on axis " << a;
    EXPECT_GT(p.z, 0.0f) << "vertex " << i << " lies on the far side of the cylinder";
    EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 1.0f + opt.lift, 0.02f) << "lifted just off the wall";
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
    EXPECT_NEAR(d.uvs[i].x, b.x + 0.5f, 1e-4f);
    EXPECT_NEAR(d.uvs[i].y, b.y + 0.5f, 1e-4f);
  }
  EXPECT_GT(maxZ - minZ, 0.15f) << "the picture bends round the wall rather than lying flat";
  for (size_t t = 0; t < d.triangleCount(); ++t)
    EXPECT_GT(glm::dot(triNormal(d, t), glm::vec3(0, 0, 1)), std::cos(glm::radians(80.0f)) - 1e-3f) << "triangle " << t << " faces away";
}

TEST(Decal, FacesTurnedTooFarFromTheProjectorAreDropped) {
  // a unit plane facing +Y, tilted about X; the projector looks straight down
  struct Case {
    float tiltDegrees;
    bool kept;
  };
  const MeshData plane = render::plane(2, 2);
  for (const Case c : {Case{0, true}, Case{60, true}, Case{78, true}, Case{84, false}, Case{120, false}, Case{180, false}}) {
    const glm::mat4 world = glm::rotate(glm::mat4(1.0f), glm::radians(c.tiltDegrees), glm::vec3(1, 0, 0));
    const MeshData d = buildDecal({{&plane, world}}, boxAt({0, 0, 0}, {0, -1, 0}, {0.5f, 0.5f, 1.0f}), glm::mat4(1.0f));
    EXPECT_EQ(d.triangleCount() > 0, c.kept) << c.tiltDegrees << " degrees";
  }
}

TEST(Decal, StickerAcrossAPanelEdgeWrapsOntoBothPanels) {
  const MeshData cube = render::box({2, 2, 2});
  // looking at the vertical edge between the +X and +Z faces, from 45 degrees between them
  const MeshData d = buildDecal({{&cube, glm::mat4(1.0f)}}, boxAt({1, 0, 1}, {-1, 0, -1}, {1.0f, 0.8f, 1.0f}), glm::mat4(1.0f));
  int onX = 0, onZ = 0;
  for (size_t t = 0; t < d.triangleCount(); ++t) {
    const glm::vec3 n = triNormal(d, t);
    if (n.x > 0.99f) ++onX;
    if (n.z > 0.99f) ++onZ;
    EXPECT_LT(std::abs(n.y), 0.01f) << "the top and bottom are edge-on to the projector and stay bare";
  }
  EXPECT_GT(onX, 0);
  EXPECT_GT(onZ, 0);
  // the picture runs on across the edge: the +Z face holds one half of it (u from the edge up to
  // 1, towards -X), the +X face the other, and both meet at the edge at u = 0.5
  float minUonZ = 2, maxUonX = -1;
  for (size_t i = 0; i < d.positions.size(); ++i) {
    if (d.normals[i].z > 0.99f) minUonZ = std::min(minUonZ, d.uvs[i].x);
    if (d.normals[i].x > 0.99f) maxUonX = std::max(maxUonX, d.uvs[i].x);
  }
  EXPECT_NEAR(minUonZ, 0.5f, 0.02f);
  EXPECT_NEAR(maxUonX, 0.5f, 0.02f);
}

TEST(Decal, OutputFrameAndMirroredSurfacesKeepTheFrontOutwards) {
  const MeshData plane = render::plane(2, 2);
  const glm::mat4 box = boxAt({0, 0, 0}, {0, -1, 0}, {0.5f, 0.5f, 1.0f});
  const glm::mat4 mirroredWorld = glm::scale(glm::mat4(1.0f), {-1, 1, 1});
  const glm::mat4 out = glm::translate(glm::mat4(1.0f), {3, 0, 0});
  for (const glm::mat4& world : {glm::mat4(1.0f), mirroredWorld}) {
    const MeshData d = buildDecal({{&plane, world}}, box, out);
    ASSERT_GT(d.triangleCount(), 0u);
    for (size_t t = 0; t < d.triangleCount(); ++t) EXPECT_GT(triNormal(d, t).y, 0.99f);
    for (const glm::vec3& p : d.positions) EXPECT_NEAR(p.x + 3.0f, std::clamp(p.x + 3.0f, -0.25f, 0.25f), 1e-4f) << "given in the output frame";
  }
}

TEST(Decal, RayMeetsTheNearestTriangleWithinReach) {
  const MeshData cube = render::box({2, 2, 2});
  const glm::mat4 far = glm::translate(glm::mat4(1.0f), {0, 0, -10});
  const std::vector<DecalSurface> s{{&cube, far}, {&cube, glm::mat4(1.0f)}};
  auto hit = raySurfaces(s, {0, 0, 5}, {0, 0, -1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->surface, 1u);
  EXPECT_NEAR(hit->point.z, 1.0f, 1e-4f);
  EXPECT_NEAR(hit->normal.z, 1.0f, 1e-4f);
  EXPECT_FALSE(raySurfaces(s, {0, 0, 5}, {0, 0, -1}, 3.5f)) << "beyond reach";
  EXPECT_FALSE(raySurfaces(s, {0, 3, 5}, {0, 0, -1}, 100)) << "passes above";
  EXPECT_FALSE(raySurfaces({{&cube, glm::mat4(1.0f)}}, {0, 0, 0}, {1, 0, 0}, 100)) << "from inside the box: its insides let the ray through";
  auto mirrored = raySurfaces({{&cube, glm::scale(glm::mat4(1.0f), {-1, 1, 1})}}, {5, 0, 0}, {-1, 0, 0}, 100);
  ASSERT_TRUE(mirrored) << "a mirrored copy keeps its outsides";
  EXPECT_NEAR(mirrored->normal.x, 1.0f, 1e-4f);
}

TEST(Decal, DrawnAfterTheGlassItLiesOnWhicheverIsNearer) {
  const Mesh pane(render::plane(1, 1));
  Material glass("Glass", ShaderKind::Transparent), sticker("Sticker", ShaderKind::Transparent);
  sticker.setRenderQueue(queue::Decal);
  FrameScene scene;
  scene.camera = CameraView::fromPose(Camera{}, lookAtPose({0, 5, 0}, {0, 0, 0}, {0, 0, 1}));
  // the sticker's box centre a little nearer the eye than the pane's, then a little farther
  for (float y : {0.01f, -0.01f}) {
    scene.items = {{&pane, &sticker, glm::translate(glm::mat4(1.0f), {0, y, 0})}, {&pane, &glass, glm::mat4(1.0f)}};
    DrawPlan plan;
    plan.build(scene, Camera{}.projection(16.0f / 9.0f) * scene.camera.view);
    ASSERT_EQ(plan.transparent.size(), 2u);
    EXPECT_EQ(plan.transparent[0].material, &glass);
    EXPECT_EQ(plan.transparent[1].material, &sticker);
  }
}

}  // namespace
}  // namespace kb::render
