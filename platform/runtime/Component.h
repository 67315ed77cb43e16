#pragma once
// The base of every behaviour. A component lives on one object, gets the lifecycle calls of the
// frame (see Engine.h for their order) and is addressed by name through the registry.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Routine.h"

namespace kb {

class GameObject;
class Engine;
class Registry;
class Collider;
struct Collision;

// Shared with the scheduler and with handles (Handle.h) so that delayed calls, routines and
// handles know when their component or object is gone; cleared before it is freed.
struct LifeToken {
  bool alive = true;
};

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // [SECTION] lifecycle, overridden by behaviours
  virtual void awake() {}        // once, when the component is created on an active object (or first activated)
  virtual void onEnable() {}     // each time it becomes enabled and active
  virtual void start() {}        // once, before its first update
  virtual void update() {}       // every frame
  virtual void fixedUpdate() {}  // every physics step (Time::fixedDeltaTime)
  virtual void lateUpdate() {}   // every frame, after all updates, delayed calls and routines
  virtual void onDisable() {}    // each time it stops being enabled and active
  virtual void onDestroy() {}    // when it is removed (end of frame, or scene unload)
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*c*/) {}
  virtual void onCollisionStay(const Collision& /*c*/) {}
  virtual void onCollisionExit(const Collision& /*c*/) {}

  // [SECTION] access
  GameObject& gameObject() const { return *object_; }
  Engine& engine() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }  // destroyed, removed at the end of the frame
  const std::string& tag() const;
  std::string_view typeName() const;  // the registered name of this component's type ("" if unregistered)

  // [SECTION] delayed calls by operation name (scaled time); they die with the component
  void Invoke(std::string_view operation, float seconds);
  void InvokeRepeating(std::string_view operation, float seconds, float repeatSeconds);
  void CancelInvoke(std::string_view operation);  // cancels every pending call of that name
  void CancelInvoke();                            // cancels all of this component's calls
  bool IsInvoking(std::string_view operation) const;

  // [SECTION] routines: started by name, run until their first wait at once
  void StartCoroutine(std::string_view name, Routine routine);
  void StopCoroutine(std::string_view name);
  void StopAllCoroutines();

  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  GameObject* object_ = nullptr;
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // onEnable was called and onDisable not since
  bool destroyed_ = false;
  uint8_t phases_ = 0;            // bits of the frame calls its type has of its own (Scene::Phase)
  uint64_t order_ = 0;            // creation order in its scene
};

}  // namespace kb
