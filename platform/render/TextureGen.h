#pragma once
// Procedural textures for the low-poly look. None of them carry text.
#include <memory>

#include "platform/render/Texture.h"

namespace kb::render::texgen {

std::shared_ptr<Texture> solid(const glm::vec4& c);                                            // 1x1
std::shared_ptr<Texture> checker(int size, int cells, const glm::vec4& a, const glm::vec4& b);   // cells per side
std::shared_ptr<Texture> gradient(int width, int height, const glm::vec4& top, const glm::vec4& bottom);  // vertical
std::shared_ptr<Texture> noise(int size, uint32_t seed, const glm::vec4& a, const glm::vec4& b, int octaves = 4);  // tileable value noise
std::shared_ptr<Texture> softCircle(int size, const glm::vec4& c);       // round spot, alpha falling to 0 at the rim (particles)
std::shared_ptr<Texture> glow(int size, const glm::vec4& c);              // wide soft spot on black, for additive projectors
std::shared_ptr<Texture> road(int size, const glm::vec4& asphalt, const glm::vec4& lines, int dashes = 4);  // lane lines along v
std::shared_ptr<Texture> windows(int size, int columns, int rows, const glm::vec4& wall, const glm::vec4& glass);  // building facade

}  // namespace kb::render::texgen
