#pragma once
// A user-interface event: a list of bindings to operations by name (set in the scene) and of
// code listeners. A binding passes its own fixed argument, or the control's value when it has
// none and the operation takes one argument.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Value.h"

namespace kb::ui {

class UiEvent {
 public:
  // Binds target's operation `operation`. With `argument`, that value is passed every time.
  void bind(Component& target, std::string operation, std::optional<Value> argument = std::nullopt);
  int addListener(std::function<void(const Value&)> fn);  // returns an id for removeListener
  void removeListener(int id);
  void removeAllListeners() { listeners_.clear(); }
  void clearBindings() { bindings_.clear(); }
  void fire(const Value& controlValue = {}) const;
  std::size_t bindingCount() const { return bindings_.size(); }
  struct Binding {
    std::weak_ptr<LifeToken> token;
    Component* target;
    std::string operation;
    std::optional<Value> argument;
  };
  const std::vector<Binding>& bindings() const { return bindings_; }

 private:
  std::vector<Binding> bindings_;
  std::vector<std::pair<int, std::function<void(const Value&)>>> listeners_;
  int nextId_ = 1;
};

}  // namespace kb::ui
