// Any bytes as an automation script: every line is split into words, each word read as a number,
// a whole number and a reference (a store key, or a head and its .name and [i] steps, walked the
// way the runner walks one), and an unknown first word matched against the command names, as the
// runner does before it acts; the text of a `type` goes into an input field with a character limit.
// Split, read or refused with a reason, never a throw, a crash, an overread or a step that does
// not move on.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/runner/Words.h"
#include "platform/ui/Widgets.h"

namespace {

void reference(const std::string& word) {
  const std::string text = !word.empty() && word[0] == '@' ? word.substr(1) : word;
  std::string error;
  if (text.rfind("secure:", 0) == 0 || text.rfind("prefs:", 0) == 0) {
    const auto ref = kb::runner::parseStoreRef(text, &error);
    if (!ref && error.empty()) std::abort();
    if (ref && ref->type != "int" && ref->type != "float" && ref->type != "string") std::abort();
    return;
  }
  std::size_t pos = text.find_first_of(".[");
  while (pos < text.size()) {
    const std::size_t before = pos;
    const auto step = kb::runner::nextStep(text, pos, &error);
    if (!step) {
      if (error.empty()) std::abort();
      return;
    }
    if (pos <= before || pos > text.size()) std::abort();  // every step moves on
    if (step->isIndex ? !kb::runner::isIntText(step->name) : step->name.empty()) std::abort();
  }
}

void value(const std::string& word) {
  const auto whole = kb::runner::parseWhole(word);
  const auto i = kb::runner::parseInt(word);
  if (whole && !kb::runner::isIntText(word)) std::abort();
  if (i && (!whole || *whole != *i)) std::abort();
  if (whole && !kb::runner::parseNumber(word)) std::abort();
  (void)kb::runner::parseNumber(word);
}

void typed(const std::string& text, int limit) {
  kb::ui::InputField field;
  field.characterLimit = limit;
  field.setText(text);
  const std::string& shown = field.text();
  if (text.compare(0, shown.size(), shown) != 0) std::abort();  // a cut, never another text
  if (limit > 0) {
    int codePoints = 0;
    for (unsigned char c : shown) codePoints += (c & 0xC0) != 0x80;
    if (codePoints > limit) std::abort();
  } else if (shown != text) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> commands{"scene", "run",  "frames", "call",  "press", "slider", "toggle",
                                                 "type",  "select", "enter", "stay", "exit",  "drive", "set",
                                                 "print", "expect", "expect-log", "ui", "quit"};
  const std::string script(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= script.size()) {
    std::size_t end = script.find('\n', start);
    if (end == std::string::npos) end = script.size();
    const std::string line = script.substr(start, end - start);
    start = end + 1;
    std::string error;
    auto words = kb::splitWords(line, &error);
    if (!words && error.empty()) std::abort();  // a refusal always says why
    if (!words || words->empty()) continue;
    for (const std::string& w : *words) {
      if (kb::runner::isIntText(w) && !kb::runner::parseNumber(w)) std::abort();  // a whole number is a number
      reference(w);
      value(w);
    }
    // a suggestion, as the runner makes one, only for a command it does not know
    if (std::find(commands.begin(), commands.end(), words->front()) == commands.end())
      (void)kb::runner::suggest(words->front(), commands);
    if ((*words)[0] == "type" && words->size() == 3) typed((*words)[2], static_cast<int>(line.size() % 13));
  }
  return 0;
}
