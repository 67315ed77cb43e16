#pragma once
// Collider shapes described as plain data; the world turns them into its own shapes.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kb::physics {

enum class ShapeType {
  Box,           // halfExtents
  Sphere,        // radius
  Capsule,       // radius, height (of the cylinder part), along local y
  ConvexHull,    // points
  Compound,      // children, each with a local pose
  TriangleMesh,  // points + indices (3 per triangle); static bodies and triggers only
  Plane,         // normal (unit) and planeConstant: points p with dot(normal, p) == planeConstant; static only
};

struct ShapeChild;

struct Shape {
  ShapeType type = ShapeType::Box;
  glm::vec3 halfExtents{0.5f};      // m, Box
  float radius = 0.5f;              // m, Sphere and Capsule
  float height = 1.0f;              // m, Capsule: length of the straight part
  std::vector<glm::vec3> points;    // m, ConvexHull and TriangleMesh vertices
  std::vector<uint32_t> indices;    // TriangleMesh: three per triangle
  std::vector<ShapeChild> children; // Compound
  glm::vec3 normal{0, 1, 0};        // Plane
  float planeConstant = 0.0f;       // m, Plane

  static Shape box(glm::vec3 halfExtents);
  static Shape sphere(float radius);
  static Shape capsule(float radius, float height);
  static Shape convexHull(std::vector<glm::vec3> points);
  static Shape triangleMesh(std::vector<glm::vec3> points, std::vector<uint32_t> indices);
  static Shape plane(glm::vec3 normal, float planeConstant);
  static Shape compound(std::vector<ShapeChild> children);
};

struct ShapeChild {
  Shape shape;
  glm::vec3 position{0.0f};                       // m, in the parent's frame
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};     // in the parent's frame
};

inline Shape Shape::box(glm::vec3 h) { Shape s; s.type = ShapeType::Box; s.halfExtents = h; return s; }
inline Shape Shape::sphere(float r) { Shape s; s.type = ShapeType::Sphere; s.radius = r; return s; }
inline Shape Shape::capsule(float r, float h) { Shape s; s.type = ShapeType::Capsule; s.radius = r; s.height = h; return s; }
inline Shape Shape::convexHull(std::vector<glm::vec3> p) { Shape s; s.type = ShapeType::ConvexHull; s.points = std::move(p); return s; }
inline Shape Shape::triangleMesh(std::vector<glm::vec3> p, std::vector<uint32_t> i) {
  Shape s; s.type = ShapeType::TriangleMesh; s.points = std::move(p); s.indices = std::move(i); return s;
}
inline Shape Shape::plane(glm::vec3 n, float c) { Shape s; s.type = ShapeType::Plane; s.normal = n; s.planeConstant = c; return s; }
inline Shape Shape::compound(std::vector<ShapeChild> c) { Shape s; s.type = ShapeType::Compound; s.children = std::move(c); return s; }

}  // namespace kb::physics
