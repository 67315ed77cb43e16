#pragma once
// The registry: every component type registers its fields and its operations under their
// documented names. Delayed calls, user-interface event bindings, scene data and the automation
// runner address components only through it.
//
//   registry.add<TCoin>("TCoin")
//       .field("TxtCoin", &TCoin::TxtCoin)
//       .property("Money", &TCoin::getMoney, &TCoin::setMoney)
//       .op("RefreshMoney", &TCoin::RefreshMoney);
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/ScriptCommands.h"
#include "platform/runtime/Value.h"

namespace kb {

struct FieldInfo {
  std::string name;
  std::function<Value(Component&)> get;
  std::function<bool(Component&, const Value&)> set;  // empty for read-only fields; false when the value does not fit
};

struct OperationInfo {
  std::string name;
  std::size_t arity = 0;
  // Arguments already checked for count; nullopt when one does not convert to its parameter type.
  std::function<std::optional<Value>(Component&, std::span<const Value>)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::function<Component*(GameObject&)> create;  // adds a new component of this type to an object
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  const TypeInfo* base = nullptr;  // fields and operations of the base type are found too

  const FieldInfo* field(std::string_view n) const;
  const OperationInfo* operation(std::string_view n) const;
  std::vector<std::string> fieldNames() const;
  std::vector<std::string> operationNames() const;
};

// Conversions between Value and C++ types used by registered fields and operations.
namespace conv {
template <class T> struct Is : std::false_type {};
template <class T>
std::optional<T> from(const Value& v);
template <class T>
Value to(const T& x);
}  // namespace conv

template <class T>
class TypeBuilder;

// A named set of static operations (no instance), called like a component's:
// `call VehicleSetup.SaveStats @Vehicle` in a script.
struct StaticSet {
  std::string name;
  struct Op {
    std::string name;
    std::size_t arity = 0;
    std::function<std::optional<Value>(std::span<const Value>)> call;  // nullopt: an argument does not fit
  };
  std::vector<Op> operations;
  const Op* operation(std::string_view n) const;
  std::vector<std::string> operationNames() const;

  // Adds a free function; its arguments are converted like an operation's.
  template <class R, class... A>
  StaticSet& op(std::string opName, R (*fn)(A...));
};

// Each engine has its own (Engine::registry()); every module fills it through its registration
// function (registerSimulation(registry) and the like) when the game starts.
class Registry {
 public:
  template <class T>
  TypeBuilder<T> add(std::string name);
  template <class T, class Base>
  TypeBuilder<T> addDerived(std::string name);

  StaticSet& addStatic(std::string name);  // a set registered again starts afresh
  const StaticSet* findStatic(std::string_view name) const;

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* of(const Component& c) const;
  const TypeInfo* ofType(std::type_index t) const;
  std::vector<std::string> typeNames() const;
  // Calls an operation by name; false (and *error set) when the type has no such operation or the
  // arguments do not fit.
  bool call(Component& c, std::string_view operation, std::span<const Value> args, std::string* error = nullptr,
            Value* result = nullptr) const;

  // The automation runner's commands that modules add for their features (ScriptCommands.h).
  void addCommand(ScriptCommand c);  // a command added again replaces the earlier row
  const ScriptCommand* command(std::string_view name) const;
  std::vector<const ScriptCommand*> commands() const;  // by name

