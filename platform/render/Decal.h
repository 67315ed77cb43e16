#pragma once
// Mesh decals: a picture laid onto existing surfaces as a mesh of its own. The projector is a box
// (the unit cube -0.5..0.5 on each axis of its world matrix, so the matrix's scale is the box's
// size) that looks along its +Z; the triangles of the given meshes inside the box are cut to it,
// the ones turned away from the projector are dropped, what is left is lifted a little off the
// surface and given the picture's coordinates from the box (u along +X, v along +Y). A sticker
// laid over the bend of a panel therefore follows the bend and never shows through on the far side.
//
// Also the ray test the placement of a decal needs: a ray against the triangles of meshes.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace kb::render {

// One mesh the decal may land on, where it stands in the world.
struct DecalSurface {
  const MeshData* mesh = nullptr;
  glm::mat4 world{1.0f};
  int submesh = -1;  // -1: every submesh
};

struct DecalOptions {
  float maxAngleDegrees = 80.0f;  // faces turned further than this from facing the projector are dropped
  float lift = 0.004f;            // world units the decal stands off the surface, along the surface normal
};

// The decal mesh of a projector box, in the space of outFrame (a world matrix: the result is
// drawn with it). Normals follow the surface; the vertex colour stream is left empty.
MeshData buildDecal(const std::vector<DecalSurface>& surfaces, const glm::mat4& box, const glm::mat4& outFrame,
                    const DecalOptions& options = {});

// Where a ray first meets the outside of the surfaces' triangles (the side their normals, or else
// their counter-clockwise winding, give); their insides let it through.
struct SurfaceHit {
  float distance = 0.0f;        // world units along the ray
  glm::vec3 point{0.0f};        // world
  glm::vec3 normal{0, 1, 0};    // world, unit, the outside of the surface
  size_t surface = 0;           // index into the surfaces given
};
std::optional<SurfaceHit> raySurfaces(const std::vector<DecalSurface>& surfaces, const glm::vec3& origin,
                                      const glm::vec3& direction, float maxDistance);

}  // namespace kb::render
