#pragma once
// Per-user keys: a literal base followed directly by the stored "UserName". The game never
// writes "UserName", so the suffix reads empty and every per-user key equals its base; it is
// still read each time a key is composed, never cached.
#include <string>
#include <string_view>

#include "platform/store/Prefs.h"

namespace kb {

inline std::string userKey(std::string_view base) { return std::string(base) + SecurePrefs::GetString("UserName"); }

}  // namespace kb
