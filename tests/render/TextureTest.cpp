/*
 * Checks textures and cube maps by reading their pixels back in memory: writes and the version
 * counter, the procedural generators, decoding from a file or a byte buffer, and the sky gradient.
 * The version is how a test tells an accepted write from an ignored one, so it is read just before
 * the write in question. Failed loads are recognised by a null result, with the reason placed in
 * the error string.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <stb/stb_image_write.h>

#include "platform/render/TextureGen.h"

using namespace kb::render;

TEST(Texture, PixelsAndVersion) {
  Texture t(4, 2, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(t.pixels().size(), 4u * 2u * 4u);
  const auto v = t.version();
  t.setPixel(3, 1, glm::vec4(0, 1, 0, 0.5f));
  EXPECT_GT(t.version(), v);
  EXPECT_NEAR(t.pixel(3, 1).g, 1.0f, 1e-6f);
  // An alpha of one half has no exact eight-bit value (127/255 is 0.498, 128/255 is 0.502), hence
  // the wider tolerance than for full green.
  EXPECT_NEAR(t.pixel(3, 1).a, 0.5f, 0.01f);
  EXPECT_EQ(t.pixel(99, 99), t.pixel(3, 1));  // clamped read
  const auto v2 = t.version();
  t.setPixel(4, 0, glm::vec4(0));             // outside: ignored
  EXPECT_EQ(t.version(), v2);
  // A 2 by 2 picture needs 2 * 2 * 4 = 16 bytes, so three are refused and the width stays 4.
  t.setPixels(2, 2, std::vector<uint8_t>(3));  // wrong size: ignored
  EXPECT_EQ(t.width(), 4);
}

TEST(Texture, GeneratorsAreDeterministicAndShaped) {
  EXPECT_EQ(texgen::noise(32, 9, glm::vec4(0), glm::vec4(1))->pixels(), texgen::noise(32, 9, glm::vec4(0), glm::vec4(1))->pixels());
  EXPECT_NE(texgen::noise(32, 9, glm::vec4(0), glm::vec4(1))->pixels(), texgen::noise(32, 10, glm::vec4(0), glm::vec4(1))->pixels());
  auto c = texgen::checker(8, 2, glm::vec4(1), glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(c->pixel(0, 0), glm::vec4(1));
  // Two cells across 8 pixels are 4 pixels wide each, so x = 4 is the first pixel of the second
  // cell.
  EXPECT_EQ(c->pixel(4, 0), glm::vec4(0, 0, 0, 1));
  auto spot = texgen::softCircle(16, glm::vec4(1));
  EXPECT_GT(spot->pixel(8, 8).a, 0.9f);
  EXPECT_EQ(spot->pixel(0, 0).a, 0.0f);
  auto g = texgen::gradient(1, 16, glm::vec4(1), glm::vec4(0, 0, 0, 1));
  EXPECT_GT(g->pixel(0, 0).r, g->pixel(0, 15).r);
}

TEST(Texture, LoadReportsMissingAndCorruptFiles) {
  std::string error;
  EXPECT_EQ(Texture::load("/nonexistent/road.png", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/road.png"), std::string::npos);
  const uint8_t junk[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(Texture::loadMemory(junk, sizeof junk, &error), nullptr);
  EXPECT_EQ(Texture::loadMemory(nullptr, 0, &error), nullptr);
}

TEST(Texture, LoadsAPngFileTopRowFirst) {
  // a 1x2 picture: red on top, blue below
  const uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 255, 255};
  const std::string path = ::testing::TempDir() + "kb_render_load.png";
  ASSERT_TRUE(stbi_write_png(path.c_str(), 1, 2, 4, rgba, 4));
  std::string error;
  auto t = Texture::load(path, &error);
  // Removed before the assertions, so a failed load leaves no file behind.
  std::remove(path.c_str());
  ASSERT_NE(t, nullptr) << error;
  EXPECT_EQ(t->width(), 1);
  EXPECT_EQ(t->height(), 2);
  EXPECT_EQ(t->pixel(0, 0), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(t->pixel(0, 1), glm::vec4(0, 0, 1, 1));
}

TEST(CubeMap, SkyGradientRunsFromHorizonToZenith) {
  const glm::vec4 top(0.1f, 0.3f, 0.9f, 1), horizon(0.9f, 0.9f, 0.8f, 1), bottom(0.2f, 0.2f, 0.2f, 1);
  auto sky = CubeMap::skyGradient(16, top, horizon, bottom);
  ASSERT_TRUE(sky->complete());
  EXPECT_NEAR(sky->face(2)->pixel(8, 8).b, top.b, 0.05f);     // +Y looks straight up
  EXPECT_NEAR(sky->face(3)->pixel(8, 8).r, bottom.r, 0.05f);  // -Y straight down
  // a side face is brighter (closer to the horizon) at its middle row than at its top row
  EXPECT_GT(sky->face(4)->pixel(8, 8).r, sky->face(4)->pixel(8, 0).r);
  const auto v = sky->version();
  // The write goes through one face, yet the cube map's own version must change with it.
  sky->face(0)->setPixel(0, 0, glm::vec4(0));
  EXPECT_NE(sky->version(), v);
  EXPECT_NEAR(cubeDirection(0, 0.5f, 0.5f).x, 1.0f, 1e-6f);
  EXPECT_GT(cubeDirection(4, 0.5f, 0.0f).y, 0.5f);  // the first row of a side face is the top
}
