/*
 * Delivers a user-interface event to its receivers. Firing calls the bound operations by name
 * through the registry, in the order they were bound, then hands the control's value to the code
 * listeners.
 */
#include "platform/ui/UiEvent.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"

namespace kb::ui {

void UiEvent::bind(Component& target, std::string operation, std::optional<Value> argument) {
  bindings_.push_back(Binding{target.lifeToken(), &target, std::move(operation), std::move(argument)});
}

int UiEvent::addListener(std::function<void(const Value&)> fn) {
  listeners_.emplace_back(nextId_, std::move(fn));
  // Ids only grow, so an old id can't remove a later listener.
  return nextId_++;
}

void UiEvent::removeListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l.first == id; }),
                   listeners_.end());
}

void UiEvent::fire(const Value& controlValue) const {
  // copies: a handler may rebind or remove listeners, or destroy the control
  auto bindings = bindings_;
  auto listeners = listeners_;
  for (auto& b : bindings) {
    auto tok = b.token.lock();
    // Tested just before each call, so a target that an earlier handler destroyed is skipped
    // before its raw pointer is used.
    if (!tok || !tok->alive) continue;
    const Registry& reg = b.target->engine().registry();
    const TypeInfo* t = reg.of(*b.target);
    const OperationInfo* op = t ? t->operation(b.operation) : nullptr;
    std::vector<Value> args;
    if (b.argument) {
      args.push_back(*b.argument);
    } else if (op && op->arity == 1 && !controlValue.isNone()) {
      args.push_back(controlValue);
    }
    std::string error;
    // A failed call is logged and the remaining bindings still run.
    if (!reg.call(*b.target, b.operation, args, &error)) log::line("ui event: " + error);
  }
  for (auto& [id, fn] : listeners) fn(controlValue);
}

}  // namespace kb::ui
