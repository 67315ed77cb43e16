/*
 * Draws share one engine_, so the order of calls decides the results for a seed.
 */
#include "platform/runtime/Random.h"

namespace kb {

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(engine_);
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
  return d(engine_);
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace kb
