/*
 * Passes a component's requests on to the engine that runs its scene: a change of enabled state
 * goes to Engine::updateEnableState, delayed calls and routines go to the scheduler under the
 * component and a name. The engine is reached through object_, which stays null until
 * GameObject::attach sets it, so a constructor must not use these calls.
 */
#include "platform/runtime/Component.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"

namespace kb {

Component::~Component() { token_->alive = false; }

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before the component has woken only the flag changes, and object_ is not touched.
  if (awoken_) engine().updateEnableState(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->activeInHierarchy(); }

const std::string& Component::tag() const { return object_->tag; }

std::string_view Component::typeName() const {
  const TypeInfo* t = engine().registry().of(*this);
  return t ? std::string_view(t->name) : std::string_view();
}

void Component::Invoke(std::string_view operation, float seconds) {
  Engine& e = engine();
  // A negative delay counts as zero: at time 10, seconds of -2 gives a due time of 10.
  // InvokeRepeating with a repeat of zero or less passes the same arguments as this call.
  e.scheduler().invoke(*this, operation, e.time().time + std::max(0.0f, seconds), 0.0);
}

void Component::InvokeRepeating(std::string_view operation, float seconds, float repeatSeconds) {
  Engine& e = engine();
  e.scheduler().invoke(*this, operation, e.time().time + std::max(0.0f, seconds), std::max(0.0f, repeatSeconds));
}

void Component::CancelInvoke(std::string_view operation) { engine().scheduler().cancel(*this, operation); }
void Component::CancelInvoke() { engine().scheduler().cancelAll(*this); }
bool Component::IsInvoking(std::string_view operation) const { return engine().scheduler().isInvoking(*this, operation); }

void Component::StartCoroutine(std::string_view name, Routine routine) {
  if (!routine.valid()) return;
  if (!object_->activeInHierarchy() || destroyed_) return;  // an inactive object runs no routines
  Engine& e = engine();
  e.scheduler().start(*this, name, std::move(routine), e.time().frameCount, e.time().time, e.time().unscaledTime);
}

void Component::StopCoroutine(std::string_view name) { engine().scheduler().stop(*this, name); }
void Component::StopAllCoroutines() { engine().scheduler().stopAll(*this); }

}  // namespace kb
