#pragma once
// Light data. A light's position and direction come from its object (see LightItem in FrameScene).
#include <glm/glm.hpp>

namespace kb::render {

enum class LightType { Directional, Point, Spot };

struct Light {
  LightType type = LightType::Point;
  glm::vec4 color{1.0f};        // linear RGB; alpha unused
  float intensity = 1.0f;        // multiplier of color
  float range = 10.0f;           // world units; point and spot light fall to zero here
  float spotAngle = 30.0f;       // degrees, full cone of a spot light
  bool enabled = true;           // off lights are skipped
  bool castShadows = false;      // only the sun's shadows are drawn
};

}  // namespace kb::render
