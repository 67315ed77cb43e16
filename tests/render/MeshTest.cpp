#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilders.h"

using namespace kb::render;

namespace {
// Every triangle's winding agrees with its vertex normals, normals are unit length, and for a
// convex shape centred on the origin they point away from the centre.
void expectFlatOutward(const MeshData& m, bool convexAroundOrigin, const char* what) {
  ASSERT_EQ(m.normals.size(), m.positions.size()) << what;
  ASSERT_EQ(m.uvs.size(), m.positions.size()) << what;
  ASSERT_EQ(m.indices.size() % 3, 0u) << what;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    ASSERT_LT(std::max({a, b, c}), m.positions.size()) << what;
    const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    ASSERT_GT(glm::length(face), 0.0f) << what << " degenerate triangle " << t / 3;
    for (uint32_t i : {a, b, c}) {
      EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f) << what;
      // flat shading: every corner carries the face's own normal
      EXPECT_GT(glm::dot(glm::normalize(face), m.normals[i]), 0.999f) << what << " triangle " << t / 3;
    }
    if (convexAroundOrigin) {
      const glm::vec3 centroid = (m.positions[a] + m.positions[b] + m.positions[c]) / 3.0f;
      EXPECT_GT(glm::dot(face, centroid), 0.0f) << what << " triangle " << t / 3 << " faces inward";
    }
  }
}
}  // namespace

TEST(MeshBuilders, ShapesAreFlatShadedOutwardAndSized) {
  struct Case {
    const char* name;
    MeshData mesh;
    size_t triangles;
    glm::vec3 min, max;
  };
  const Case cases[] = {
      {"box", box({2, 4, 6}), 12, {-1, -2, -3}, {1, 2, 3}},
      // 6 main quads + 12 chamfer quads + 8 corner triangles
      {"rounded box", roundedBox({2, 2, 2}, 0.2f), 6 * 2 + 12 * 2 + 8, {-1, -1, -1}, {1, 1, 1}},
      // 8 side quads + two octagon caps of 6 triangles each
      {"cylinder", cylinder(1.0f, 2.0f, 8), 8 * 2 + 2 * 6, {-1, -1, -1}, {1, 1, 1}},
      {"cylinder on X", cylinder(0.5f, 3.0f, 8, Axis::X), 8 * 2 + 2 * 6, {-1.5f, -0.5f, -0.5f}, {1.5f, 0.5f, 0.5f}},
      // two pole rings of triangles and two quad rings
      {"sphere", sphere(1.0f, 4, 4), 4 + 4 + 2 * 4 * 2, {-1, -1, -1}, {1, 1, 1}},
      {"wedge", wedge({2, 1, 4}), 2 + 2 + 2 + 1 + 1, {-1, -0.5f, -2}, {1, 0.5f, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.mesh.triangleCount(), c.triangles);
    expectFlatOutward(c.mesh, std::string(c.name) != "wedge", c.name);
    const Bounds b = c.mesh.bounds();
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(b.min[k], c.min[k], 0.02f);
      EXPECT_NEAR(b.max[k], c.max[k], 0.02f);
    }
  }
}

TEST(MeshBuilders, WedgeSlopeFacesUpAndForward) {
  // The wedge is not centred on its mass, so check its slope by hand: normal up and towards -Z.
  const MeshData m = wedge({2, 1, 4});
  expectFlatOutward(m, false, "wedge");
  bool slope = false;
  for (const auto& n : m.normals) slope |= n.y > 0.5f && n.z < -0.1f;
  EXPECT_TRUE(slope);
}

TEST(MeshBuilders, BevelIsClampedAndZeroBevelIsABox) {
  EXPECT_EQ(roundedBox({1, 1, 1}, 0.0f).triangleCount(), 12u);
  const MeshData huge = roundedBox({1, 2, 3}, 10.0f);  // bevel larger than the box
  expectFlatOutward(huge, true, "over-bevelled");
  EXPECT_NEAR(huge.bounds().max.x, 0.5f, 1e-5f);
}

