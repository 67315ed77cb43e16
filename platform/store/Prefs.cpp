/*
 * Routes the static Prefs and SecurePrefs calls to whichever store is bound at that moment. Each
 * call asks active() for a pair of bindings, picks the plain or the secure one, and forwards to
 * its store. Binding an engine also moves it to the end of a per-thread list, which decides where
 * calls go while no engine is running. The bindings hold plain pointers and own no store, so a
 * store must be unbound before it is destroyed if calls can still follow.
 */
#include "platform/store/Prefs.h"

#include <algorithm>
#include <vector>

#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/store/KeepAside.h"

namespace kb {

namespace {
struct Binding {
  store::KeyValueStore* store = nullptr;
  bool loggedIgnored = false;
  const char* name;

  // Also used with nullptr to unbind; clearing the flag lets the next dropped set be logged again.
  void bind(store::KeyValueStore* s) {
    store = s;
    loggedIgnored = false;
  }
  // the store, or nullptr after logging (once until the next bind) that a set is dropped
  store::KeyValueStore* forSet(std::string_view key) {
    if (!store && !loggedIgnored) {
      loggedIgnored = true;
      log::line(std::string(name) + ": no store is open; the set of \"" + store::printable(key) +
                "\" is ignored (and later ones until a store is bound)");
    }
    return store;
  }
};

struct Bindings {
  Binding plain{.name = "Prefs"};
  Binding secure{.name = "SecurePrefs"};
};

// An engine's bindings, as one of its services; it leaves the list below when the engine goes.
struct EngineBindings;
// The list is per thread: a bind on one thread does not change where calls between frames go on
// another.
thread_local std::vector<EngineBindings*> boundEngines;  // oldest bind first

// Not copyable because boundEngines holds the address of this object, which the destructor takes
// out again.
struct EngineBindings {
  Bindings bindings;
  EngineBindings() = default;
  EngineBindings(const EngineBindings&) = delete;
  EngineBindings& operator=(const EngineBindings&) = delete;
  ~EngineBindings() { boundEngines.erase(std::remove(boundEngines.begin(), boundEngines.end(), this), boundEngines.end()); }
};

// Also one per thread, and reached only while no engine is running and this thread's list is
// empty.
Bindings& engineless() {
  thread_local Bindings b;
  return b;
}

Bindings& of(Engine& e) { return e.service<EngineBindings>().bindings; }

void noteBound(Engine& e) {
  EngineBindings& b = e.service<EngineBindings>();
  // Removing the engine first keeps it in the list once and moves it to the end: with A, B in the
  // list, binding A again gives B, A. Binding nullptr counts too, so an engine just unbound still
  // takes the calls between frames, and its sets are dropped rather than sent to another engine.
  boundEngines.erase(std::remove(boundEngines.begin(), boundEngines.end(), &b), boundEngines.end());
  boundEngines.push_back(&b);
}

// The bindings a facade call uses: the running engine's (bound or not: an engine never reaches
// another's stores); between frames the engine bound last; with no engine bound, the engine-less ones.
Bindings& active() {
  if (Engine* e = Engine::running()) return of(*e);
  if (!boundEngines.empty()) return boundEngines.back()->bindings;
  return engineless();
}

// Chooses its target in the same order as active(), so a facade call right after the bind reaches
// the store just bound. The pointer to member selects the plain or the secure binding.
void bindActive(store::KeyValueStore* s, Binding Bindings::*which) {
  if (Engine* e = Engine::running()) {
    (of(*e).*which).bind(s);
    // Needed only in this branch: the next one binds the engine that is already last in the list,
    // and the last one involves no engine.
    noteBound(*e);
  } else if (!boundEngines.empty()) {
    (boundEngines.back()->bindings.*which).bind(s);
  } else {
    (engineless().*which).bind(s);
  }
}

Binding& plain() { return active().plain; }
Binding& secure() { return active().secure; }
}  // namespace

// [SECTION] Prefs
void Prefs::bind(Engine& engine, store::KeyValueStore* s) {
  of(engine).plain.bind(s);
  noteBound(engine);
}
void Prefs::bind(store::KeyValueStore* s) { bindActive(s, &Bindings::plain); }
int32_t Prefs::GetInt(std::string_view key, int32_t def) {
  // Gets read the pointer directly instead of through forSet, so a read with no store bound
  // returns the default without a log line.
  auto* s = plain().store;
  return s ? s->getInt(key, def) : def;
}
float Prefs::GetFloat(std::string_view key, float def) {
  auto* s = plain().store;
  return s ? s->getFloat(key, def) : def;
}
std::string Prefs::GetString(std::string_view key, std::string_view def) {
  auto* s = plain().store;
  return s ? s->getString(key, def) : std::string(def);
}
bool Prefs::HasKey(std::string_view key) {
  auto* s = plain().store;
  return s && s->hasKey(key);
}
void Prefs::SetInt(std::string_view key, int32_t v) {
  // forSet returns nullptr when no store is bound; the value is then dropped and not kept for a
  // later bind.
  if (auto* s = plain().forSet(key)) s->setInt(key, v);
}
void Prefs::SetFloat(std::string_view key, float v) {
  if (auto* s = plain().forSet(key)) s->setFloat(key, v);
}
void Prefs::SetString(std::string_view key, std::string_view v) {
  if (auto* s = plain().forSet(key)) s->setString(key, v);
}

// [SECTION] SecurePrefs
void SecurePrefs::bind(Engine& engine, store::KeyValueStore* s) {
  of(engine).secure.bind(s);
  // The order is shared by both facades: binding only the secure store also makes this engine the
  // target of Prefs calls between frames.
  noteBound(engine);
}
void SecurePrefs::bind(store::KeyValueStore* s) { bindActive(s, &Bindings::secure); }
int32_t SecurePrefs::GetInt(std::string_view key) {
  auto* s = secure().store;
  return s ? s->getInt(key) : 0;
}
float SecurePrefs::GetFloat(std::string_view key) {
  auto* s = secure().store;
  return s ? s->getFloat(key) : 0.0f;
}
std::string SecurePrefs::GetString(std::string_view key) {
  auto* s = secure().store;
  return s ? s->getString(key) : std::string();
}
bool SecurePrefs::HasKey(std::string_view key) {
  auto* s = secure().store;
  return s && s->hasKey(key);
}
void SecurePrefs::SetInt(std::string_view key, int32_t v) {
  if (auto* s = secure().forSet(key)) s->setInt(key, v);
}
void SecurePrefs::SetFloat(std::string_view key, float v) {
  if (auto* s = secure().forSet(key)) s->setFloat(key, v);
}
void SecurePrefs::SetString(std::string_view key, std::string_view v) {
  if (auto* s = secure().forSet(key)) s->setString(key, v);
}

}  // namespace kb
