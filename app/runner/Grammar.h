#pragma once
// What the runner's files share: the reference a script word resolves to, and the small text
// helpers of the grammar (numbers, whole numbers, "did you mean" suggestions).
#include <optional>
#include <string>
#include <vector>

#include "app/runner/Runner.h"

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

namespace runner {
std::optional<double> parseNumber(const std::string& s);  // the whole word, or nullopt
bool isIntText(const std::string& s);                      // an optional sign and digits
// " (did you mean 'X'?)" for the closest of known within two edits, else "".
std::string suggest(const std::string& word, const std::vector<std::string>& known);
}  // namespace runner

}  // namespace kb