TEST(MeshBuilders, PlaneSubdividesAndTiles) {
  const MeshData p = plane(10, 20, 4, 2, 3.0f);
  EXPECT_EQ(p.vertexCount(), 5u * 3u);
  EXPECT_EQ(p.triangleCount(), 4u * 2u * 2u);
  expectFlatOutward(p, false, "plane");
  EXPECT_GT(glm::dot(p.normals[0], glm::vec3(0, 1, 0)), 0.999f);
  EXPECT_FLOAT_EQ(p.uvs.back().x, 3.0f);
  EXPECT_NEAR(p.bounds().size().z, 20.0f, 1e-5f);
}

TEST(MeshCombine, PartsAreTransformedGroupedAndKeepTheirWinding) {
  const MeshData body = box({2, 1, 4});
  const MeshData wheel = cylinder(0.4f, 0.3f, 8, Axis::X);
  const glm::mat4 mirror = glm::scale(glm::translate(glm::mat4(1.0f), {-1, -0.5f, 1.5f}), {-1, 1, 1});
  const MeshData car = combine({
      {&body, glm::mat4(1.0f), 0, glm::vec4(1, 0, 0, 1)},
      {&wheel, glm::translate(glm::mat4(1.0f), {1, -0.5f, 1.5f}), 1, std::nullopt},
      {&wheel, mirror, 1, std::nullopt},  // a mirrored copy must not turn inside out
  });
  ASSERT_EQ(car.submeshes.size(), 2u);
  EXPECT_EQ(car.submeshes[0].indexStart, 0u);
  EXPECT_EQ(car.submeshes[0].indexCount, body.indices.size());
  EXPECT_EQ(car.submeshes[1].indexStart, body.indices.size());
  EXPECT_EQ(car.submeshes[1].indexCount, 2 * wheel.indices.size());
  EXPECT_EQ(car.vertexCount(), body.vertexCount() + 2 * wheel.vertexCount());
  expectFlatOutward(car, false, "car");
  // the body's colour is painted, the wheels keep white
  ASSERT_EQ(car.colors.size(), car.vertexCount());
  EXPECT_EQ(car.colors.front(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(car.colors.back(), glm::vec4(1.0f));
  const Bounds b = car.bounds();
  EXPECT_NEAR(b.min.x, -1.15f, 1e-4f);
  EXPECT_NEAR(b.min.y, -0.9f, 1e-4f);
  // every wheel triangle points away from its own hub
  for (size_t t = car.submeshes[1].indexStart; t < car.indices.size(); t += 3) {
    const glm::vec3 a = car.positions[car.indices[t]], bb = car.positions[car.indices[t + 1]], c = car.positions[car.indices[t + 2]];
    const glm::vec3 hub(a.x > 0 ? 1.0f : -1.0f, -0.5f, 1.5f);
    EXPECT_GT(glm::dot(glm::cross(bb - a, c - a), (a + bb + c) / 3.0f - hub), 0.0f);
  }
}

TEST(Mesh, EditBumpsVersionAndBounds) {
  Mesh m(box({1, 1, 1}), "crate");
  Mesh other(box({1, 1, 1}));
  EXPECT_NE(m.id(), other.id());
  const auto v = m.version();
  m.edit([](MeshData& d) {
    for (auto& p : d.positions) p *= 2.0f;
  });
  EXPECT_GT(m.version(), v);
  EXPECT_NEAR(m.bounds().max.x, 1.0f, 1e-6f);
  EXPECT_EQ(m.submeshCount(), 1u);
  EXPECT_EQ(m.submesh(0).indexCount, 36u);
}

TEST(Bounds, TransformedCoversRotatedBox) {
  Bounds b{{-1, -1, -1}, {1, 1, 1}};
  const Bounds r = b.transformed(glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 1, 0)));
  EXPECT_NEAR(r.max.x, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(r.max.y, 1.0f, 1e-5f);
  EXPECT_TRUE(Bounds::none().empty());
}
