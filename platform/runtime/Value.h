#pragma once
// A dynamically typed value: what the registry reads from fields, passes to operations by name
// and what the automation runner prints and compares.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/runtime/Math.h"

namespace kb {

class GameObject;
class Component;
struct Value;
using ValueList = std::vector<Value>;

struct Value {
  using Storage = std::variant<std::monostate, bool, int32_t, float, std::string, GameObject*, Component*, Vec3,
                               Color, std::shared_ptr<const ValueList>>;
  Storage v;

  Value() = default;
  Value(bool b) : v(b) {}
  Value(int32_t i) : v(i) {}
  Value(float f) : v(f) {}
  Value(double d) : v(static_cast<float>(d)) {}
  Value(std::string s) : v(std::move(s)) {}
  Value(const char* s) : v(std::string(s)) {}
  Value(GameObject* o) : v(o) {}
  Value(Component* c) : v(c) {}
  Value(Vec3 p) : v(p) {}
  Value(Color c) : v(c) {}
  Value(ValueList list) : v(std::make_shared<const ValueList>(std::move(list))) {}

  bool isNone() const { return std::holds_alternative<std::monostate>(v); }
  template <class T> bool is() const { return std::holds_alternative<T>(v); }
  template <class T> const T* get() const { return std::get_if<T>(&v); }

  std::optional<int32_t> toInt() const;      // int, bool, or a float with no fraction
  std::optional<float> toFloat() const;      // float or int
  std::optional<bool> toBool() const;        // bool or int 0/1
  std::optional<std::string> toString() const;  // strings only
  GameObject* toObject() const;              // an object, or the object of a component
  const ValueList* toList() const;

  // The runner's text form: ints plain, floats in their shortest exact form, strings as they
  // are, booleans true/false, objects active/inactive, vectors "(x, y, z)".
  std::string text() const;
  std::string kindName() const;
};

std::string formatFloat(float f);  // shortest text that reads back to the same float

}  // namespace kb
