#pragma once
// A loaded scene: its build index and every object in it. A scene change destroys every object
// of the old scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/runtime/GameObject.h"

namespace kb {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, int buildIndex, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  Engine& engine() const { return engine_; }

  // Creates an object under parent (nullptr: a root object), active.
  GameObject& create(std::string name, GameObject* parent = nullptr);
  void destroy(GameObject& o);            // removed with its children at the end of the frame
  void destroy(Component& c);             // removed at the end of the frame

  // [SECTION] lookups (active objects unless said otherwise)
  GameObject* find(std::string_view nameOrPath) const;          // "Name" anywhere, or "/A/B" from the roots
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  // Components of a type are kept in a list per type (made on the first lookup of that type, then
  // kept on every add and removal), so these cost what the scene holds of T, not the whole scene.
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (Component* c : listOf<T>())
      if (counts(*c, includeInactive)) return cast<T>(c);
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : listOf<T>())
      if (counts(*c, includeInactive)) out.push_back(cast<T>(c));
    return out;
  }
  Component* findComponentByTypeName(std::string_view typeName, bool includeInactive = false) const;
  std::vector<GameObject*> roots() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // [SECTION] building: while a build is open, new components wake only when it closes, so the
  // builder can wire every field first. Builds nest; the outermost close wakes them in creation order.
  void beginBuild() { ++building_; }
  void endBuild();
  bool building() const { return building_ > 0; }

 private:
  friend class GameObject;
  friend class Engine;
  void componentAdded(Component& c);
  void wake(Component& c);
  void setLive(Component& c, bool live);  // c became (or stopped being) active and enabled

  // [SECTION] lists by type: in the order of their objects' creation, then of the object's components
  struct TypeList {
    bool (*matches)(const Component&);
    std::vector<Component*> items;  // also inactive ones; destroyed ones until the end of the frame
  };
  static int newTypeSlot();
  template <class T>
  static int typeSlot() {
    static const int slot = newTypeSlot();
    return slot;
  }
  template <class T>
  const std::vector<Component*>& listOf() const {
    const auto slot = static_cast<std::size_t>(typeSlot<T>());
    if (slot < typeLists_.size() && typeLists_[slot]) return typeLists_[slot]->items;
    return makeList(slot, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
  }
  const std::vector<Component*>& makeList(std::size_t slot, bool (*matches)(const Component&)) const;
  template <class T>
  static T* cast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
  }
  static bool counts(const Component& c, bool includeInactive) {
    return !c.destroyed_ && (includeInactive ? !c.object_->destroyed_ : c.object_->activeInHierarchy());
  }

  // [SECTION] what each frame calls: the active and enabled components that have an update, a
  // fixed update or a late update of their own, in creation order
  enum Phase { kUpdate, kFixedUpdate, kLateUpdate, kPhases };
  const std::vector<Component*>& live(Phase p) const { return live_[p]; }
  void removeDestroyed();  // end of frame
  void destroyAll();       // unload

  Engine& engine_;
  int buildIndex_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
  std::vector<Component*> components_;                // creation order; nullptr once removed
  std::vector<Component*> pendingWake_;
  mutable std::vector<std::unique_ptr<TypeList>> typeLists_;  // by typeSlot<T>()
  std::vector<Component*> live_[kPhases];
  uint64_t nextOrder_ = 0;                            // creation order of the scene's components
  int building_ = 0;
  bool hasDestroyed_ = false;
};

// RAII helper for Scene::beginBuild/endBuild.
class SceneBuild {
 public:
  explicit SceneBuild(Scene& s) : s_(s) { s_.beginBuild(); }
  ~SceneBuild() { s_.endBuild(); }
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;

 private:
  Scene& s_;
};

}  // namespace kb
