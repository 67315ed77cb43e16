// Any words on the game's command line (NUL-separated in the input): parsed, or refused with a
// message; never a crash, and an accepted line holds only values the options allow.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words{"khiaban"};
  std::string word;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const kb::ParsedArgs a = kb::parseArgs(static_cast<int>(words.size()), argv.data());
  if (!a.error.empty()) return 0;
  if (!(a.game.fps >= 1 && a.game.fps <= 1000) || (a.runSeconds && !(*a.runSeconds >= 0)) || a.startScene < 0 || a.startScene > 2)
    std::abort();
  if ((a.screenshotSeconds && !(*a.screenshotSeconds >= 0)) || (a.photoSeconds && !(*a.photoSeconds >= 0))) std::abort();
  if ((a.photoSeconds || a.screenshotFile) && (a.headless || a.script)) std::abort();  // a headless run has no picture
  if (a.game.clock) {
    const kb::DateTime& c = *a.game.clock;
    if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > 31 || c.hour < 0 || c.hour > 23 || c.minute < 0 ||
        c.minute > 59 || c.second < 0 || c.second > 60 || c.dayOfWeek < 0 || c.dayOfWeek > 6)
      std::abort();
  }
  return 0;
}
