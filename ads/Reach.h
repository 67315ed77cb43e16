#pragma once
// A field of another module's component, reached by its registered name (the trial timer of the
// missions module, which the advertisements do not link): a missing component or field means
// "do nothing".
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Value.h"

namespace kb::ads {

inline bool setField(Component* c, std::string_view name, const Value& v) {
  if (!c) return false;
  const TypeInfo* t = c->engine().registry().of(*c);
  const FieldInfo* f = t ? t->field(name) : nullptr;
  return f && f->set && f->set(*c, v);
}

}  // namespace kb::ads
