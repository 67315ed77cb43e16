#pragma once
// Body damage: dents from hard hits, as data the renderer deforms the body with; repair() clears them.

#include <vector>

#include <glm/glm.hpp>

namespace kb::vehicle {

struct Dent {
  glm::vec3 position{0.0f};  // m, body frame, on the hull where the hit landed
  glm::vec3 direction{0.0f}; // unit, body frame, the way the panel was pushed
  float depth = 0.0f;        // m
};

class Damage {
 public:
  static constexpr float kMinSpeedChange = 2.5f;  // m/s: softer knocks leave no mark
  static constexpr float kMaxDepth = 0.25f;       // m
  static constexpr float kMergeRadius = 0.6f;     // m: hits closer than this deepen the same dent

  // A hit changed the car's speed by `speedChange` (m/s) at `position`, pushing along `direction`.
  void hit(glm::vec3 position, glm::vec3 direction, float speedChange);
  void repair() { dents_.clear(); }
  const std::vector<Dent>& dents() const { return dents_; }
  float total() const;  // m, summed depth: 0 for a clean car

 private:
  std::vector<Dent> dents_;
};

}  // namespace kb::vehicle
