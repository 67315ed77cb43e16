/*
 * Reads a two-level JSON object into a flat TextTable, joining group and key with a dot, and looks
 * texts up by that joined name. The first problem ends the load with a TextsError, so a caller
 * gets either a complete table or none.
 */
#include "content/Texts.h"

#include <nlohmann/json.hpp>

namespace kb::content {
namespace {

using json = nlohmann::json;

// Does not return, so code after a failed check can rely on what was checked.
[[noreturn]] void fail(std::string_view file, const std::string& path, const std::string& what) {
  throw TextsError(std::string(file) + ": " + (path.empty() ? "" : path + ": ") + what);
}

std::string kindOf(const json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return "a boolean";
  if (v.is_number()) return "a number";
  if (v.is_string()) return "a string";
  if (v.is_array()) return "a list";
  return "an object";
}

}  // namespace

const std::string& TextTable::get(std::string_view name) const {
  // The map's std::less<> lets find() compare the string_view directly, without building a string.
  // The reference returned is into the map and lasts no longer than the table.
  auto it = texts_.find(name);
  if (it == texts_.end()) throw TextsError((file_.empty() ? std::string("texts") : file_) + " has no text '" + std::string(name) + "'");
  return it->second;
}

TextTable loadTexts(std::string_view jsonText, std::string_view fileName) {
  json doc;
  try {
    doc = json::parse(jsonText.begin(), jsonText.end());
  } catch (const json::parse_error& e) {
    fail(fileName, "", std::string("not valid JSON: ") + e.what());
  }
  if (!doc.is_object()) fail(fileName, "", "expected an object of text groups at the top, got " + kindOf(doc));
  TextTable table{std::string(fileName)};
  for (auto group = doc.begin(); group != doc.end(); ++group) {
    if (!group->is_object()) fail(fileName, group.key(), "expected an object of texts, got " + kindOf(*group));
    for (auto entry = group->begin(); entry != group->end(); ++entry) {
      const std::string name = group.key() + "." + entry.key();
      // Has to precede get_ref below, which throws json's own type error, not a TextsError, on a
      // value that is not a string.
      if (!entry->is_string()) fail(fileName, name, "expected a string, got " + kindOf(*entry));
      if (entry->get_ref<const std::string&>().empty()) fail(fileName, name, "empty text");
      table.add(name, entry->get<std::string>());
    }
  }
  return table;
}

const TextTable& builtinTexts() {
  // If loading throws, the static stays uninitialised and the next call parses again.
  static const TextTable table = loadTexts(builtinTextsText(), "texts.json");
  return table;
}

}  // namespace kb::content
