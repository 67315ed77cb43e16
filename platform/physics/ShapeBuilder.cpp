/*
 * Turns a plain shape description into Bullet collision shapes. build() makes one shape and calls
 * itself for the children of a compound, handing each finished shape to the BuiltShape. Bullet's
 * compounds and meshes hold bare pointers to their parts, so that BuiltShape must live as long as
 * its root is in use. buildShape() fills a local one and moves it to the caller only on success,
 * so a refused description leaves out untouched.
 */
#include "platform/physics/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

namespace kb::physics::detail {
namespace {

// The returned pointer is owned by out.shapes; null means the description was refused.
btCollisionShape* build(const Shape& s, BuiltShape& out) {
  std::unique_ptr<btCollisionShape> made;
  switch (s.type) {
    case ShapeType::Box:
      if (s.halfExtents.x <= 0 || s.halfExtents.y <= 0 || s.halfExtents.z <= 0) return nullptr;
      made = std::make_unique<btBoxShape>(toBt(s.halfExtents));
      break;
    case ShapeType::Sphere:
      if (s.radius <= 0) return nullptr;
      made = std::make_unique<btSphereShape>(s.radius);
      break;
    case ShapeType::Capsule:
      // A height of 0 is allowed: the two caps then meet and form a sphere.
      if (s.radius <= 0 || s.height < 0) return nullptr;
      made = std::make_unique<btCapsuleShape>(s.radius, s.height);
      break;
    case ShapeType::ConvexHull: {
      // Fewer than four points can't enclose a volume.
      if (s.points.size() < 4) return nullptr;
      auto hull = std::make_unique<btConvexHullShape>();
      // The false puts off the bounding box update, which then runs once after the loop instead of
      // for each point.
      for (auto p : s.points) hull->addPoint(toBt(p), false);
      hull->recalcLocalAabb();
      hull->optimizeConvexHull();
      // Bullet grows a hull by its margin (4 cm by default): visible as floating on small props.
      hull->setMargin(0.01f);
      made = std::move(hull);
      break;
    }
    case ShapeType::Plane:
      if (glm::length(s.normal) < 1e-6f) return nullptr;
      made = std::make_unique<btStaticPlaneShape>(toBt(glm::normalize(s.normal)), s.planeConstant);
      break;
    case ShapeType::TriangleMesh: {
      if (s.points.empty() || s.indices.size() < 3 || s.indices.size() % 3 != 0) return nullptr;
      // Bullet reads vertices by these indices, so one past the end would read outside the vertex
      // array.
      for (uint32_t i : s.indices)
        if (i >= s.points.size()) return nullptr;
      auto& verts = out.vertexData.emplace_back();
      verts.reserve(s.points.size() * 3);
      for (auto p : s.points) verts.insert(verts.end(), {p.x, p.y, p.z});
      auto& idx = out.indexData.emplace_back(s.indices.begin(), s.indices.end());
      // The mesh refers to verts and idx by address and copies neither, which is why both live in
      // out. The strides say three packed numbers per entry: vertex 2 starts at element 6.
      btIndexedMesh mesh;
      mesh.m_numTriangles = static_cast<int>(idx.size() / 3);
      mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(idx.data());
      mesh.m_triangleIndexStride = 3 * sizeof(int);
      mesh.m_numVertices = static_cast<int>(s.points.size());
      mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(verts.data());
      mesh.m_vertexStride = 3 * sizeof(btScalar);
      auto array = std::make_unique<btTriangleIndexVertexArray>();
      array->addIndexedMesh(mesh, PHY_INTEGER);
      made = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
      // The mesh shape points at this array, and moving the unique_ptr leaves the array where it
      // is.
      out.meshes.push_back(std::move(array));
      break;
    }
    case ShapeType::Compound: {
      if (s.children.empty()) return nullptr;
      auto compound = std::make_unique<btCompoundShape>();
      for (const auto& c : s.children) {
        // Checked at each level, since a nested compound comes back through build().
        if (c.shape.type == ShapeType::Plane || c.shape.type == ShapeType::TriangleMesh) return nullptr;
        btCollisionShape* child = build(c.shape, out);
        if (!child) return nullptr;
        compound->addChildShape(btTransform(toBt(c.rotation), toBt(c.position)), child);
      }
      made = std::move(compound);
      break;
    }
  }
  // Taken before the move, which leaves made empty.
  btCollisionShape* raw = made.get();
  out.shapes.push_back(std::move(made));
  return raw;
}

}  // namespace

bool buildShape(const Shape& shape, glm::vec3 comOffset, BuiltShape& out) {
  BuiltShape built;
  btCollisionShape* root = build(shape, built);
  if (!root) return false;
  if (comOffset != glm::vec3(0.0f)) {
    // Bullet puts the centre of mass at the body origin, so the collider is shifted the other way.
    auto shifted = std::make_unique<btCompoundShape>();
    // With a centre of mass at (0, -0.3, 0) the collider moves up by 0.3, so the body origin falls
    // on that centre. The wrapper becomes the new root and the old one its only child.
    shifted->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(-comOffset)), root);
    root = shifted.get();
    built.shapes.push_back(std::move(shifted));
  }
  built.root = root;
  out = std::move(built);
  return true;
}

}  // namespace kb::physics::detail
