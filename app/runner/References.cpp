// How a script word names something in the game: store values, the scene index and clock,
// objects by path, components by type, the player vehicle, and the steps (.name, [i]) from there.
#include <algorithm>

#include "app/runner/Runner.h"
#include "app/runner/Grammar.h"
#include "platform/store/KeyValueStore.h"

namespace kb {

using runner::parseNumber;
using runner::suggest;

namespace {
// These names are steps that stepOnComponent and stepOnObject accept as properties, and they also
// feed the suggestions. readRef treats the last of them, position, as its final else, so a name
// added here without its own branch there would read as the position.
const std::vector<std::string> kObjectProps = {"active", "visible", "name", "tag", "position"};
bool isObjectProp(const std::string& name) {
  return std::find(kObjectProps.begin(), kObjectProps.end(), name) != kObjectProps.end();
}

// Continues a reference from what a field or list element holds: a component or an object.
bool refToHeld(const Value& v, Runner::Ref& r) {
  // A null pointer counts as holding nothing, so a reference of kind Component or Object made here
  // has a non-null target. On false r is untouched; on true only the kind and one pointer are set,
  // which is why the callers pass a fresh Ref.
  if (auto* const* c = v.get<Component*>(); c && *c) {
    r.kind = Runner::Ref::Kind::Component;
    r.component = *c;
    return true;
  }
  if (auto* const* o = v.get<GameObject*>(); o && *o) {
    r.kind = Runner::Ref::Kind::Object;
    r.object = *o;
    return true;
  }
  return false;
}
}  // namespace

// [SECTION] the head of a reference
std::optional<Runner::Failure> Runner::resolve(const std::string& text, Ref& r, int line) {
  if (!text.empty() && text[0] == '@')
    return scriptError(line, "'" + text + "': '@' only starts an argument (ARG, VALUE); a REF goes without it: '" +
                                 text.substr(1) + "'");
  // Store references are taken out before the text is split at dots and brackets, so such
  // characters in a key are not read as steps.
  if (text.rfind("secure:", 0) == 0 || text.rfind("prefs:", 0) == 0) return resolveStore(text, r, line);
  // scene and time match only as the whole word and take no steps.
  if (text == "scene") {
    r.kind = Ref::Kind::Scene;
    return std::nullopt;
  }
  if (text == "time") {
    r.kind = Ref::Kind::Time;
    return std::nullopt;
  }
  // The head ends at the first dot or bracket: /Canvas/Bar.value has the head /Canvas/Bar and the
  // step .value. Without a step pos is npos, substr takes the whole text and the loop below does
  // not run.
  std::size_t pos = text.find_first_of(".[");
  if (auto f = resolveHead(text.substr(0, pos), r, line)) return f;
  // Each step rewrites r in place and moves pos past itself; the loop ends only because of that
  // advance.
  while (pos < text.size()) {
    auto f = text[pos] == '[' ? stepIndex(text, pos, r, line) : stepName(text, pos, r, line);
    if (f) return f;
  }
  return std::nullopt;
}

// secure:TYPE:KEY and prefs:TYPE:KEY
std::optional<Runner::Failure> Runner::resolveStore(const std::string& text, Ref& r, int line) {
  std::string error;
  const auto ref = runner::parseStoreRef(text, &error);
  if (!ref) return scriptError(line, error);
  r.kind = Ref::Kind::Store;
  // The reference only points to the runner's own store, so the value is looked up when it is read
  // and not here.
  r.store = ref->secure ? &secure_ : &prefs_;
  r.storeType = ref->type;
  r.prop = ref->key;
  return std::nullopt;
}

// /A/B/C, Vehicle, or a registered component type
std::optional<Runner::Failure> Runner::resolveHead(const std::string& head, Ref& r, int line) {
  // Checked before the kinds of head are told apart, so Vehicle needs a loaded scene as well.
  Scene* scene = engine_.activeScene();
  if (!scene) return scriptError(line, "no scene is loaded");
  if (!head.empty() && head[0] == '/') return resolveObjectPath(*scene, head, r, line);
  // Tested before the registry, so the word means the hook's vehicle even if a component type has
  // this name. The hook may be unset or return null, and both give the same message.
  if (head == "Vehicle") {
    Component* v = hooks.vehicle ? hooks.vehicle() : nullptr;
    if (!v) return scriptError(line, "there is no player vehicle");
    r.kind = Ref::Kind::Component;
    r.component = v;
    return std::nullopt;
  }
  // An unknown name gets a suggestion; a registered type without an instance in the scene gets its
  // own message below, since the spelling is right then.
  if (!registry().find(head))
    return scriptError(line, "unknown type or reference '" + head + "'" + suggest(head, registry().typeNames()));
  Component* c = scene->findComponentByTypeName(head);
  if (!c) return scriptError(line, "no " + head + " in the active scene");
  r.kind = Ref::Kind::Component;
  r.component = c;
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::resolveObjectPath(Scene& scene, const std::string& path, Ref& r, int line) {
  // The scene's own lookup comes first; the walk over the roots runs only when it finds nothing.
  GameObject* o = scene.find(path);
  if (!o) {
    // inactive objects are addressable by path too
    std::string_view p(path);
    p.remove_prefix(1);
    const auto slash = p.find('/');
    for (GameObject* root : scene.roots()) {
      // Several roots may share a name, so the walk goes on when the rest of the path is not under
      // this one. For /A/B/C the root must be A and B/C is searched below it; for /A there is no
      // second slash and the root itself is the result.
      if (root->name != p.substr(0, slash)) continue;
      o = slash == std::string_view::npos ? root : root->find(p.substr(slash + 1));
      if (o) break;
    }
  }
  if (!o) return scriptError(line, "no object at path '" + path + "'");
  r.kind = Ref::Kind::Object;
  r.object = o;
  return std::nullopt;
}

// [SECTION] steps: [i] and .name
std::optional<Runner::Failure> Runner::stepIndex(const std::string& text, std::size_t& pos, Ref& r, int line) {
  // nextStep moves pos, so the start is kept to quote the part of the text before the bracket in
  // the message.
  const std::size_t start = pos;
  std::string error;
  const auto step = runner::nextStep(text, pos, &error);
  if (!step) return scriptError(line, error);
  Value cur;
  // r still names the list here and must be read before it is replaced by the element.
  if (auto f = readRef(r, cur, line)) return f;
  const ValueList* list = cur.toList();
  if (!list) return scriptError(line, "'" + text.substr(0, start) + "' is not a list");
  // The tests run in this order so that the index is known to exist and be non-negative before it
  // is cast to unsigned. A list of three takes 0 to 2.
  if (!step->index || *step->index < 0 || static_cast<uint64_t>(*step->index) >= list->size())
    return scriptError(line, "index " + step->name + " is outside the list of " + std::to_string(list->size()));
  const Value v = (*list)[static_cast<std::size_t>(*step->index)];
  // Starts from an empty reference so that no field or property of the list's owner remains. An
  // element that holds a component or object can take .name steps; another one stays a plain
  // value.
  r = Ref{};
  if (!refToHeld(v, r)) {
    r.kind = Ref::Kind::Value;
    r.value = v;
  }
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::stepName(const std::string& text, std::size_t& pos, Ref& r, int line) {
  std::string error;
  const auto step = runner::nextStep(text, pos, &error);
  if (!step) return scriptError(line, error);
  const std::string& name = step->name;
  // a field that was read continues from what it holds
  if (r.kind == Ref::Kind::Field) {
    // The field is read now, and the step applies to the component or object it holds at this
    // moment.
    Value cur;
    if (auto f = readRef(r, cur, line)) return f;
    Ref held;
    // The message cuts the current step off again: for Bar.value.x, pos is 11 and the name has 1
    // character, so the first 9 characters, Bar.value, are quoted.
    if (!refToHeld(cur, held))
      return scriptError(line, "'" + text.substr(0, pos - name.size() - 1) + "' holds " + cur.kindName() + ", not an object");
    r = held;
  }
  // Only components and objects have names to step to; a property such as position or a plain list
  // element ends the chain.
  if (r.kind == Ref::Kind::Component) return stepOnComponent(name, r, line);
  if (r.kind == Ref::Kind::Object) return stepOnObject(name, r, line);
  return scriptError(line, "cannot step into '" + name + "' of a plain value");
}

// on a component: its field, its object's property, or another component of its object
std::optional<Runner::Failure> Runner::stepOnComponent(const std::string& name, Ref& r, int line) {
  const TypeInfo* t = registry().of(*r.component);
  // The component's own fields come first, so a field called name or tag hides the object property
  // of that name. t is null for a type the registry does not know, and then only the later choices
  // remain.
  if (const FieldInfo* f = t ? t->field(name) : nullptr) {
    r.kind = Ref::Kind::Field;
    r.field = f;
    return std::nullopt;
  }
  if (isObjectProp(name)) {
    // readRef and writeRef take a property from r.object, which a component reference does not
    // carry, so it must be set here.
    r.object = &r.component->gameObject();
    r.kind = Ref::Kind::ObjectProp;
    r.prop = name;
    return std::nullopt;
  }
  if (registry().find(name)) {
    // The step moves to a sibling on the same object; the kind is already Component and stays so.
    Component* c = r.component->gameObject().componentByTypeName(name);
    if (!c) return scriptError(line, "'" + r.component->gameObject().name + "' has no " + name);
    r.component = c;
    return std::nullopt;
  }
  std::vector<std::string> known = t ? t->fieldNames() : std::vector<std::string>{};
  known.insert(known.end(), kObjectProps.begin(), kObjectProps.end());
  return scriptError(line, (t ? t->name : std::string("component")) + " has no field '" + name + "'" + suggest(name, known));
}

// on an object: its property, its component of a type, or a field of the first component that has it
std::optional<Runner::Failure> Runner::stepOnObject(const std::string& name, Ref& r, int line) {
  // On an object the properties win over component types, and both win over fields.
  if (isObjectProp(name)) {
    r.kind = Ref::Kind::ObjectProp;
    r.prop = name;
    return std::nullopt;
  }
  if (registry().find(name)) {
    Component* c = r.object->componentByTypeName(name);
    if (!c) return scriptError(line, "'" + r.object->name + "' has no " + name);
    r.kind = Ref::Kind::Component;
    r.component = c;
    return std::nullopt;
  }
  // a widget's field straight on its object (/Canvas/Bar.value)
  for (auto& comp : r.object->components()) {
    const TypeInfo* t = registry().of(*comp);
    // The first component that has the field wins. When two have it, the script can name the type
    // in between, as in /Canvas/Bar.Slider.value.
    if (const FieldInfo* f = t ? t->field(name) : nullptr) {
      r.kind = Ref::Kind::Field;
      r.component = comp.get();
      r.field = f;
      return std::nullopt;
    }
  }
  // The suggestions draw on the properties and the fields of each registered component, the same
  // names the search above tried.
  std::vector<std::string> known = kObjectProps;
  for (auto& comp : r.object->components())
    if (const TypeInfo* t = registry().of(*comp))
      for (auto& n : t->fieldNames()) known.push_back(n);
  return scriptError(line, "'" + r.object->name + "' has no property, component or field '" + name + "'" + suggest(name, known));
}

// [SECTION] reading, writing and arguments
std::optional<Runner::Failure> Runner::readRef(const Ref& r, Value& out, int) {
  // Reads the live value at the time of the call. It reports no failure of its own; the optional
  // result lets callers treat it like the other steps. Kinds that use a pointer rely on resolve
  // having set it, and a field needs both the component and the field.
  switch (r.kind) {
    case Ref::Kind::Value: out = r.value; break;
    case Ref::Kind::Object: out = Value(r.object); break;
    case Ref::Kind::Component: out = Value(r.component); break;
    case Ref::Kind::Field: out = r.field->get(*r.component); break;
    case Ref::Kind::ObjectProp:
      // active is the object's own switch, while visible also takes in its parents: an object
      // switched on below one that is off reads true and false.
      if (r.prop == "active") out = Value(r.object->activeSelf());
      else if (r.prop == "visible") out = Value(r.object->activeInHierarchy());
      else if (r.prop == "name") out = Value(r.object->name);
      else if (r.prop == "tag") out = Value(r.object->tag);
      else out = Value(r.object->transform.position());
      break;
    case Ref::Kind::Store:
      if (r.storeType == "int") out = Value(r.store->getInt(r.prop));
      else if (r.storeType == "float") out = Value(r.store->getFloat(r.prop));
      else out = Value(r.store->getString(r.prop));
      break;
    case Ref::Kind::Scene: out = Value(engine_.activeSceneIndex()); break;
    case Ref::Kind::Time: out = Value(static_cast<float>(engine_.time().time)); break;
  }
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::parseArg(const std::string& word, Value& out, int line) {
  // The rest of the word is resolved and read at once, so the argument is a copy of the present
  // value and not a link to it.
  if (!word.empty() && word[0] == '@') {
    Ref r;
    if (auto f = resolve(word.substr(1), r, line)) return f;
    return readRef(r, out, line);
  }
  // The order fixes the type: true becomes a boolean, 5 an int, 5.5 a float and abc text. Int is
  // tried before number, because otherwise whole numbers would turn into floats and lose
  // exactness.
  if (word == "true" || word == "false") {
    out = Value(word == "true");
  } else if (const auto i = runner::parseInt(word)) {
    out = Value(*i);
  } else if (auto d = parseNumber(word)) {
    out = Value(static_cast<float>(*d));
  } else {
    out = Value(word);  // quoted or bare text
  }
  return std::nullopt;
}

// first skips the words that belong to the command itself, such as the two before the arguments of
// call. On a failure out may already hold the earlier arguments.
std::optional<Runner::Failure> Runner::parseArgs(const Words& w, std::size_t first, std::vector<Value>& out, int line) {
  for (std::size_t i = first; i < w.size(); ++i) {
    Value a;
    if (auto f = parseArg(w[i], a, line)) return f;
    out.push_back(std::move(a));
  }
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::writeRef(const Ref& r, const std::string& word, int line) {
  // Stores are handled before parseArg, so the type in the reference decides how the word is read:
  // 007 stays 007 in a string entry, and a leading @ is not resolved.
  if (r.kind == Ref::Kind::Store) {
    if (r.storeType == "string") {
      r.store->setString(r.prop, word);
    } else if (r.storeType == "int") {
      const auto i = runner::parseInt(word);
      if (!i) return scriptError(line, "'" + word + "' is not an int");
      r.store->setInt(r.prop, *i);
    } else {
      auto d = parseNumber(word);
      if (!d) return scriptError(line, "'" + word + "' is not a number");
      r.store->setFloat(r.prop, static_cast<float>(*d));
    }
    return std::nullopt;
  }
  Value v;
  // The word is parsed before the target is checked, so a broken @REF is reported even when the
  // target could not be set.
  if (auto f = parseArg(word, v, line)) return f;
  if (r.kind == Ref::Kind::Field) {
    // A field without a setter can only be read. A setter answers false when the value does not
    // fit, which becomes the message below.
    if (!r.field->set) return scriptError(line, r.field->name + " cannot be set");
    if (!r.field->set(*r.component, v)) return scriptError(line, "'" + word + "' does not fit " + r.field->name);
    return std::nullopt;
  }
  if (r.kind != Ref::Kind::ObjectProp) return scriptError(line, "this reference cannot be set");
  if (r.prop == "active") {
    auto b = v.toBool();
    // The value must convert to a boolean, which also admits an @REF that reads as one.
    if (!b) return scriptError(line, "active takes true or false");
    r.object->SetActive(*b);
  } else if (r.prop == "name" || r.prop == "tag") {
    (r.prop == "name" ? r.object->name : r.object->tag) = v.text();
  } else {
    // visible and position end here: they can be read and compared but not set.
    return scriptError(line, r.prop + " cannot be set");
  }
  return std::nullopt;
}

// the object a reference names (a component stands for its object); for commands that act on one
std::optional<Runner::Failure> Runner::resolveObject(const std::string& text, GameObject*& out, int line) {
  // Success does not promise an object: out is null when the reference names a plain value, and
  // each caller must test it and give its own message.
  Ref r;
  if (auto f = resolve(text, r, line)) return f;
  Value v;
  if (auto f = readRef(r, v, line)) return f;
  out = v.toObject();
  return std::nullopt;
}

}  // namespace kb
