#pragma once
// Components of other modules, reached by their registered names: a missing component, field or
// operation means "do nothing".
#include <initializer_list>
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Value.h"

namespace kb::ads {

inline bool callOp(Component* c, std::string_view op, std::initializer_list<Value> args = {}) {
  if (!c) return false;
  return c->engine().registry().call(*c, op, std::span<const Value>(args.begin(), args.size()));
}

inline bool setField(Component* c, std::string_view name, const Value& v) {
  if (!c) return false;
  const TypeInfo* t = c->engine().registry().of(*c);
  const FieldInfo* f = t ? t->field(name) : nullptr;
  return f && f->set && f->set(*c, v);
}

}  // namespace kb::ads
