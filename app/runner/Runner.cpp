#include "app/runner/Runner.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/runtime/Collider.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Widgets.h"

namespace kb {

// [SECTION] words
std::optional<std::vector<std::string>> splitWords(const std::string& line, std::string* error) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char ch = line[i++];
        if (ch == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          w += line[i++];
        } else if (ch == '"') {
          closed = true;
          break;
        } else {
          w += ch;
        }
      }
      if (!closed) {
        if (error) *error = "unterminated quoted word";
        return std::nullopt;
      }
      // a quoted word may continue unquoted (@"/A B".text): keep going until a space
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        if (line[i] == '"') {
          // a quote inside a word (prefix@"...") opens a quoted part
          ++i;
          while (i < line.size() && line[i] != '"') {
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            w += line[i++];
          }
          if (i >= line.size()) {
            if (error) *error = "unterminated quoted word";
            return std::nullopt;
          }
          ++i;
        } else {
          w += line[i++];
        }
      }
    }
    words.push_back(std::move(w));
  }
  return words;
}

namespace {
std::size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> prev(b.size() + 1), cur(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    cur[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j)
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
    std::swap(prev, cur);
  }
  return prev[b.size()];
}

std::string suggest(const std::string& word, const std::vector<std::string>& known) {
  std::string best;
  std::size_t bestD = 3;
  for (auto& k : known) {
    std::size_t d = editDistance(word, k);
    if (d < bestD) {
      bestD = d;
      best = k;
    }
  }
  return best.empty() ? "" : " (did you mean '" + best + "'?)";
}

const std::vector<std::string> kCommands = {"scene", "run",    "frames", "call",  "press", "slider", "toggle",
                                            "type",  "select", "enter",  "stay",  "exit",  "drive",  "set",
                                            "print", "expect", "expect-log", "ui", "quit"};

std::optional<double> parseNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return std::nullopt;
  return d;
}

bool isIntText(const std::string& s) {
  if (s.empty()) return false;
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}
}  // namespace

// [SECTION] references
struct Runner::Ref {
  enum class Kind { Value, Object, Component, Field, ObjectProp, Store, Scene, Time } kind = Kind::Value;
  Value value;
  GameObject* object = nullptr;
  Component* component = nullptr;
  const FieldInfo* field = nullptr;
  std::string prop;  // object property (active, visible, name, tag, position) or store key
  store::KeyValueStore* store = nullptr;
  std::string storeType;  // int, float, string
  std::optional<std::size_t> index;  // [i] applied to a field's list
};

Runner::Runner(Engine& engine, store::KeyValueStore& prefs, store::KeyValueStore& secure, std::ostream& out, double fps)
    : engine_(engine), prefs_(prefs), secure_(secure), out_(out), fps_(fps) {}

Runner::~Runner() = default;

