/*
 * Computes small textures from formulas, with no image files involved. The patterned generators
 * hand a colour function to one shared painter, which calls it per pixel with normalised and
 * integer coordinates and stores the result as bytes. Afterwards some generators change the filter
 * or wrap mode to suit the pattern. Grain and noise come from an integer hash rather than a random
 * generator, so the same arguments repeat the same picture.
 */
#include "platform/render/TextureGen.h"

#include <algorithm>
#include <cmath>

namespace kb::render::texgen {
namespace {
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Fills a new square or rectangular texture from f(u, v) with u, v at pixel centres.
template <class F>
std::shared_ptr<Texture> paint(int w, int h, F f) {
  // The constructor raises sizes below 1, so w and h are read back before they serve as loop
  // bounds and divisors.
  auto t = std::make_shared<Texture>(w, h);
  w = t->width();
  h = t->height();
  t->edit([&](std::vector<uint8_t>& px) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Sampling at centres keeps u and v off the borders: a width of 4 gives 0.125, 0.375,
        // 0.625 and 0.875.
        const glm::vec4 c = f((static_cast<float>(x) + 0.5f) / static_cast<float>(w), (static_cast<float>(y) + 0.5f) / static_cast<float>(h), x, y);
        uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        for (int k = 0; k < 4; ++k) p[k] = toByte(c[k]);
      }
  });
  return t;
}

// Unsigned arithmetic wraps by definition, so the overflow in these products is intended and gives
// the same value on each platform.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
}  // namespace

std::shared_ptr<Texture> solid(const glm::vec4& c) { return std::make_shared<Texture>(1, 1, c); }

std::shared_ptr<Texture> checker(int size, int cells, const glm::vec4& a, const glm::vec4& b) {
  cells = std::max(cells, 1);
  auto t = paint(size, size, [&](float u, float v, int, int) {
    const int cx = static_cast<int>(u * static_cast<float>(cells)), cy = static_cast<int>(v * static_cast<float>(cells));
    // Neighbouring cells differ by one in cx + cy, so the parity alternates; the top left cell is
    // even and gets a.
    return ((cx + cy) & 1) ? b : a;
  });
  // Linear filtering would blur the cell borders.
  t->filter = TextureFilter::Nearest;
  return t;
}

std::shared_ptr<Texture> gradient(int width, int height, const glm::vec4& top, const glm::vec4& bottom) {
  // With two rows v is 0.25 and 0.75, so neither row is purely top or bottom.
  auto t = paint(width, height, [&](float, float v, int, int) { return glm::mix(top, bottom, v); });
  t->wrap = TextureWrap::Clamp;
  return t;
}

std::shared_ptr<Texture> noise(int size, uint32_t seed, const glm::vec4& a, const glm::vec4& b, int octaves) {
  // The limit of 8 keeps the finest lattice at 4 << 7 = 512 cells.
  octaves = std::clamp(octaves, 1, 8);
  auto value = [&](float u, float v, int cells) {
    // Lattice corners wrap at the edge, so the noise tiles.
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto corner = [&](int cx, int cy) {
      // With 4 cells, corner 4 wraps to 0. Adding cells before the second modulo also brings
      // negative indices into range. The low 16 bits then scale to 0..1.
      return static_cast<float>(hash(static_cast<uint32_t>(((cx % cells) + cells) % cells), static_cast<uint32_t>(((cy % cells) + cells) % cells), seed) & 0xFFFF) / 65535.0f;
    };
    // Smoothstep weights have zero slope at the lattice lines, which hides the creases plain
    // linear blending would show.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return glm::mix(glm::mix(corner(x0, y0), corner(x0 + 1, y0), sx), glm::mix(corner(x0, y0 + 1), corner(x0 + 1, y0 + 1), sx), sy);
  };
  return paint(size, size, [&](float u, float v, int, int) {
    // Halving amplitudes sum to total, for example 0.9375 after four octaves; dividing by it
    // brings n back to 0..1.
    float n = 0, amp = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
      n += value(u, v, 4 << o) * amp;
      total += amp;
      amp *= 0.5f;
    }
    return glm::mix(a, b, n / total);
  });
}

std::shared_ptr<Texture> softCircle(int size, const glm::vec4& c) {
  auto t = paint(size, size, [&](float u, float v, int, int) {
    // Distance is 0 at the centre and 1 at the middle of a side; corners reach about 1.41, which
    // the clamp turns into no coverage.
    const float d = glm::length(glm::vec2(u, v) - 0.5f) * 2.0f;
    const float fall = std::clamp(1.0f - d, 0.0f, 1.0f);
    // Only alpha fades, while the colour stays constant, so filtering at the rim brings in no dark
    // fringe.
    return glm::vec4(glm::vec3(c), c.a * fall * fall * (3 - 2 * fall));
  });
  t->wrap = TextureWrap::Clamp;
  return t;
}

std::shared_ptr<Texture> glow(int size, const glm::vec4& c) {
  auto t = paint(size, size, [&](float u, float v, int, int) {
    const float d = glm::length(glm::vec2(u, v) - 0.5f) * 2.0f;
    const float fall = std::pow(std::clamp(1.0f - d, 0.0f, 1.0f), 1.6f);
    // The colour itself fades to black because adding black leaves a surface unchanged; c.a is not
    // used.
    return glm::vec4(glm::vec3(c) * fall, 1.0f);
  });
  t->wrap = TextureWrap::Clamp;
  return t;
}

std::shared_ptr<Texture> road(int size, const glm::vec4& asphalt, const glm::vec4& lines, int dashes) {
  dashes = std::max(dashes, 1);
  return paint(size, size, [&](float u, float v, int x, int y) {
    // a little grain keeps the asphalt from looking like plastic
    const float grain = static_cast<float>(hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 7u) & 0xFF) / 255.0f - 0.5f;
    // Grain runs from -0.5 to 0.5, so the asphalt shifts by at most 0.02 per channel.
    glm::vec4 c = asphalt + glm::vec4(glm::vec3(grain * 0.04f), 0.0f);
    const bool edge = (u > 0.04f && u < 0.07f) || (u > 0.93f && u < 0.96f);
    // Dashes fill the first 55% of each period. A whole number of periods fits in v, so the
    // pattern continues when the texture repeats.
    const bool centre = std::abs(u - 0.5f) < 0.015f && std::fmod(v * static_cast<float>(dashes), 1.0f) < 0.55f;
    if (edge || centre) c = lines;
    return c;
  });
}

std::shared_ptr<Texture> windows(int size, int columns, int rows, const glm::vec4& wall, const glm::vec4& glass) {
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  return paint(size, size, [&](float u, float v, int, int) {
    // The fractional part is the position within one window cell, so a single pane test serves the
    // whole facade.
    const float cu = std::fmod(u * static_cast<float>(columns), 1.0f), cv = std::fmod(v * static_cast<float>(rows), 1.0f);
    const bool pane = cu > 0.22f && cu < 0.78f && cv > 0.25f && cv < 0.72f;
    // Panes get lighter upwards: the white share is about 0.19 at the top edge and 0.07 at the
    // bottom.
    return pane ? glm::mix(glass, glm::vec4(1.0f), 0.25f * (1.0f - cv)) : wall;
  });
}

}  // namespace kb::render::texgen
