#pragma once
// A handle to an object or a component of a scene that knows when it is gone. A component that
// keeps another object it does not own (a clock that removes itself, a police car the traffic
// takes back, anything a delayed Destroy or a scene change may end) keeps a Ref to it: get() gives
// the object while it lives and nullptr from the moment it is destroyed (a pending removal
// counts as gone, as it does for every lookup), also once its memory has been freed.
//
// The handle shares the object's life token: copying is a pointer and a reference count, get() two
// reads. It may outlive the object, its scene and the engine.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"

namespace kb {

template <class T>
class Ref {
  static_assert(std::is_base_of_v<Component, T> || std::is_same_v<GameObject, std::remove_cv_t<T>>,
                "a Ref holds a GameObject or a component");

 public:
  using element_type = T;

  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : p_(other.p_), token_(other.token_) {}

  T* get() const { return token_ && token_->alive && !p_->destroyed() ? p_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Set once and gone since: the difference between "never had one" and "it has gone".
  bool gone() const { return token_ && !get(); }

  void reset(T* p = nullptr) {
    p_ = p;
    token_ = p ? p->lifeToken() : nullptr;
  }
  Ref& operator=(T* p) {
    reset(p);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  T* p_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace kb
