#pragma once
// What the runner's files share: the reference a script word resolves to, and the small text
// helpers of the grammar (numbers, whole numbers, "did you mean" suggestions).
#include <optional>
#include <string>
#include <vector>

#include "app/runner/Runner.h"
#include "app/runner/Words.h"

namespace kb {

struct Runner::Ref {
  enum class Kind { Value, Object, Component, Field, ObjectProp, Store, Scene, Time } kind = Kind::Value;
  Value value;
  GameObject* object = nullptr;
  Component* component = nullptr;
  const FieldInfo* field = nullptr;
  std::string prop;  // object property (active, visible, name, tag, position) or store key
  store::KeyValueStore* store = nullptr;
  std::string storeType;  // int, float, string
};


}  // namespace kb
