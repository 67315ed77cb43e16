#pragma once
// A loaded scene: its build index and every object in it. A scene change destroys every object
// of the old scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_)
      if (!o->destroyed_ && (includeInactive || o->activeInHierarchy()))
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (!o->destroyed_ && (includeInactive || o->activeInHierarchy()))
        for (auto* t : o->GetComponents<T>()) out.push_back(t);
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
  void removeDestroyed();  // end of frame
  void destroyAll();       // unload

  Engine& engine_;
  int buildIndex_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
  std::vector<Component*> components_;                // creation order; nullptr once removed
  std::vector<Component*> pendingWake_;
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
