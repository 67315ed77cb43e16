/*
 * Keeps the object tree and turns changes of activity into component calls. An object is active
 * only while it and all its ancestors are switched on and not destroyed, so SetActive and
 * setParent compare that answer before and after a change and call propagateActivation only when
 * it differs. That walk wakes components through the scene or lets the engine send onEnable and
 * onDisable. Tree links are bare pointers; an object owns just its components.
 */
#include "platform/runtime/GameObject.h"

#include <algorithm>

#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"

namespace kb {
namespace {
// Shared by the scenes of every engine in the process, so ids do not repeat between them.
uint64_t nextObjectId = 1;
}

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene), id_(nextObjectId++) {}
GameObject::~GameObject() { token_->alive = false; }

Engine& GameObject::engine() const { return scene_->engine(); }

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_ || o->destroyed_) return false;
  return true;
}

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  // Under an inactive parent the flag changes but this answer does not, so nothing is sent until
  // the parent is activated.
  const bool wasActive = activeInHierarchy();
  active_ = on;
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) propagateActivation(nowActive);
}

void GameObject::propagateActivation(bool nowActive) {
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    // While the scene is building nothing is woken here, and updateEnableState ignores components
    // that have not woken.
    if (nowActive && !c->awoken_ && !scene_->building()) {
      scene_->wake(*c);
    } else {
      // Routines end before onDisable is sent; delayed calls are not cancelled here.
      if (!nowActive) engine().scheduler().stopAll(*c);
      engine().updateEnableState(*c);
    }
  }
  for (auto* ch : children_)
    if (ch->active_) ch->propagateActivation(nowActive);  // a child switched off itself stays as it is
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  const bool wasActive = activeInHierarchy();
  // Read before relinking, while the old parent still applies. Scale is not carried over.
  Vec3 pos = transform.position();
  Quat rot = transform.rotation();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    transform.setPosition(pos);
    transform.setRotation(rot);
  }
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) propagateActivation(nowActive);
}

GameObject* GameObject::child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }

GameObject* GameObject::findChild(std::string_view n) const {
  for (auto* c : children_)
    if (!c->destroyed_ && c->name == n) return c;
  return nullptr;
}

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // Empty parts are skipped, so "/A//B" finds the same object as "A/B", and an empty path gives
    // this object. A missing part ends the search with nullptr.
    if (!part.empty()) cur = cur->findChild(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

GameObject* GameObject::findDeep(std::string_view n) const {
  for (auto* c : children_) {
    if (c->destroyed_) continue;
    if (c->name == n) return c;
    if (auto* d = c->findDeep(n)) return d;
  }
  return nullptr;
}

std::string GameObject::path() const {
  std::string p;
  for (const GameObject* o = this; o; o = o->parent_) p = "/" + o->name + p;
  return p;
}

Component* GameObject::componentByTypeName(std::string_view typeName) const {
  const Registry& reg = engine().registry();
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    // Climbs the registered base types, so a base's name also finds a derived component.
    for (const TypeInfo* t = reg.of(*c); t; t = t->base)
      if (t->name == typeName) return c.get();
  }
  return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c) {
  // Must be set before componentAdded, since the component reaches its engine through it.
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  scene_->componentAdded(ref);
}

}  // namespace kb
