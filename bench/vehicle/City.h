#pragma once
// The stand-in city of the benchmarks: a ground plane and a grid of static blocks with streets between,
// and the 35 start places: 1 player, 30 traffic cars, 4 racers.

#include <vector>

#include <glm/glm.hpp>

namespace kb::bench {

inline constexpr int kBlocks = 18;           // per side: 324 blocks
inline constexpr float kPitch = 30.0f;       // m from block to block
inline constexpr float kBlockHalf = 10.0f;   // m: 20 m blocks, 10 m streets
inline constexpr int kCars = 35;

struct Block {
  glm::vec3 centre;
  glm::vec3 half;
};

inline std::vector<Block> cityBlocks() {
  std::vector<Block> blocks;
  for (int i = 0; i < kBlocks; ++i)
    for (int j = 0; j < kBlocks; ++j) {
      const float h = 4.0f + float((i * 7 + j * 13) % 5) * 3.0f;
      blocks.push_back({{(float(i) - kBlocks / 2) * kPitch, h, (float(j) - kBlocks / 2) * kPitch}, {kBlockHalf, h, kBlockHalf}});
    }
  return blocks;
}

// Cars spaced along the streets between block columns, all heading -z.
inline glm::vec3 startPlace(int car) {
  const int street = car % 7;
  const int row = car / 7;
  return {(float(street) - 3.0f) * kPitch + kPitch * 0.5f, 1.0f, float(row) * 12.0f + 40.0f};
}

// Inputs by role: car 0 is the player, 1..30 traffic cruising, 31..34 racers flat out.
struct Drive {
  float throttle, steer;
};
inline Drive driveFor(int car, int step) {
  if (car == 0) return {1.0f, step % 200 < 100 ? 0.2f : -0.2f};
  if (car <= 30) return {0.35f, (car % 3 - 1) * 0.05f};
  return {1.0f, 0.0f};
}

inline constexpr int kResetEvery = 250;  // steps (5 s): back to the start before anyone leaves the city

}  // namespace kb::bench
