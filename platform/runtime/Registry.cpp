/*
 * Stores the descriptions of component types, static sets and script commands, and runs a
 * component's operation from its name and a list of Values. A call goes from the object's runtime
 * type to its TypeInfo, then along the base chain to the operation, whose stored function converts
 * the arguments and invokes the member. Lookups that find nothing give nullptr.
 */
#include "platform/runtime/Registry.h"

#include "platform/log/Log.h"

namespace kb {

const FieldInfo* TypeInfo::field(std::string_view n) const {
  // The type's own fields are tried before its base's, so a derived type can hide a base field by
  // registering the same name.
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& o : t->operations)
      if (o.name == n) return &o;
  return nullptr;
}

std::vector<std::string> TypeInfo::fieldNames() const {
  std::vector<std::string> out;
  // A name registered on both the type and its base appears twice, the derived one first.
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields) out.push_back(f.name);
  return out;
}

std::vector<std::string> TypeInfo::operationNames() const {
  std::vector<std::string> out;
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& o : t->operations) out.push_back(o.name);
  return out;
}

const StaticSet::Op* StaticSet::operation(std::string_view n) const {
  for (auto& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

std::vector<std::string> StaticSet::operationNames() const {
  std::vector<std::string> out;
  for (auto& o : operations) out.push_back(o.name);
  return out;
}

StaticSet& Registry::addStatic(std::string name) {
  auto set = std::make_unique<StaticSet>();
  set->name = name;
  StaticSet& ref = *set;
  // Replacing an entry frees the earlier set, so a pointer from findStatic does not survive a
  // second registration of that name.
  statics_[std::move(name)] = std::move(set);
  return ref;
}

const StaticSet* Registry::findStatic(std::string_view name) const {
  auto it = statics_.find(name);
  return it == statics_.end() ? nullptr : it->second.get();
}

TypeInfo& Registry::insert(std::string name, std::type_index type) {
  auto it = byName_.find(name);
  // The TypeInfo is emptied in place, not replaced, so base pointers held by derived types still
  // point at it.
  if (it != byName_.end()) {
    // registering a type again (tests, several set-ups) starts its description afresh
    *it->second = TypeInfo{};
    it->second->name = name;
    it->second->type = type;
    byType_[type] = it->second.get();
    return *it->second;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  TypeInfo& ref = *info;
  byName_.emplace(std::move(name), std::move(info));
  byType_[type] = &ref;
  return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

// typeid gives the object's dynamic type, and the match is exact: an unregistered subclass of a
// registered component yields nullptr.
const TypeInfo* Registry::of(const Component& c) const { return ofType(std::type_index(typeid(c))); }

const TypeInfo* Registry::ofType(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::typeNames() const {
  std::vector<std::string> out;
  for (auto& [n, _] : byName_) out.push_back(n);
  return out;
}

bool Registry::call(Component& c, std::string_view operation, std::span<const Value> args, std::string* error,
                    Value* result) const {
  // A caller that does not ask for the reason still hears of a call that found nothing: a renamed
  // operation must not do nothing in silence.
  std::string own;
  std::string& why = error ? *error : own;
  const TypeInfo* t = of(c);
  const OperationInfo* op = t ? t->operation(operation) : nullptr;
  if (!t) {
    why = "component type is not registered";
  } else if (!op) {
    why = t->name + " has no operation '" + std::string(operation) + "'";
  } else if (op->arity != args.size()) {
    // The count must be checked before op->call, because the typed wrappers read args[I] for each
    // parameter without a bounds check.
    why = t->name + "." + op->name + " takes " + std::to_string(op->arity) + " argument(s), got " +
          std::to_string(args.size());
  } else if (auto r = op->call(c, args)) {
    // An operation returning void still yields an engaged optional holding an empty Value, so it
    // counts as success.
    if (result) *result = std::move(*r);
    return true;
  } else {
    why = t->name + "." + op->name + ": an argument has the wrong type";
  }
  if (!error) log::line("call by name: " + why);
  return false;
}

void Registry::addCommand(ScriptCommand c) {
  // The key is copied out first because c is moved from in the same call.
  std::string name = c.name;
  commands_.insert_or_assign(std::move(name), std::move(c));
}

const ScriptCommand* Registry::command(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

std::vector<const ScriptCommand*> Registry::commands() const {
  std::vector<const ScriptCommand*> out;
  for (const auto& [name, c] : commands_) out.push_back(&c);
  return out;
}

}  // namespace kb
