#pragma once
// A scene's environment: sky, ambient light, reflections, fog and which light is the sun.
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Light.h"
#include "platform/render/Material.h"

namespace kb::render {

// The graphics quality the engine draws at, whatever the scene: what the backend may spend on
// a frame. The collector copies it into each frame (FrameScene::quality).
struct Quality {
  int shadowMapSize = 2048;   // texels per side of the sun's shadow map; 0: no shadows
  float drawDistance = 0.0f;  // world units: nothing farther is drawn, and fog closes in before it; 0: the camera's far plane
  int maxParticles = -1;      // particles drawn per system; -1: all
  bool softShadows = true;    // 3 x 3 filtered shadow samples a pixel; false: one (the map's own 2 x 2 filter)
};

struct RenderSettings {
  std::shared_ptr<Material> skybox;           // ShaderKind::Sky material with kSkyTop/kSkyHorizon/kSkyBottom colours; null = camera clear colour
  // Hemispheric ambient: surfaces facing up get ambientSky, facing down ambientGround.
  glm::vec4 ambientSky{0.55f, 0.62f, 0.72f, 1.0f};      // the game's "ambient sky colour"
  glm::vec4 ambientEquator{0.42f, 0.42f, 0.40f, 1.0f};
  glm::vec4 ambientGround{0.26f, 0.24f, 0.22f, 1.0f};
  float ambientIntensity = 1.0f;
  std::shared_ptr<CubeMap> customReflection;  // used by materials without their own "_ReflectionCubeMap"
  float reflectionIntensity = 1.0f;
  bool fog = true;
  glm::vec4 fogColor{0.70f, 0.78f, 0.86f, 1.0f};
  float fogDensity = 0.006f;                  // exponential squared, per world unit
  const Light* sun = nullptr;                 // the shadow-casting directional light; null = the first enabled directional light
  float shadowDistance = 60.0f;               // world units from the camera covered by the sun's shadow
  float shadowStrength = 0.75f;               // 0 no darkening .. 1 black shadows
};

}  // namespace kb::render
