#pragma once
// Turns a FrameScene into what the GPU backend draws: instanced batches of identical
// mesh + submesh + material (so 2,000 boxes of 20 paints are 20 draws), the transparent items
// sorted back to front, the sun's shadow casters grouped by mesh alone, the projectors with the
// surfaces they reach, and the lights the shader takes. Pure data, so it is tested headless.
#include <vector>

#include "platform/render/FrameScene.h"

namespace kb::render {

struct PlannedBatch {
  const Mesh* mesh = nullptr;
  SubMesh sub;
  const Material* material = nullptr;  // null for shadow casters and projector receivers
  bool mirrored = false;               // its world matrices flip the winding
  size_t first = 0;                    // first world matrix in DrawPlan::instances
  size_t count = 0;
};

struct ProjectorPlan {
  const ProjectorItem* item = nullptr;
  glm::mat4 pose{1.0f};                // the projector's world matrix without scale
  std::vector<PlannedBatch> receivers; // opaque surfaces inside its box, one instance each
};

// Whether a box is inside the view volume of viewProj (a sphere test on the planes).
bool inView(const glm::mat4& viewProj, const Bounds& worldBounds);

class DrawPlan {
 public:
  static constexpr size_t kMaxLamps = 8;  // point and spot lights the shader takes

  // viewProj culls what the camera cannot see; shadowMapSize (texels per side, 0 = no shadows)
  // places the sun's shadow area and culls the casters outside it.
  void build(const FrameScene& scene, const glm::mat4& viewProj, int shadowMapSize = 0);

  std::vector<glm::mat4> instances;          // every batch reads its own stretch
  std::vector<PlannedBatch> opaque;          // by render queue, then mesh and material
  std::vector<PlannedBatch> transparent;     // by render queue, far to near within one
  std::vector<PlannedBatch> shadowCasters;   // by mesh and submesh
  std::vector<ProjectorPlan> projectors;
  const LightItem* sun = nullptr;            // the settings' sun, else the first enabled directional light
  std::vector<const LightItem*> lamps;       // enabled point and spot lights, nearest first, at most kMaxLamps
  bool shadows = false;                      // a sun and something in its shadow area
  glm::mat4 shadowMatrix{1.0f};              // world to the sun's shadow clip space
  float shadowDepthRange = 1.0f;             // world units between the shadow map's near and far planes
};

// The sun's shadow area for a camera: a box along sunDir around a point ahead of the camera,
// reach (world units) deep, snapped to whole texels of a mapSize map so shadow edges stay put
// while the camera moves. Returns world to shadow clip space; depthRange gets the box's depth.
glm::mat4 sunShadowMatrix(const CameraView& camera, const glm::vec3& sunDir, float reach, int mapSize, float* depthRange = nullptr);

}  // namespace kb::render
