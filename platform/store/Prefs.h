#pragma once
// The static facades the game's components call: Prefs::GetInt("Music"), SecurePrefs::SetInt("RZC", 100).
// The engine binds them to its open stores at start and unbinds them before closing. Unbound, a
// get returns the missing value (or the caller's default) and a set is ignored with one log line.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/KeyValueStore.h"

namespace kb {

struct Prefs {
  static void bind(store::KeyValueStore* s);  // nullptr unbinds
  static int32_t GetInt(std::string_view key, int32_t def = 0);
  static float GetFloat(std::string_view key, float def = 0.0f);
  static std::string GetString(std::string_view key, std::string_view def = {});
  static bool HasKey(std::string_view key);
  static void SetInt(std::string_view key, int32_t v);
  static void SetFloat(std::string_view key, float v);
  static void SetString(std::string_view key, std::string_view v);
};

struct SecurePrefs {  // gets take no default: a missing key reads 0, 0.0, ""
  static void bind(store::KeyValueStore* s);  // nullptr unbinds
  static int32_t GetInt(std::string_view key);
  static float GetFloat(std::string_view key);
  static std::string GetString(std::string_view key);
  static bool HasKey(std::string_view key);
  static void SetInt(std::string_view key, int32_t v);
  static void SetFloat(std::string_view key, float v);
  static void SetString(std::string_view key, std::string_view v);
};

}  // namespace kb
