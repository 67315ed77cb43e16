#pragma once
// An object of a scene: a name, a tag, an active flag, a place in the hierarchy, a transform
// and its components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Transform.h"

namespace kb {

class Scene;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  // The transform, the components and the children all refer back to this object's address, so it
  // must not be copied.
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  Transform transform{*this};

  // [SECTION] activity
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool on);
  bool destroyed() const { return destroyed_; }

  // [SECTION] hierarchy
  GameObject* parent() const { return parent_; }
  // In sibling order; may include inactive and destroyed objects.
  const std::vector<GameObject*>& children() const { return children_; }
  // Ignored when the new parent is the current one, this object or one of its descendants. nullptr
  // makes it a root.
  void setParent(GameObject* parent, bool worldPositionStays = false);
  GameObject* child(std::size_t index) const;           // nullptr when out of range
  GameObject* findChild(std::string_view name) const;   // direct child by name (also inactive ones)
  GameObject* find(std::string_view path) const;        // "A/B/C" below this object
  GameObject* findDeep(std::string_view name) const;    // first descendant with that name, depth first
  std::string path() const;                             // "/Root/Child" from the scene root

  // [SECTION] components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    // The frame calls only the components whose type has an update of its own.
    using Base = void (Component::*)();
    c->phases_ = uint8_t((std::is_same_v<decltype(&T::update), Base> ? 0 : 1) |
                         (std::is_same_v<decltype(&T::fixedUpdate), Base> ? 0 : 2) |
                         (std::is_same_v<decltype(&T::lateUpdate), Base> ? 0 : 4));
    attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  Component* componentByTypeName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Scene& scene() const { return *scene_; }
  Engine& engine() const;
  uint64_t id() const { return id_; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }  // cleared when the object is freed

 private:
  friend class Scene;
  friend class Component;
  void attach(std::unique_ptr<Component> c);
  void propagateActivation(bool nowActive);
  // Appends to one shared list: this object's matches first, then each child's subtree in order.
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto* ch : children_) ch->collectInChildren<T>(out, includeInactive);
  }

  Scene* scene_;
  uint64_t id_;
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
  bool active_ = true;
  bool destroyed_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Shows or hides an object a scene may have left unset (any object field of a component may be).
inline void show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace kb
