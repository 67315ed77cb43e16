#include "platform/vehicle/Damage.h"

#include <algorithm>

namespace kb::vehicle {

void Damage::hit(glm::vec3 position, glm::vec3 direction, float speedChange) {
  if (!(speedChange > kMinSpeedChange)) return;
  const float depth = std::min(kMaxDepth, 0.015f * (speedChange - kMinSpeedChange));
  const float len = glm::length(direction);
  const glm::vec3 dir = len > 1e-6f ? direction / len : glm::vec3(0.0f);
  for (Dent& d : dents_) {
    if (glm::length(d.position - position) < kMergeRadius) {
      d.depth = std::min(kMaxDepth, d.depth + depth);
      return;
    }
  }
  // Many small knocks all over would grow the list without end; the body has only so many panels.
  if (dents_.size() >= 32) {
    auto shallow = std::min_element(dents_.begin(), dents_.end(), [](const Dent& a, const Dent& b) { return a.depth < b.depth; });
    *shallow = Dent{position, dir, depth};
    return;
  }
  dents_.push_back(Dent{position, dir, depth});
}

float Damage::total() const {
  float sum = 0.0f;
  for (const Dent& d : dents_) sum += d.depth;
  return sum;
}

}  // namespace kb::vehicle
