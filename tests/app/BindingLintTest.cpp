// The binding lint: every call by name the game makes must find what it names. A renamed
// operation or type otherwise does nothing at all, silently (the registry answers "no such
// operation" to a caller that ignores the answer).
//
// Two halves: every scene is loaded and played a few seconds, and every UI event binding of every
// object (shown or not) is resolved against the registry, with its argument count; and the game's
// sources are read for the names written as text — calls, delayed calls, bindings and type-name
// lookups — and each is looked up in the registry the game fills.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/runtime/Registry.h"
#include "platform/ui/Widgets.h"
#include "tests/core/GameFixture.h"

using namespace kb;

namespace {

struct BindingLint : kb::testing::GameFixture {
  // "Type.Operation" problems of one event; `valueArg` says whether the event passes its control's value.
  void checkEvent(const ui::UiEvent& ev, bool valueArg, const std::string& where, std::vector<std::string>& bad) {
    const Registry& reg = engine().registry();
    for (const auto& b : ev.bindings()) {
      auto tok = b.token.lock();
      if (!tok || !tok->alive) continue;  // a binding to a removed component is skipped when fired
      const TypeInfo* t = reg.of(*b.target);
      if (!t) {
        bad.push_back(where + ": binds a component of an unregistered type to '" + b.operation + "'");
        continue;
      }
      const OperationInfo* op = t->operation(b.operation);
      if (!op) {
        bad.push_back(where + ": " + t->name + " has no operation '" + b.operation + "'");
        continue;
      }
      const bool fits = b.argument ? op->arity == 1 : (op->arity == 0 || (valueArg && op->arity == 1));
      if (!fits)
        bad.push_back(where + ": " + t->name + "." + b.operation + " takes " + std::to_string(op->arity) +
                      " argument(s), the binding passes " + (b.argument ? "one" : valueArg ? "the value" : "none"));
    }
  }

  std::vector<std::string> checkSceneBindings() {
    std::vector<std::string> bad;
    Scene* s = engine().activeScene();
    if (!s) return {"no active scene"};
    for (const auto& o : s->objects()) {
      const std::string where = s->name() + " " + o->name;
      for (const auto& c : o->components()) {
        if (auto* b = dynamic_cast<ui::Button*>(c.get())) checkEvent(b->onClick, false, where, bad);
        if (auto* sl = dynamic_cast<ui::Slider*>(c.get())) checkEvent(sl->onValueChanged, true, where, bad);
        if (auto* t = dynamic_cast<ui::Toggle*>(c.get())) checkEvent(t->onValueChanged, true, where, bad);
        if (auto* f = dynamic_cast<ui::InputField*>(c.get())) {
          checkEvent(f->onValueChanged, true, where, bad);
          checkEvent(f->onEndEdit, true, where, bad);
        }
        if (auto* d = dynamic_cast<ui::Dropdown*>(c.get())) checkEvent(d->onValueChanged, true, where, bad);
      }
    }
    return bad;
  }
};

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += "  " + x + "\n";
  return s;
}

TEST_F(BindingLint, EveryUiBindingOfEverySceneFindsItsOperation) {
  std::size_t bindings = 0;
  for (int scene : {0, 1, 2}) {
    engine().loadSceneNow(scene);
    frames(240);  // the city's car and its panels arrive by delayed calls within the first seconds
    std::vector<std::string> bad = checkSceneBindings();
    EXPECT_TRUE(bad.empty()) << "scene " << scene << ":\n" << joined(bad);
    for (const auto& o : engine().activeScene()->objects())
      for (const auto& c : o->components())
        if (auto* b = dynamic_cast<ui::Button*>(c.get())) bindings += b->onClick.bindingCount();
  }
  EXPECT_GT(bindings, 100u) << "the lint walked too few buttons to mean anything";
}

// The names the game's own code writes as text. Each pattern's groups are names of one kind.
struct NamePattern {
  const char* what;
  std::regex re;
  bool isType;
};

TEST_F(BindingLint, EveryNameWrittenInTheGameCodeIsRegistered) {
  const Registry& reg = engine().registry();
  std::set<std::string> ops;
  for (const auto& tn : reg.typeNames())
    if (const TypeInfo* t = reg.find(tn))
      for (const auto& on : t->operationNames()) ops.insert(on);
  const auto typeNames = reg.typeNames();
  const std::set<std::string> types(typeNames.begin(), typeNames.end());

  const std::vector<NamePattern> patterns = {
      {"call", std::regex(R"re(registry\(\)\.call\([^,;]+,\s*"(\w+)")re"), false},
      {"call", std::regex(R"re(registry\(\)\.call\([^,;]+,\s*\w+\s*\?\s*"(\w+)"\s*:\s*"(\w+)")re"), false},
      {"delayed call", std::regex(R"re(\bInvoke\("(\w+)")re"), false},
      {"delayed call", std::regex(R"re(\bCancelInvoke\("(\w+)")re"), false},
      {"binding", std::regex(R"re(\.bind\([^,;()]+,\s*"(\w+)")re"), false},
      {"type lookup", std::regex(R"re(ByTypeName\("(\w+)")re"), true},
  };
  const std::filesystem::path root = KB_SOURCE_DIR;
  std::vector<std::string> bad;
  std::size_t names = 0;
  for (const char* folder : {"core", "garage", "drive", "tuning", "customization", "world", "missions", "ads", "online",
                          "media", "scenes", "app"}) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / folder)) {
      const auto ext = e.path().extension();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(e.path());
      std::string line;
      int n = 0;
      while (std::getline(in, line)) {
        ++n;
        for (const auto& p : patterns) {
          for (std::sregex_iterator it(line.begin(), line.end(), p.re), end; it != end; ++it) {
            for (std::size_t g = 1; g < it->size(); ++g) {
              const std::string name = (*it)[g];
              ++names;
              const bool found = p.isType ? types.count(name) > 0 : ops.count(name) > 0;
              if (!found)
                bad.push_back(std::filesystem::relative(e.path(), root).string() + ":" + std::to_string(n) + ": " +
                              p.what + " '" + name + "' is registered by no component type");
            }
          }
        }
      }
    }
  }
  EXPECT_TRUE(bad.empty()) << joined(bad);
  EXPECT_GT(names, 50u) << "the lint found too few names in the sources to mean anything";
}

}  // namespace
