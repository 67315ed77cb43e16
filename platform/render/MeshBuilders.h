#pragma once
// Procedural meshes in the game's flat-shaded low-poly look: every face has its own vertices and
// one normal, so lighting shows the facets. Shapes are centred on the origin unless noted; uvs
// run 0..1 across each face (planes tile instead).
#include <optional>
#include <vector>

#include "platform/render/Mesh.h"

namespace kb::render {

enum class Axis { X, Y, Z };

MeshData box(const glm::vec3& size);                          // full extents, world units
MeshData roundedBox(const glm::vec3& size, float bevel);       // edges and corners cut by bevel (clamped to half the smallest side)
MeshData cylinder(float radius, float height, int segments = 12, Axis axis = Axis::Y, bool caps = true);  // segments >= 3
MeshData plane(float width, float depth, int cellsX = 1, int cellsZ = 1, float uvTiling = 1.0f);  // in XZ, facing +Y; uv repeats uvTiling times
MeshData sphere(float radius, int rings = 6, int segments = 10);  // low poly; rings >= 2, segments >= 3
MeshData wedge(const glm::vec3& size);  // a ramp: full height at +Z, edge on the ground at -Z; base at y = -size.y / 2

// One piece of a combined mesh.
struct MeshPart {
  const MeshData* mesh = nullptr;
  glm::mat4 transform{1.0f};          // placement in the combined mesh
  int submesh = 0;                     // parts with the same number share a submesh (one material)
  std::optional<glm::vec4> color;      // paints the part's vertex colour
};
// Bake the parts into one mesh; its submeshes are numbered 0..the highest part number.
MeshData combine(const std::vector<MeshPart>& parts);

}  // namespace kb::render
