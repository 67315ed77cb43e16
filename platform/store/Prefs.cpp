#include "platform/store/Prefs.h"

#include <atomic>

#include "platform/log/Log.h"
#include "platform/store/KeepAside.h"

namespace kb {

namespace {
struct Binding {
  std::atomic<store::KeyValueStore*> store{nullptr};
  std::atomic<bool> loggedIgnored{false};
  const char* name;

  void bind(store::KeyValueStore* s) {
    store = s;
    loggedIgnored = false;
  }
  // the store, or nullptr after logging (once until the next bind) that a set is dropped
  store::KeyValueStore* forSet(std::string_view key) {
    store::KeyValueStore* s = store.load();
    if (!s && !loggedIgnored.exchange(true))
      log::line(std::string(name) + ": no store is open; the set of \"" + store::printable(key) +
                "\" is ignored (and later ones until a store is bound)");
    return s;
  }
};
Binding& plain() {
  static Binding b{.name = "Prefs"};
  return b;
}
Binding& secure() {
  static Binding b{.name = "SecurePrefs"};
  return b;
}
}  // namespace

// [SECTION] Prefs
void Prefs::bind(store::KeyValueStore* s) { plain().bind(s); }
int32_t Prefs::GetInt(std::string_view key, int32_t def) {
  auto* s = plain().store.load();
  return s ? s->getInt(key, def) : def;
}
float Prefs::GetFloat(std::string_view key, float def) {
  auto* s = plain().store.load();
  return s ? s->getFloat(key, def) : def;
}
std::string Prefs::GetString(std::string_view key, std::string_view def) {
  auto* s = plain().store.load();
  return s ? s->getString(key, def) : std::string(def);
}
bool Prefs::HasKey(std::string_view key) {
  auto* s = plain().store.load();
  return s && s->hasKey(key);
}
void Prefs::SetInt(std::string_view key, int32_t v) {
  if (auto* s = plain().forSet(key)) s->setInt(key, v);
}
void Prefs::SetFloat(std::string_view key, float v) {
  if (auto* s = plain().forSet(key)) s->setFloat(key, v);
}
void Prefs::SetString(std::string_view key, std::string_view v) {
  if (auto* s = plain().forSet(key)) s->setString(key, v);
}

// [SECTION] SecurePrefs
void SecurePrefs::bind(store::KeyValueStore* s) { secure().bind(s); }
int32_t SecurePrefs::GetInt(std::string_view key) {
  auto* s = secure().store.load();
  return s ? s->getInt(key) : 0;
}
float SecurePrefs::GetFloat(std::string_view key) {
  auto* s = secure().store.load();
  return s ? s->getFloat(key) : 0.0f;
}
std::string SecurePrefs::GetString(std::string_view key) {
  auto* s = secure().store.load();
  return s ? s->getString(key) : std::string();
}
bool SecurePrefs::HasKey(std::string_view key) {
  auto* s = secure().store.load();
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
