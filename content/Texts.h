#pragma once
// The texts table: every Persian text the screens show, by name, read from the content data
// (content/texts.json, embedded into the program at build time like the car table).
//
// A name is "group.Key", the group being the screen or "common" ("garage.BuyCar"). Texts are in
// logical order; the labels shape them for display when drawn.
//
// Unlike the car table, a bad texts table is not worked around: a text that is missing would show
// as nothing, so the loader and the look-up throw TextsError, whose message names the file and the
// key path ("texts.json: garage.Buy: expected a string") or the missing name.
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kb::content {

class TextsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TextTable {
 public:
  TextTable() = default;
  explicit TextTable(std::string fileName) : file_(std::move(fileName)) {}

  const std::string& get(std::string_view name) const;  // throws TextsError when the table has no such text
  bool has(std::string_view name) const { return texts_.find(name) != texts_.end(); }
  std::size_t size() const { return texts_.size(); }
  const std::string& fileName() const { return file_; }
  void add(std::string name, std::string text) { texts_[std::move(name)] = std::move(text); }

 private:
  std::string file_;
  std::map<std::string, std::string, std::less<>> texts_;
};

// Parses a texts table: an object of groups, each an object of name → text. fileName labels the
// messages. Throws TextsError on anything else, and on an empty text.
TextTable loadTexts(std::string_view jsonText, std::string_view fileName = "texts.json");

// The table built into the program (content/texts.json at build time), parsed on first use.
const TextTable& builtinTexts();
std::string_view builtinTextsText();

}  // namespace kb::content
