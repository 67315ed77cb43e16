#pragma once
// Commands of the automation runner that a feature adds for itself. The runner owns the grammar,
// the references and its core commands; a module adds the words of its own feature (a wait for
// its result, a start of its task) to the registry in its registration function, beside its
// component types:
//
//   r.addCommand({"race-wait", "race-wait [SECONDS]", 0, 1, [](ScriptStep& s, ScriptArgs a) { ... }});
//
// The runner finds them after its own table, checks the word count against the row, and
// documents them with its own in docs/automation.md (a test holds the two to each other).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace kb {

class Engine;
class GameObject;

// What a command may do with the script that runs it.
struct ScriptStep {
  Engine& engine;
  double fps;                                           // frames a second of game time
  int line;                                             // the script line, for messages
  std::function<void(long frames)> advanceFrames;       // play on; stops early when the game quits
  std::function<bool(GameObject&, std::string*)> place;  // put the player's car at an object's pose
};

// A command's outcome: done, a failed check (status 1), or a script error (status 2). The runner
// prefixes the message with the line ("FAIL line 12: ..." or "script line 12: ...").
struct ScriptResult {
  int status = 0;
  std::string message;
  static ScriptResult ok() { return {}; }
  static ScriptResult failed(std::string why) { return {1, std::move(why)}; }
  static ScriptResult error(std::string why) { return {2, std::move(why)}; }
};

using ScriptArgs = std::span<const std::string>;  // the words after the command

struct ScriptCommand {
  std::string name;
  std::string usage;      // shown as "usage: ..." when the word count is wrong
  std::size_t minArgs = 0;
  std::size_t maxArgs = 0;
  std::function<ScriptResult(ScriptStep&, ScriptArgs)> run;
};

namespace script {
std::optional<double> parseNumber(const std::string& s);  // the whole word, or nullopt
bool isIntText(const std::string& s);                      // an optional sign and digits
// The value of an isIntText word; nullopt for any other word or one beyond the range (never throws).
std::optional<int64_t> parseWhole(const std::string& s);
std::optional<int32_t> parseInt(const std::string& s);     // the same, within a 32-bit int
}  // namespace script

}  // namespace kb
