#include <gtest/gtest.h>

#include <memory>

#include "platform/render/FrameScene.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/TextureGen.h"

using namespace kb::render;

// Two renderers sharing one material see its change: tests/graphics/CollectTest.cpp, where the
// renderers, the collector and the draw plan take part.

TEST(Material, PropertiesFallBackAndTexturesClear) {
  Material m("Glass");
  EXPECT_EQ(m.mainColor(), glm::vec4(1.0f));
  EXPECT_FALSE(m.hasColor("_Tint"));
  EXPECT_EQ(m.color("_Tint", glm::vec4(0.5f)), glm::vec4(0.5f));
  EXPECT_FLOAT_EQ(m.getFloat("CuttOff", 0.25f), 0.25f);
  m.setFloat("_Occlusion", 0.4f);
  EXPECT_FLOAT_EQ(m.getFloat("_Occlusion"), 0.4f);

  auto dirt = texgen::noise(16, 3, glm::vec4(0), glm::vec4(1));
  m.setTexture("_EmissionMap", dirt);
  EXPECT_EQ(m.texture("_EmissionMap"), dirt.get());
  m.setTexture("_EmissionMap", nullptr);  // "none" in the game's words
  EXPECT_EQ(m.texture("_EmissionMap"), nullptr);
  EXPECT_EQ(m.mainTexture(), nullptr);

  auto sky = CubeMap::skyGradient(4, glm::vec4(0, 0, 1, 1), glm::vec4(1), glm::vec4(0.2f));
  m.setCubeMap("_ReflectionCubeMap", sky);
  EXPECT_EQ(m.cubeMap("_ReflectionCubeMap"), sky.get());
}

TEST(Material, KeywordsToggle) {
  Material m("Windows");
  EXPECT_FALSE(m.isKeywordEnabled("_EMISSION"));
  m.enableKeyword("_EMISSION");
  m.enableKeyword("_EMISSION");  // enabling twice is still one switch
  EXPECT_TRUE(m.isKeywordEnabled("_EMISSION"));
  m.disableKeyword("_EMISSION");
  EXPECT_FALSE(m.isKeywordEnabled("_EMISSION"));
  m.disableKeyword("_NOT_THERE");  // harmless
}

TEST(Material, TransparencyFollowsKindAlphaAndOverride) {
  struct Case {
    ShaderKind kind;
    float alpha;
    int fixedQueue;
    int queue;
  };
  const Case cases[] = {
      {ShaderKind::Lit, 1.0f, -1, queue::Geometry},
      {ShaderKind::Lit, 0.999f, -1, queue::Transparent},  // any alpha below one blends
      {ShaderKind::Unlit, 0.0f, -1, queue::Transparent},
      {ShaderKind::Transparent, 1.0f, -1, queue::Transparent},
      {ShaderKind::Particle, 1.0f, -1, queue::Transparent},
      {ShaderKind::Sky, 0.5f, -1, queue::Background},
      {ShaderKind::Lit, 0.5f, queue::Geometry, queue::Geometry},  // a fixed queue wins
  };
  for (const auto& c : cases) {
    Material m("m", c.kind);
    m.setMainColor({1, 1, 1, c.alpha});
    if (c.fixedQueue >= 0) m.setRenderQueue(c.fixedQueue);
    EXPECT_EQ(m.renderQueue(), c.queue) << static_cast<int>(c.kind) << " alpha " << c.alpha;
    EXPECT_EQ(m.isTransparent(), c.queue >= queue::Transparent);
  }
}

TEST(Camera, PoseLooksAlongPlusZ) {
  const glm::mat4 pose = lookAtPose({0, 2, -10}, {0, 2, 0});
  EXPECT_NEAR(pose[2].z, 1.0f, 1e-6f);
  const CameraView v = CameraView::fromPose(Camera{}, pose);
  // the target sits in front of the camera (negative view z) and +X stays on the right
  const glm::vec4 target = v.view * glm::vec4(0, 2, 0, 1);
  EXPECT_NEAR(target.z, -10.0f, 1e-5f);
  EXPECT_GT((v.view * glm::vec4(1, 2, 0, 1)).x, 0.0f);
  EXPECT_EQ(v.position, glm::vec3(0, 2, -10));
  const glm::vec4 clip = Camera{}.projection(16.0f / 9.0f) * target;
  EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-6f);
  EXPECT_GT(clip.z / clip.w, -1.0f);
  EXPECT_LT(clip.z / clip.w, 1.0f);
}
