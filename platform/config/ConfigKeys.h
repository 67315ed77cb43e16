#pragma once
// The keys the configuration file may hold, with what each one accepts. Both the reader and the
// sample text are built from this one list, so a new key is documented the moment it is read.
// Private to kb_config.

#include "platform/config/Config.h"

#include <toml++/toml.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kb::config {

struct TableDef {
  std::string_view name;     // "client"
  std::string_view comment;  // heading comment in the sample file (may hold several lines)
};

struct KeyDef {
  std::string_view table;     // "client"
  std::string_view key;       // "window_width"
  std::string_view comment;   // one line in the sample file
  std::string_view expected;  // "an integer from 320 to 7680": completes "expected ..."
  std::function<bool(const toml::node&, Config&)> read;  // false: wrong type or value, Config untouched
  std::function<std::string(const Config&)> write;       // the value as TOML text
};

std::span<const TableDef> tables();
std::span<const KeyDef> keys();

}  // namespace kb::config
