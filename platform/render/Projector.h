#pragma once
// A projector throws its material's "_ShadowTex" picture down its +Z axis onto whatever lies in
// its box (the under-glow under a car). The picture is tinted by "_BaseColor" and added to the
// lit surfaces, fading towards the far end of the box.
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Material.h"

namespace kb::render {

struct Projector {
  std::shared_ptr<Material> material;   // "_ShadowTex" picture, "_BaseColor" tint
  glm::vec2 size{2.0f, 4.0f};           // world units across (x) and along (y = the object's up axis) the picture
  float nearClip = 0.0f;                // world units along +Z where the projection starts
  float farClip = 1.5f;                 // and ends
  float intensity = 1.0f;
  bool enabled = true;
};

}  // namespace kb::render