std::optional<Runner::Failure> Runner::resolve(const std::string& text, Ref& r, int line) {
  auto err = [&](const std::string& m) { return Failure{2, "script line " + std::to_string(line) + ": " + m}; };
  // store values
  for (auto [prefix, st] : {std::pair<const char*, store::KeyValueStore*>{"secure:", &secure_}, {"prefs:", &prefs_}}) {
    std::string p = prefix;
    if (text.rfind(p, 0) == 0) {
      std::string rest = text.substr(p.size());
      auto colon = rest.find(':');
      if (colon == std::string::npos) return err("'" + text + "': expected " + p + "TYPE:KEY");
      std::string type = rest.substr(0, colon);
      if (type != "int" && type != "float" && type != "string")
        return err("'" + text + "': store type must be int, float or string");
      r.kind = Ref::Kind::Store;
      r.store = st;
      r.storeType = type;
      r.prop = rest.substr(colon + 1);
      return std::nullopt;
    }
  }
  if (text == "scene") {
    r.kind = Ref::Kind::Scene;
    return std::nullopt;
  }
  if (text == "time") {
    r.kind = Ref::Kind::Time;
    return std::nullopt;
  }
  Scene* scene = engine_.activeScene();
  if (!scene) return err("no scene is loaded");
  const Registry& reg = engine_.registry();

  // split into the head and the steps (.name and [i])
  std::size_t pos = 0;
  std::string head;
  if (!text.empty() && text[0] == '/') {
    // an object path runs up to the first '.' or '['
    pos = text.find_first_of(".[");
    head = text.substr(0, pos);
    GameObject* o = scene->find(head);
    if (!o) {
      // inactive objects are addressable by path too
      for (GameObject* root : scene->roots()) {
        std::string_view p(head);
        p.remove_prefix(1);
        auto slash = p.find('/');
        if (root->name == p.substr(0, slash)) {
          o = slash == std::string_view::npos ? root : root->find(p.substr(slash + 1));
          if (o) break;
        }
      }
    }
    if (!o) return err("no object at path '" + head + "'");
    r.kind = Ref::Kind::Object;
    r.object = o;
  } else if (text.substr(0, text.find_first_of(".[")) == "Vehicle") {
    pos = text.find_first_of(".[");
    Component* v = hooks.vehicle ? hooks.vehicle() : nullptr;
    if (!v) return err("there is no player vehicle");
    r.kind = Ref::Kind::Component;
    r.component = v;
  } else {
    pos = text.find_first_of(".[");
    head = text.substr(0, pos);
    const TypeInfo* t = reg.find(head);
    if (!t) return err("unknown type or reference '" + head + "'" + suggest(head, reg.typeNames()));
    Component* c = scene->findComponentByTypeName(head);
    if (!c) return err("no " + head + " in the active scene");
    r.kind = Ref::Kind::Component;
    r.component = c;
  }
  if (pos == std::string::npos) return std::nullopt;

  while (pos < text.size()) {
    if (text[pos] == '[') {
      auto close = text.find(']', pos);
      if (close == std::string::npos) return err("missing ']' in '" + text + "'");
      std::string idx = text.substr(pos + 1, close - pos - 1);
      if (!isIntText(idx)) return err("index '" + idx + "' is not a number");
      long i = std::stol(idx);
      Value cur;
      if (auto f = readRef(r, cur, line)) return f;
      const ValueList* list = cur.toList();
      if (!list) return err("'" + text.substr(0, pos) + "' is not a list");
      if (i < 0 || static_cast<std::size_t>(i) >= list->size())
        return err("index " + idx + " is outside the list of " + std::to_string(list->size()));
      Value v = (*list)[static_cast<std::size_t>(i)];
      r = Ref{};
      if (auto* const* c = v.get<Component*>(); c && *c) {
        r.kind = Ref::Kind::Component;
        r.component = *c;
      } else if (auto* const* o = v.get<GameObject*>(); o && *o) {
        r.kind = Ref::Kind::Object;
        r.object = *o;
      } else {
        r.kind = Ref::Kind::Value;
        r.value = v;
      }
      pos = close + 1;
      continue;
    }
    // .name
    std::size_t next = text.find_first_of(".[", pos + 1);
    std::string name = text.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
    pos = next == std::string::npos ? text.size() : next;
    if (name.empty()) return err("empty step in '" + text + "'");

    // a field that was read continues from what it holds
    if (r.kind == Ref::Kind::Field) {
      Value cur;
      if (auto f = readRef(r, cur, line)) return f;
      Ref n;
      if (auto* const* c = cur.get<Component*>(); c && *c) {
        n.kind = Ref::Kind::Component;
        n.component = *c;
      } else if (auto* const* o = cur.get<GameObject*>(); o && *o) {
        n.kind = Ref::Kind::Object;
        n.object = *o;
      } else {
        return err("'" + text.substr(0, pos - name.size() - 1) + "' holds " + cur.kindName() + ", not an object");
      }
      r = n;
    }
    static const std::vector<std::string> objectProps = {"active", "visible", "name", "tag", "position"};
    if (r.kind == Ref::Kind::Component) {
      const TypeInfo* t = reg.of(*r.component);
      if (const FieldInfo* f = t ? t->field(name) : nullptr) {
        r.kind = Ref::Kind::Field;
        r.field = f;
        continue;
      }
      if (std::find(objectProps.begin(), objectProps.end(), name) != objectProps.end()) {
        r.object = &r.component->gameObject();
        r.kind = Ref::Kind::ObjectProp;
        r.prop = name;
        continue;
      }
      if (reg.find(name)) {
        Component* c = r.component->gameObject().componentByTypeName(name);
        if (!c) return err("'" + r.component->gameObject().name + "' has no " + name);
        r.component = c;
        continue;
      }
      std::vector<std::string> known = t ? t->fieldNames() : std::vector<std::string>{};
      known.insert(known.end(), objectProps.begin(), objectProps.end());
      return err((t ? t->name : std::string("component")) + " has no field '" + name + "'" + suggest(name, known));
    }
    if (r.kind == Ref::Kind::Object) {
      if (std::find(objectProps.begin(), objectProps.end(), name) != objectProps.end()) {
        r.kind = Ref::Kind::ObjectProp;
        r.prop = name;
        continue;
      }
      if (reg.find(name)) {
        Component* c = r.object->componentByTypeName(name);
        if (!c) return err("'" + r.object->name + "' has no " + name);
        r.kind = Ref::Kind::Component;
        r.component = c;
        continue;
      }
      // a widget's field straight on its object (/Canvas/Bar.value): the first component that has it
      for (auto& comp : r.object->components()) {
        const TypeInfo* t = reg.of(*comp);
        if (const FieldInfo* f = t ? t->field(name) : nullptr) {
          r.kind = Ref::Kind::Field;
          r.component = comp.get();
          r.field = f;
          break;
        }
      }
      if (r.kind == Ref::Kind::Field) continue;
      std::vector<std::string> known = objectProps;
      for (auto& comp : r.object->components())
        if (const TypeInfo* t = reg.of(*comp))
          for (auto& n : t->fieldNames()) known.push_back(n);
      return err("'" + r.object->name + "' has no property, component or field '" + name + "'" + suggest(name, known));
    }
    return err("cannot step into '" + name + "' of a plain value");
  }
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::readRef(const Ref& r, Value& out, int line) {
  switch (r.kind) {
    case Ref::Kind::Value: out = r.value; break;
    case Ref::Kind::Object: out = Value(r.object); break;
    case Ref::Kind::Component: out = Value(r.component); break;
    case Ref::Kind::Field: out = r.field->get(*r.component); break;
    case Ref::Kind::ObjectProp:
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
  (void)line;
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::parseArg(const std::string& word, Value& out, int line) {
  if (!word.empty() && word[0] == '@') {
    Ref r;
    if (auto f = resolve(word.substr(1), r, line)) return f;
    return readRef(r, out, line);
  }
  if (word == "true" || word == "false") {
    out = Value(word == "true");
  } else if (isIntText(word)) {
    out = Value(static_cast<int32_t>(std::stol(word)));
  } else if (auto d = parseNumber(word)) {
    out = Value(static_cast<float>(*d));
  } else {
    out = Value(word);  // quoted or bare text
  }
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::writeRef(const Ref& r, const std::string& word, int line) {
  auto err = [&](const std::string& m) { return Failure{2, "script line " + std::to_string(line) + ": " + m}; };
  if (r.kind == Ref::Kind::Store) {
    if (r.storeType == "string") {
      r.store->setString(r.prop, word);
    } else if (r.storeType == "int") {
      if (!isIntText(word)) return err("'" + word + "' is not an int");
      r.store->setInt(r.prop, static_cast<int32_t>(std::stol(word)));
    } else {
      auto d = parseNumber(word);
      if (!d) return err("'" + word + "' is not a number");
      r.store->setFloat(r.prop, static_cast<float>(*d));
    }
    return std::nullopt;
  }
  Value v;
  if (auto f = parseArg(word, v, line)) return f;
  if (r.kind == Ref::Kind::Field) {
    if (!r.field->set) return err(r.field->name + " cannot be set");
    if (!r.field->set(*r.component, v)) return err("'" + word + "' does not fit " + r.field->name);
    return std::nullopt;
  }
  if (r.kind == Ref::Kind::ObjectProp) {
    if (r.prop == "active") {
      auto b = v.toBool();
      if (!b) return err("active takes true or false");
      r.object->SetActive(*b);
    } else if (r.prop == "name" || r.prop == "tag") {
      (r.prop == "name" ? r.object->name : r.object->tag) = v.text();
    } else {
      return err(r.prop + " cannot be set");
    }
    return std::nullopt;
  }
  return err("this reference cannot be set");
}

void Runner::advanceFrames(long n) {
  for (long i = 0; i < n && !engine_.quitRequested(); ++i) engine_.frame(1.0 / fps_);
}

Collider* Runner::colliderFor(const std::string& tag) {
  if (hooks.colliderForTag)
    if (Collider* c = hooks.colliderForTag(tag)) return c;
  auto it = proxies_.find(tag);
  if (it != proxies_.end()) {
    auto tok = it->second.token.lock();
    if (tok && tok->alive) return it->second.collider;
  }
  Scene* s = engine_.activeScene();
  if (!s) return nullptr;
  GameObject& o = s->create("RunnerCollider " + tag);
  o.tag = tag;
  auto* c = o.AddComponent<Collider>();
  proxies_[tag] = Proxy{c->lifeToken(), c};
  return c;
}

// [SECTION] commands
std::optional<Runner::Failure> Runner::execute(const std::vector<std::string>& w, int line) {
  auto err = [&](const std::string& m) { return Failure{2, "script line " + std::to_string(line) + ": " + m}; };
  const std::string& cmd = w[0];
  auto need = [&](std::size_t min, std::size_t max, const char* form) -> std::optional<Failure> {
    if (w.size() - 1 < min || w.size() - 1 > max) return err("usage: " + std::string(form));
    return std::nullopt;
  };
  if (cmd == "scene") {
    if (auto f = need(1, 1, "scene N")) return f;
    if (!isIntText(w[1])) return err("scene takes a build index");
    int idx = std::stoi(w[1]);
    if (idx < 0 || idx >= engine_.sceneCount()) return err("scene " + w[1] + " is not in the build");
    engine_.loadSceneNow(idx);
    return std::nullopt;
  }
  if (cmd == "run") {
    if (auto f = need(1, 1, "run SECONDS")) return f;
    auto d = parseNumber(w[1]);
    if (!d || *d < 0) return err("run takes a number of seconds");
    advanceFrames(static_cast<long>(std::ceil(*d * fps_ - 1e-6)));
    return std::nullopt;
  }
  if (cmd == "frames") {
    if (auto f = need(1, 1, "frames N")) return f;
    if (!isIntText(w[1]) || std::stol(w[1]) < 0) return err("frames takes a whole number");
    advanceFrames(std::stol(w[1]));
    return std::nullopt;
  }
  if (cmd == "call") {
    if (w.size() < 2) return err("usage: call REF.Operation [ARG...]");
    auto dot = w[1].rfind('.');
    if (dot == std::string::npos) return err("call needs REF.Operation");
    std::string refText = w[1].substr(0, dot), opName = w[1].substr(dot + 1);
    if (const StaticSet* set = engine_.registry().findStatic(refText)) {
      const StaticSet::Op* op = set->operation(opName);
      if (!op) return err(set->name + " has no operation '" + opName + "'" + suggest(opName, set->operationNames()));
      std::vector<Value> args;
      for (std::size_t i = 2; i < w.size(); ++i) {
        Value a;
        if (auto f = parseArg(w[i], a, line)) return f;
        args.push_back(std::move(a));
      }
      if (args.size() != op->arity)
        return err(set->name + "." + op->name + " takes " + std::to_string(op->arity) + " argument(s), got " +
                   std::to_string(args.size()));
      if (!op->call(args)) return err(set->name + "." + op->name + ": an argument has the wrong type");
      return std::nullopt;
    }
    Ref r;
    if (auto f = resolve(refText, r, line)) return f;
    Value target;
    if (auto f = readRef(r, target, line)) return f;
    std::vector<Value> args;
    for (std::size_t i = 2; i < w.size(); ++i) {
      Value a;
      if (auto f = parseArg(w[i], a, line)) return f;
      args.push_back(std::move(a));
    }
    const Registry& reg = engine_.registry();
    Component* c = nullptr;
    if (auto* const* comp = target.get<Component*>()) c = *comp;
    if (!c) {
      GameObject* o = target.toObject();
      if (!o) return err("'" + refText + "' is not a component or an object");
      for (auto& comp : o->components()) {
        const TypeInfo* t = reg.of(*comp);
        if (t && t->operation(opName)) {
          c = comp.get();
          break;
        }
      }
      if (!c) return err("no component of '" + o->name + "' has an operation '" + opName + "'");
    }
    std::string error;
    if (!reg.call(*c, opName, args, &error)) {
      const TypeInfo* t = reg.of(*c);
      const bool unknown = t && !t->operation(opName);
      return err(error + (unknown ? suggest(opName, t->operationNames()) : ""));
    }
    return std::nullopt;
  }
  if (cmd == "press" || cmd == "slider" || cmd == "toggle" || cmd == "type" || cmd == "select") {
    if (cmd == "press") {
      if (auto f = need(1, 1, "press REF")) return f;
    } else if (auto f = need(2, 2, "slider|toggle|type|select REF VALUE")) {
      return f;
    }
    Ref r;
    if (auto f = resolve(w[1], r, line)) return f;
    Value v;
    if (auto f = readRef(r, v, line)) return f;
    GameObject* o = v.toObject();
    if (!o) return err("'" + w[1] + "' is not a widget");
    if (!o->activeInHierarchy()) return err("'" + w[1] + "' is not visible");
    if (cmd == "press") {
      auto* b = o->GetComponent<ui::Button>();
      if (!b) return err("'" + w[1] + "' is not a button");
      if (!b->interactable) return err("'" + w[1] + "' is not interactable");
      b->press();
    } else if (cmd == "slider") {
      auto* s = o->GetComponent<ui::Slider>();
      auto d = parseNumber(w[2]);
      if (!s) return err("'" + w[1] + "' is not a slider");
      if (!d) return err("slider takes a number");
      s->setValue(static_cast<float>(*d));
    } else if (cmd == "toggle") {
      auto* t = o->GetComponent<ui::Toggle>();
      if (!t) return err("'" + w[1] + "' is not a toggle");
      if (w[2] != "on" && w[2] != "off") return err("toggle takes on or off");
      t->setIsOn(w[2] == "on");
    } else if (cmd == "type") {
      auto* in = o->GetComponent<ui::InputField>();
      if (!in) return err("'" + w[1] + "' is not an input field");
      in->setText(w[2]);
      in->endEdit();
    } else {
      auto* d = o->GetComponent<ui::Dropdown>();
      if (!d) return err("'" + w[1] + "' is not a drop-down");
      if (!isIntText(w[2])) return err("select takes an index");
      d->setValue(std::stoi(w[2]));
    }
    return std::nullopt;
  }
  if (cmd == "enter" || cmd == "stay" || cmd == "exit") {
    if (auto f = need(2, 2, "enter|stay|exit REF TAG")) return f;
    Ref r;
    if (auto f = resolve(w[1], r, line)) return f;
    Value v;
    if (auto f = readRef(r, v, line)) return f;
    GameObject* o = v.toObject();
    if (!o) return err("'" + w[1] + "' is not an object");
    Collider* trigger = o->GetComponent<Collider>();
    if (!trigger) trigger = o->AddComponent<Collider>();  // the trigger volume of a headless scene
    Collider* other = colliderFor(w[2]);
    if (!other) return err("no collider for tag '" + w[2] + "'");
    TriggerPhase ph = cmd == "enter" ? TriggerPhase::Enter : cmd == "stay" ? TriggerPhase::Stay : TriggerPhase::Exit;
    engine_.dispatchTrigger(*trigger, *other, ph);
    return std::nullopt;
  }
  if (cmd == "drive") {
    if (auto f = need(3, 4, "drive THROTTLE BRAKE STEER [HANDBRAKE]")) return f;
    float vals[4] = {0, 0, 0, 0};
    for (std::size_t i = 1; i < w.size(); ++i) {
      auto d = parseNumber(w[i]);
      if (!d) return err("drive takes numbers");
      vals[i - 1] = static_cast<float>(*d);
    }
    if (!hooks.drive) return err("there is no player vehicle to drive");
    std::string error;
    if (!hooks.drive(vals[0], vals[1], vals[2], vals[3], &error)) return err(error);
    return std::nullopt;
  }
  if (cmd == "set") {
    if (auto f = need(2, 2, "set REF VALUE")) return f;
    Ref r;
    if (auto f = resolve(w[1], r, line)) return f;
    return writeRef(r, w[2], line);
  }
  if (cmd == "print") {
    if (auto f = need(1, 1, "print REF")) return f;
    Ref r;
    if (auto f = resolve(w[1], r, line)) return f;
    Value v;
    if (auto f = readRef(r, v, line)) return f;
    out_ << v.text() << std::endl;  // flushed at once
    return std::nullopt;
  }
  if (cmd == "expect") {
    if (auto f = need(3, 3, "expect REF OP VALUE")) return f;
    static const std::vector<std::string> ops = {"==", "!=", "<", "<=", ">", ">=", "~="};
    const std::string& op = w[2];
    if (std::find(ops.begin(), ops.end(), op) == ops.end()) return err("unknown comparison '" + op + "'");
    Ref r;
    if (auto f = resolve(w[1], r, line)) return f;
    Value actual;
    if (auto f = readRef(r, actual, line)) return f;
    Value expected;
    if (auto f = parseArg(w[3], expected, line)) return f;
    bool ok = false;
    auto a = actual.toFloat();
    auto e = expected.toFloat();
    if (actual.is<bool>() || expected.is<bool>()) {
      auto ab = actual.toBool(), eb = expected.toBool();
      if (!ab || !eb) ok = (op == "!=");
      else if (op == "==" || op == "~=") ok = *ab == *eb;
      else if (op == "!=") ok = *ab != *eb;
      else return err("booleans compare only with == and !=");
    } else if (a && e && (actual.is<int32_t>() || actual.is<float>())) {
      double x = *a, y = *e;
      if (auto ai = actual.get<int32_t>()) x = *ai;
      if (auto ei = expected.get<int32_t>()) y = *ei;
      if (op == "==") ok = x == y;
      else if (op == "!=") ok = x != y;
      else if (op == "<") ok = x < y;
      else if (op == "<=") ok = x <= y;
      else if (op == ">") ok = x > y;
      else if (op == ">=") ok = x >= y;
      else ok = std::fabs(x - y) <= 0.001;
    } else {
      std::string x = actual.text(), y = expected.is<std::string>() ? *expected.get<std::string>() : expected.text();
      if (op == "==" || op == "~=") ok = x == y;
      else if (op == "!=") ok = x != y;
      else if (op == "<") ok = x < y;
      else if (op == "<=") ok = x <= y;
      else if (op == ">") ok = x > y;
      else ok = x >= y;
    }
    if (!ok)
      return Failure{1, "FAIL line " + std::to_string(line) + ": " + w[1] + " is " + actual.text() + ", expected " + op +
                            " " + w[3]};
    return std::nullopt;
  }
  if (cmd == "expect-log") {
    if (auto f = need(1, 1, "expect-log \"TEXT\"")) return f;
    if (!log::contains(w[1]))
      return Failure{1, "FAIL line " + std::to_string(line) + ": no log line contains \"" + w[1] + "\""};
    return std::nullopt;
  }
  if (cmd == "ui") {
    Scene* s = engine_.activeScene();
    if (!s) return err("no scene is loaded");
    for (auto& o : s->objects()) {
      if (o->destroyed() || !o->activeInHierarchy()) continue;
      std::string line;
      if (auto* b = o->GetComponent<ui::Button>()) {
        line = "button" + std::string(b->interactable ? "" : " (not interactable)");
      } else if (auto* t = o->GetComponent<ui::Text>()) {
        line = "text \"" + t->text + "\"";
      } else if (auto* sl = o->GetComponent<ui::Slider>()) {
        line = "slider " + formatFloat(sl->value());
      } else if (auto* tg = o->GetComponent<ui::Toggle>()) {
        line = std::string("toggle ") + (tg->isOn() ? "on" : "off");
      } else if (auto* in = o->GetComponent<ui::InputField>()) {
        line = "input \"" + in->text() + "\"";
      } else if (auto* d = o->GetComponent<ui::Dropdown>()) {
        line = "dropdown " + std::to_string(d->value());
      } else if (auto* im = o->GetComponent<ui::Image>()) {
        if (im->sprite.empty()) continue;  // plain panel backgrounds say nothing
        line = "image " + im->sprite;
      } else {
        continue;
      }
      out_ << o->path() << " " << line << "\n";
    }
    out_.flush();
    return std::nullopt;
  }
  if (cmd == "quit") {
    engine_.quit();
    return std::nullopt;
  }
  return err("unknown command '" + cmd + "'" + suggest(cmd, kCommands));
}

int Runner::run(const std::string& scriptText) {
  std::istringstream in(scriptText);
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    std::string error;
    auto words = splitWords(text, &error);
    if (!words) {
      out_ << "script line " << line << ": " << error << std::endl;
      return 2;
    }
    if (words->empty()) continue;
    if (auto f = execute(*words, line)) {
      out_ << f->message << std::endl;
      return f->status;
    }
    if (engine_.quitRequested()) break;
  }
  return 0;
}

int Runner::runFile(const std::string& path) {
  std::stringstream buf;
  if (path == "-") {
    buf << std::cin.rdbuf();
  } else {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
      out_ << "script " << path << ": cannot be read" << std::endl;
      return 2;
    }
    buf << f.rdbuf();
  }
  return run(buf.str());
}

}  // namespace kb