 private:
  TypeInfo& insert(std::string name, std::type_index type);
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::string, std::unique_ptr<StaticSet>, std::less<>> statics_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::map<std::string, ScriptCommand, std::less<>> commands_;
};

// [SECTION] conversions
namespace conv {
template <class T>
inline constexpr bool isComponentPtr =
    std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<T>>>;
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};

template <class T>
std::optional<T> from(const Value& v) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    return v.toBool();
  } else if constexpr (std::is_same_v<U, int32_t> || std::is_same_v<U, int>) {
    if (auto i = v.toInt()) return static_cast<U>(*i);
    return std::nullopt;
  } else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
    if (auto f = v.toFloat()) return static_cast<U>(*f);
    return std::nullopt;
  } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
    if (auto* s = v.get<std::string>()) return U(*s);
    return std::nullopt;
  } else if constexpr (std::is_same_v<U, Vec3>) {
    if (auto* p = v.get<Vec3>()) return *p;
    return std::nullopt;
  } else if constexpr (std::is_same_v<U, Color>) {
    if (auto* c = v.get<Color>()) return *c;
    return std::nullopt;
  } else if constexpr (std::is_same_v<U, GameObject*>) {
    if (v.isNone()) return static_cast<GameObject*>(nullptr);
    if (auto* o = v.toObject()) return o;
    return std::nullopt;
  } else if constexpr (isComponentPtr<U>) {
    using C = std::remove_pointer_t<U>;
    if (v.isNone()) return static_cast<U>(nullptr);
    if (auto* const* c = v.get<Component*>())
      if (auto* t = dynamic_cast<C*>(*c)) return t;
    if (auto* const* o = v.get<GameObject*>())
      if (*o)
        if (auto* t = (*o)->GetComponent<C>()) return t;
    return std::nullopt;
  } else if constexpr (IsRef<U>::value) {
    auto p = from<typename U::element_type*>(v);
    if (!p) return std::nullopt;
    return U(*p);
  } else {
    static_assert(sizeof(U) == 0, "type not convertible from Value");
  }
}

template <class T>
Value to(const T& x) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    return Value(x);
  } else if constexpr (std::is_same_v<U, int32_t> || std::is_same_v<U, int>) {
    return Value(static_cast<int32_t>(x));
  } else if constexpr (std::is_enum_v<U>) {
    return Value(static_cast<int32_t>(x));
  } else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
    return Value(static_cast<float>(x));
  } else if constexpr (std::is_same_v<U, std::string>) {
    return Value(x);
  } else if constexpr (std::is_same_v<U, Vec3> || std::is_same_v<U, Color>) {
    return Value(x);
  } else if constexpr (std::is_same_v<U, GameObject*>) {
    return Value(x);
  } else if constexpr (isComponentPtr<U>) {
    return Value(static_cast<Component*>(const_cast<std::remove_cv_t<std::remove_pointer_t<U>>*>(x)));
  } else if constexpr (IsRef<U>::value) {
    return to(x.get());
  } else if constexpr (requires { x.begin(); x.end(); typename U::value_type; }) {
    ValueList list;
    for (const auto& e : x) list.push_back(to(e));
    return Value(std::move(list));
  } else {
    static_assert(sizeof(U) == 0, "type not convertible to Value");
  }
}
}  // namespace conv

