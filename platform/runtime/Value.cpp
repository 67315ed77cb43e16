/*
 * Conversions out of the variant, and its text form. The numeric ones answer only when the stored
 * kind can stand for the wanted one and otherwise return nothing, so a caller can tell a mismatch
 * from a real zero or false. Strings are not parsed into numbers. The text form visits the stored
 * alternative and calls itself for list elements.
 */
#include "platform/runtime/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/runtime/GameObject.h"

namespace kb {

std::optional<int32_t> Value::toInt() const {
  if (auto* i = get<int32_t>()) return *i;
  if (auto* b = get<bool>()) return *b ? 1 : 0;
  // A float counts as an int only when nothing is lost: 3.0 gives 3, while 3.5, NaN and infinity
  // give nothing. The size test must come before the cast, which is undefined for values outside
  // the int range.
  if (auto* f = get<float>())
    if (std::isfinite(*f) && std::trunc(*f) == *f && std::fabs(*f) < 2147483648.0f) return static_cast<int32_t>(*f);
  return std::nullopt;
}

std::optional<float> Value::toFloat() const {
  if (auto* f = get<float>()) return *f;
  // Large ints round to the nearest float: 16777217 becomes 16777216.
  if (auto* i = get<int32_t>()) return static_cast<float>(*i);
  return std::nullopt;
}

std::optional<bool> Value::toBool() const {
  if (auto* b = get<bool>()) return *b;
  if (auto* i = get<int32_t>())
    if (*i == 0 || *i == 1) return *i == 1;
  return std::nullopt;
}

std::optional<std::string> Value::toString() const {
  if (auto* s = get<std::string>()) return *s;
  return std::nullopt;
}

GameObject* Value::toObject() const {
  if (auto* o = get<GameObject*>()) return *o;
  // The outer pointer says that a component is stored, the inner one may still be null, so both
  // are tested before the object is fetched.
  if (auto* c = get<Component*>()) return *c ? &(*c)->gameObject() : nullptr;
  return nullptr;
}

// The pointer is borrowed from the shared list and is valid only while some Value still holds that
// list.
const ValueList* Value::toList() const {
  if (auto* l = get<std::shared_ptr<const ValueList>>()) return l->get();
  return nullptr;
}

std::string formatFloat(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  char buf[64];
  // to_chars writes no terminating zero, so the string is built up to the returned end. 0.1f gives
  // "0.1".
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

std::string Value::text() const {
  // Each pointer kind needs its own overload: without one it would convert silently to bool and
  // print "true".
  struct V {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int32_t i) const { return std::to_string(i); }
    std::string operator()(float f) const { return formatFloat(f); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(GameObject* o) const {
      if (!o) return "none";
      return o->activeSelf() ? "active" : "inactive";
    }
    std::string operator()(Component* c) const {
      if (!c) return "none";
      return c->gameObject().activeSelf() ? "active" : "inactive";
    }
    std::string operator()(const Vec3& p) const {
      return "(" + formatFloat(p.x) + ", " + formatFloat(p.y) + ", " + formatFloat(p.z) + ")";
    }
    std::string operator()(const Color& c) const {
      return "(" + formatFloat(c.r) + ", " + formatFloat(c.g) + ", " + formatFloat(c.b) + ", " + formatFloat(c.a) + ")";
    }
    std::string operator()(const std::shared_ptr<const ValueList>& l) const {
      std::string out = "[";
      // A null list prints as "[]". The ints 1 and 2 print as "[1, 2]".
      for (std::size_t i = 0; l && i < l->size(); ++i) {
        if (i) out += ", ";
        out += (*l)[i].text();
      }
      return out + "]";
    }
  };
  return std::visit(V{}, v);
}

std::string Value::kindName() const {
  // Indexed by the variant's position, so the order must match Value::Storage exactly.
  static const char* names[] = {"none", "bool", "int", "float", "string", "object", "component", "vector", "color", "list"};
  return names[v.index()];
}

}  // namespace kb
