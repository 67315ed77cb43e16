#pragma once
// The seeded random source of the game: a run with the same seed and inputs is reproducible.
#include <cstdint>
#include <random>

namespace kb {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void seed(uint64_t s) { engine_.seed(s); }
  int Range(int minInclusive, int maxExclusive);        // minInclusive when the range is empty
  float Range(float minInclusive, float maxInclusive);
  float value();                                        // 0..1 inclusive
  std::mt19937_64& engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace kb
