#pragma once
// What one frame draws: filled by the runtime's renderers, cameras and lights each frame and
// handed to the GPU backend. Pointers are borrowed for the frame; nothing here owns anything.
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderSettings.h"

namespace kb::render {

struct CameraView {
  Camera camera;                  // lens and clear settings
  glm::mat4 view{1.0f};           // world to view (viewFromPose)
  glm::vec3 position{0.0f};       // world

  // The view of a camera placed by pose (its object's local-to-world matrix).
  static CameraView fromPose(const Camera& c, const glm::mat4& pose);
};

struct LightItem {
  const Light* light = nullptr;
  glm::vec3 position{0.0f};       // world
  glm::vec3 direction{0, -1, 0};  // world, where the light shines (the object's +Z)
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  glm::mat4 world{1.0f};
  int submesh = -1;               // -1 draws every submesh with this material
  bool castShadows = true;
};

struct ParticleItem {
  const ParticleSystem* system = nullptr;
  const Material* material = nullptr;  // "_BaseMap" sprite and blend mode; null = soft white spots
};

struct ProjectorItem {
  const Projector* projector = nullptr;
  glm::mat4 world{1.0f};          // the projector's object; it projects along this +Z
};

struct FrameScene {
  CameraView camera;
  const RenderSettings* settings = nullptr;  // null = plain defaults, no sky
  Quality quality;                           // the engine's graphics quality this frame
  std::vector<LightItem> lights;
  std::vector<DrawItem> items;
  std::vector<ParticleItem> particles;
  std::vector<ProjectorItem> projectors;

  void clear();  // empties the lists, keeps their memory for the next frame
};

}  // namespace kb::render
