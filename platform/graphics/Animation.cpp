/*
 * Poses objects from an animator: update advances the state machine by the scaled frame time,
 * apply copies the pose into local transforms, and Play does both at once with a zero step.
 */
#include "platform/graphics/Animation.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

namespace kb {

bool AnimatorComponent::Play(const std::string& state) {
  if (!animator.play(state)) return false;
  animator.evaluate(0.0f);  // the first pose shows this frame, not one frame late
  apply();
  return true;
}

void AnimatorComponent::update() {
  animator.evaluate(engine().time().deltaTime * speed);
  apply();
}

void AnimatorComponent::apply() {
  GameObject& self = gameObject();
  for (const auto& [target, pose] : animator.pose()) {
    GameObject* o = target.empty() ? &self : self.findDeep(target);
    if (!o) continue;
    // Channels the pose does not hold keep their present value.
    if (pose.position) o->transform.localPosition = *pose.position;
    if (pose.rotation) o->transform.localRotation = *pose.rotation;
    if (pose.scale) o->transform.localScale = *pose.scale;
  }
}

}  // namespace kb
