#pragma once
// A small repeatable number sequence for procedural content (streets, cities, props), so the
// same seed builds the same scene on every run and every standard library.
#include <algorithm>
#include <cstdint>

namespace kb::render {

struct Dice {
  uint32_t s;
  float next() {  // 0..1
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
  }
  float range(float a, float b) { return a + (b - a) * next(); }
  int pick(int n) { return std::min(n - 1, static_cast<int>(next() * static_cast<float>(n))); }
};

}  // namespace kb::render
