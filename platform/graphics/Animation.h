#pragma once
// The animator on an object: the render Animator's state machine, evaluated every frame, its
// poses written into the local transforms of the objects its tracks name (found below this object
// by name; "" is the object itself). Objects that a track names but that do not exist are left out.
#include <string>

#include "platform/render/Animator.h"
#include "platform/runtime/Component.h"

namespace kb {

class AnimatorComponent : public Component {
 public:
  render::Animator animator;
  float speed = 1.0f;  // multiplies the scaled frame time

  void SetTrigger(const std::string& name) { animator.setTrigger(name); }
  void ResetTrigger(const std::string& name) { animator.resetTrigger(name); }
  bool Play(const std::string& state);   // false (and no change) for an unknown state
  const std::string& currentState() const { return animator.currentState(); }

  void update() override;
  void apply();                          // writes the last evaluated pose to the targets
};

}  // namespace kb
