#pragma once
// Camera data and the view/projection helpers. Objects look along their +Z with +Y up and +X
// to the right of the picture; the view matrix turns that into the GPU's looking-down -Z.
#include <glm/glm.hpp>

namespace kb::render {

enum class ClearMode { Sky, Color };

struct Camera {
  float fieldOfView = 60.0f;        // degrees, vertical
  float nearClip = 0.3f;            // world units
  float farClip = 1000.0f;          // world units
  ClearMode clear = ClearMode::Sky;  // Sky draws the render settings' sky material
  glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};  // used with ClearMode::Color, or when there is no sky

  glm::mat4 projection(float aspect) const;  // aspect = width / height
};

// World-to-view matrix of a camera placed by pose (its object's local-to-world matrix, without scale).
glm::mat4 viewFromPose(const glm::mat4& pose);
// A pose at eye whose +Z looks at target.
glm::mat4 lookAtPose(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

}  // namespace kb::render
