#pragma once
// The game's one log sink. Lines go to standard error and, when set, to a log file
// (--log FILE). The last lines are also kept in memory so the automation runner can
// check that a line was written (expect-log). Safe to call from any thread.
#include <string>
#include <string_view>
#include <vector>

namespace kb::log {

void line(std::string_view text);                 // write one line (no trailing newline needed)
bool setFile(const std::string& path);            // also append every line to this file; false if it cannot be opened
void setEcho(bool toStderr);                      // default true
bool contains(std::string_view text);             // a kept line contains text
std::vector<std::string> lines();                 // the kept lines, oldest first (at most the last 10,000)
void clear();                                     // forget the kept lines (tests)

}  // namespace kb::log
