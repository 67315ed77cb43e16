#pragma once
// The words of the automation script (pure text helpers of the grammar).
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/ScriptCommands.h"

namespace kb {

// Splits a script line into words: spaces separate, a double-quoted word may hold spaces with
// \" and \\ escapes. nullopt with *error for an unterminated quote.
std::optional<std::vector<std::string>> splitWords(const std::string& line, std::string* error);

namespace runner {
using script::parseNumber;  // the whole word, or nullopt
using script::isIntText;    // an optional sign and digits
// " (did you mean 'X'?)" for the closest of known within two edits, else "".
std::string suggest(const std::string& word, const std::vector<std::string>& known);
}  // namespace runner

}  // namespace kb
