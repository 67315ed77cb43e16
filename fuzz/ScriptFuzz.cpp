// Any bytes as an automation script: every line is split into words, each word read as a number
// and a whole number, and the first word matched against the command names, as the runner does
// before it acts. Split or refused with a reason, never a crash or an overread.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/runner/Words.h"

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
    std::string error;
    auto words = kb::splitWords(line, &error);
    if (!words && error.empty()) std::abort();  // a refusal always says why
    if (words) {
      for (const std::string& w : *words) {
        if (kb::runner::isIntText(w) && !kb::runner::parseNumber(w)) std::abort();  // a whole number is a number
      }
      if (!words->empty()) (void)kb::runner::suggest(words->front(), commands);
    }
    start = end + 1;
  }
  return 0;
}
