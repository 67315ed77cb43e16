#pragma once
// A mesh: vertex streams, triangle indices split into submeshes, bounds, and a version the GPU
// copy compares against. Meshes are shared by pointer between renderers; editing one through
// edit() bumps its version so every renderer picks the change up on the next frame.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kb::render {

// Axis-aligned box.
struct Bounds {
  glm::vec3 min{0.0f};  // world units
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  bool empty() const { return max.x < min.x || max.y < min.y || max.z < min.z; }
  void include(const glm::vec3& p);            // grow to contain p
  Bounds transformed(const glm::mat4& m) const;  // box around the eight transformed corners
  static Bounds none();                        // an empty box that include() grows from
};

// A run of indices drawn with one material.
struct SubMesh {
  uint32_t indexStart = 0;  // first index
  uint32_t indexCount = 0;  // number of indices (3 per triangle)
};

// The raw streams. normals, uvs and colors are empty or as long as positions.
struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;    // optional per-vertex colour, multiplied with the material colour
  std::vector<uint32_t> indices;    // triangles, counter-clockwise seen from the front
  std::vector<SubMesh> submeshes;   // empty = one submesh over all indices

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  Bounds bounds() const;
  // Append other (optionally transformed) as one more submesh, or merged into the last one.
  void append(const MeshData& other, const glm::mat4& transform, bool asNewSubmesh);
  void setColor(const glm::vec4& c);  // fill the colour stream with one colour
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(MeshData data, std::string name = {});

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const MeshData& data() const { return data_; }
  void set(MeshData data);                        // replace everything
  void edit(const std::function<void(MeshData&)>& change);  // change in place, then bump the version
  uint64_t id() const { return id_; }             // unique per mesh object in this process
  uint64_t version() const { return version_; }   // bumped on every change
  const Bounds& bounds() const { return bounds_; }  // local space
  size_t submeshCount() const { return data_.submeshes.empty() ? 1 : data_.submeshes.size(); }
  SubMesh submesh(size_t i) const;                // whole mesh when there are no submeshes

 private:
  void changed();
  MeshData data_;
  std::string name_;
  Bounds bounds_ = Bounds::none();
  uint64_t id_ = nextId();
  uint64_t version_ = 1;
  static uint64_t nextId();
};

}  // namespace kb::render