// [SECTION] the typed builder
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A plain data member: read and written as it is.
  template <class M>
  TypeBuilder& field(std::string name, M T::*member) {
    return fieldAt(std::move(name), [member](T& t) -> M& { return t.*member; });
  }

  // A data member reached through a function of the component (a row of a table it keeps):
  // `at(component)` gives a reference to it.
  template <class F>
  TypeBuilder& fieldAt(std::string name, F at) {
    using MT = std::remove_cvref_t<decltype(at(std::declval<T&>()))>;
    FieldInfo f;
    f.name = std::move(name);
    f.get = [at](Component& c) { return conv::to(at(static_cast<T&>(c))); };
    if constexpr (requires(const Value& v) { conv::from<MT>(v); } && !isList<MT>()) {
      f.set = [at](Component& c, const Value& v) {
        auto x = conv::from<MT>(v);
        if (!x) return false;
        at(static_cast<T&>(c)) = *x;
        return true;
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A property with a getter and an optional setter (member functions).
  template <class G, class S = std::nullptr_t>
  TypeBuilder& property(std::string name, G getter, S setter = nullptr) {
    FieldInfo f;
    f.name = std::move(name);
    f.get = [getter](Component& c) { return conv::to(std::invoke(getter, static_cast<T&>(c))); };
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      f.set = [setter](Component& c, const Value& v) { return callWith(setter, static_cast<T&>(c), std::span(&v, 1)); };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // An operation: a member function called by name with converted arguments.
  template <class R, class... A>
  TypeBuilder& op(std::string name, R (T::*fn)(A...)) {
    OperationInfo o;
    o.name = std::move(name);
    o.arity = sizeof...(A);
    o.call = [fn](Component& c, std::span<const Value> args) -> std::optional<Value> {
      return invokeConverted(fn, static_cast<T&>(c), args, std::index_sequence_for<A...>{});
    };
    info_.operations.push_back(std::move(o));
    return *this;
  }
  // An operation given as a free function or lambda taking (T&, args...).
  template <class F>
  TypeBuilder& opFn(std::string name, std::size_t arity, F fn) {
    OperationInfo o;
    o.name = std::move(name);
    o.arity = arity;
    o.call = [fn](Component& c, std::span<const Value> args) -> std::optional<Value> {
      return fn(static_cast<T&>(c), args);
    };
    info_.operations.push_back(std::move(o));
    return *this;
  }

  TypeInfo& info() { return info_; }

 private:
  template <class U>
  static constexpr bool isList() {
    return requires(U u) { u.begin(); typename U::value_type; } && !std::is_same_v<U, std::string>;
  }
  template <class Fn, class Obj>
  static bool callWith(Fn fn, Obj& obj, std::span<const Value> args) {
    using Traits = MemberTraits<Fn>;
    return Traits::template apply(fn, obj, args);
  }
  template <class Fn>
  struct MemberTraits;
  template <class R, class C, class Arg>
  struct MemberTraits<R (C::*)(Arg)> {
    template <class Obj>
    static bool apply(R (C::*fn)(Arg), Obj& obj, std::span<const Value> args) {
      auto x = conv::from<std::remove_cvref_t<Arg>>(args[0]);
      if (!x) return false;
      (obj.*fn)(*x);
      return true;
    }
  };
  template <class R, class... A, std::size_t... I>
  static std::optional<Value> invokeConverted(R (T::*fn)(A...), T& obj, [[maybe_unused]] std::span<const Value> args,
                                              std::index_sequence<I...>) {
    [[maybe_unused]] auto converted = std::make_tuple(conv::from<std::remove_cvref_t<A>>(args[I])...);
    bool ok = (std::get<I>(converted).has_value() && ... && true);
    if (!ok) return std::nullopt;
    if constexpr (std::is_void_v<R>) {
      (obj.*fn)(*std::get<I>(converted)...);
      return Value();
    } else {
      return conv::to((obj.*fn)(*std::get<I>(converted)...));
    }
  }

 private:
  TypeInfo& info_;
};

template <class R, class... A>
StaticSet& StaticSet::op(std::string opName, R (*fn)(A...)) {
  Op o;
  o.name = std::move(opName);
  o.arity = sizeof...(A);
  o.call = [fn](std::span<const Value> args) -> std::optional<Value> {
    return [&]<std::size_t... I>(std::index_sequence<I...>) -> std::optional<Value> {
      [[maybe_unused]] auto converted = std::make_tuple(conv::from<std::remove_cvref_t<A>>(args[I])...);
      if (!(std::get<I>(converted).has_value() && ... && true)) return std::nullopt;
      if constexpr (std::is_void_v<R>) {
        fn(*std::get<I>(converted)...);
        return Value();
      } else {
        return conv::to(fn(*std::get<I>(converted)...));
      }
    }(std::index_sequence_for<A...>{});
  };
  operations.push_back(std::move(o));
  return *this;
}

template <class T>
TypeBuilder<T> Registry::add(std::string name) {
  TypeInfo& info = insert(std::move(name), std::type_index(typeid(T)));
  if constexpr (std::is_default_constructible_v<T>) {
    info.create = [](GameObject& o) -> Component* { return o.AddComponent<T>(); };
  }
  return TypeBuilder<T>(info);
}

template <class T, class Base>
TypeBuilder<T> Registry::addDerived(std::string name) {
  TypeBuilder<T> b = add<T>(std::move(name));
  b.info().base = ofType(std::type_index(typeid(Base)));
  return b;
}

}  // namespace kb
