#pragma once
// The words of the automation script (pure text helpers of the grammar).
#include <cstddef>
#include <cstdint>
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
using script::parseWhole;   // the value of an isIntText word; nullopt beyond the range (never throws)
using script::parseInt;     // the same, within a 32-bit int

// A store reference, secure:TYPE:KEY or prefs:TYPE:KEY (TYPE int, float or string).
struct StoreRefText {
  bool secure = false;
  std::string type;
  std::string key;  // any bytes, colons included
};
// nullopt and *error ("expected prefs:TYPE:KEY", "store type must be ...") for a malformed one;
// only called for a word that starts with "secure:" or "prefs:".
std::optional<StoreRefText> parseStoreRef(const std::string& text, std::string* error);

// One step of a reference after its head, read from text[pos] ('.' or '['); pos moves past it.
struct RefStep {
  bool isIndex = false;
  std::string name;              // .name, or the digits of [i]
  std::optional<int64_t> index;  // [i]: its value; nullopt when it is too large for any list
};
// nullopt and *error for "missing ']'", an index that is not a whole number or an empty name.
std::optional<RefStep> nextStep(const std::string& text, std::size_t& pos, std::string* error);
// " (did you mean 'X'?)" for the closest of known within two edits, else "".
std::string suggest(const std::string& word, const std::vector<std::string>& known);
}  // namespace runner

}  // namespace kb
