#pragma once
// The counters the game adds to (coin and gem balances, experience, levels) stop at the 32-bit
// limits instead of wrapping round to the other end.
#include <cmath>
#include <cstdint>
#include <limits>

namespace kb {

inline constexpr int32_t kCounterMax = std::numeric_limits<int32_t>::max();
inline constexpr int32_t kCounterMin = std::numeric_limits<int32_t>::min();

// a + b, held within the int32 range
constexpr int32_t saturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = int64_t{a} + int64_t{b};
  if (sum > kCounterMax) return kCounterMax;
  if (sum < kCounterMin) return kCounterMin;
  return static_cast<int32_t>(sum);
}

// A whole count from a running float tally (the drift coins): the fraction dropped, held within
// the int32 range; a tally that is not a number counts 0.
inline int32_t wholeCount(float tally) {
  if (std::isnan(tally)) return 0;
  const double t = std::trunc(static_cast<double>(tally));
  if (t >= static_cast<double>(kCounterMax)) return kCounterMax;
  if (t <= static_cast<double>(kCounterMin)) return kCounterMin;
  return static_cast<int32_t>(t);
}

}  // namespace kb
