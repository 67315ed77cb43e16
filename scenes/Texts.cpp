/*
 * Forwards text lookups by name to the table of built-in texts.
 */
#include "scenes/Texts.h"

#include "content/Texts.h"

namespace kb::build {

const std::string& tx(std::string_view name) { return content::builtinTexts().get(name); }

}  // namespace kb::build
