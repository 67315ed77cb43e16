#pragma once
// The static facades the game's components call: Prefs::GetInt("Music"), SecurePrefs::SetInt("RZC", 100).
// The stores belong to an engine: the game binds its two open stores to its engine at start, and
// the binding ends with the engine. A facade call reaches the stores of the engine that is running
// (inside its frame, scene load or persist), and between frames those of the engine bound last,
// so two engines in one process never write to each other's stores. Code with no engine at all
// (store tools, tests) binds the facades on their own with bind(store).
// Unbound, a get returns the missing value (or the caller's default) and a set is ignored with one
// log line.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/KeyValueStore.h"

namespace kb {

class Engine;

struct Prefs {
  static void bind(Engine& engine, store::KeyValueStore* s);  // that engine's plain store; nullptr unbinds
  static void bind(store::KeyValueStore* s);                  // the running engine's, or the engine-less binding
  static int32_t GetInt(std::string_view key, int32_t def = 0);
  static float GetFloat(std::string_view key, float def = 0.0f);
  static std::string GetString(std::string_view key, std::string_view def = {});
  static bool HasKey(std::string_view key);
  static void SetInt(std::string_view key, int32_t v);
  static void SetFloat(std::string_view key, float v);
  static void SetString(std::string_view key, std::string_view v);
};

struct SecurePrefs {  // gets take no default: a missing key reads 0, 0.0, ""
  static void bind(Engine& engine, store::KeyValueStore* s);
  static void bind(store::KeyValueStore* s);
  static int32_t GetInt(std::string_view key);
  static float GetFloat(std::string_view key);
  static std::string GetString(std::string_view key);
  static bool HasKey(std::string_view key);
  static void SetInt(std::string_view key, int32_t v);
  static void SetFloat(std::string_view key, float v);
  static void SetString(std::string_view key, std::string_view v);
};

}  // namespace kb
