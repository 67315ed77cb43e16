// The game's command line: one table row per option, which both the parser and --help read.
#include <cstdlib>
#include <iomanip>
#include <span>
#include <sstream>

#include "app/Game.h"

namespace kb {

namespace {

// One row of the table. parseArgs() checks that the words are there before it calls apply, so
// apply may read v[0] up to v[values - 1] without testing argc.
struct Option {
  const char* name;
  const char* form;   // the values it takes, as --help shows them ("" for a switch)
  int values;         // how many words follow it
  const char* takes;  // "--seed takes a whole number": said when the values are missing or wrong
  const char* help;
  bool (*apply)(ParsedArgs& a, const char* const* v);  // false: the values are wrong
};

// strtoll leaves end at the first character it could not use, so *v rejects an empty word and
// !*end one like 12x. A number too large for long long comes back as the limit and fails the range
// check when max is smaller. out is written even when the result is false.
bool wholeNumber(const char* v, long long min, long long max, long long& out) {
  char* end = nullptr;
  out = std::strtoll(v, &end, 10);
  return *v && !*end && out >= min && out <= max;
}

// Takes decimals and exponents such as 2.5 or 1e3, with the same two tests for an empty word and
// for leftovers as wholeNumber(). It sets no range; the options add their own.
bool number(const char* v, double& out) {
  char* end = nullptr;
  out = std::strtod(v, &end);
  return *v && !*end;
}

// A plain switch returns the value of its own assignment, which is true. Where a file name is
// stored, has_value() is true for every word, so whether the file exists is not tested here; for
// --clock it is false when the text does not parse.
const Option kOptions[] = {
    {"--headless", "", 0, "", "run without a window: for --seconds of game time, or the --script",
     [](ParsedArgs& a, const char* const*) { return a.headless = true; }},
    {"--script", "FILE|-", 1, "FILE, or - for standard input",
     "run an automation script headless (docs/automation.md); - reads standard input",
     [](ParsedArgs& a, const char* const* v) { return (a.script = v[0]).has_value(); }},
    {"--data-dir", "DIR", 1, "a folder", "the folder of the two stores (default $XDG_DATA_HOME/khiaban)",
     [](ParsedArgs& a, const char* const* v) {
       a.game.dataDir = v[0];
       return true;
     }},
    {"--seed", "N", 1, "a whole number", "seed of the game's random source (default 1)",
     [](ParsedArgs& a, const char* const* v) {
       char* end = nullptr;
       // Read as unsigned and not through wholeNumber(), so that seeds above the long long maximum
       // can be given.
       a.game.seed = std::strtoull(v[0], &end, 10);
       return *v[0] && !*end;
     }},
    {"--fps", "N", 1, "a number from 1 to 1000", "frames per second of game time when headless (default 60)",
     [](ParsedArgs& a, const char* const* v) { return number(v[0], a.game.fps) && a.game.fps >= 1 && a.game.fps <= 1000; }},
    {"--clock", "YYYY-MM-DDTHH:MM:SS", 1, "a local time as YYYY-MM-DDTHH:MM:SS",
     "the local clock the game sees at start, running from there (default the system clock)",
     [](ParsedArgs& a, const char* const* v) { return (a.game.clock = DateTime::parse(v[0])).has_value(); }},
    {"--config", "FILE", 1, "a TOML file", "read the configuration from FILE (TOML; default the built-in settings)",
     [](ParsedArgs& a, const char* const* v) { return (a.game.configFile = v[0]).has_value(); }},
    {"--log", "FILE", 1, "a file", "also append every log line to FILE",
     [](ParsedArgs& a, const char* const* v) { return (a.game.logFile = v[0]).has_value(); }},
    {"--screenshot", "SECONDS FILE", 2, "SECONDS FILE", "in the window: save the picture as a PNG after SECONDS, then quit",
     [](ParsedArgs& a, const char* const* v) {
       double s = 0;
       // A word that is no number leaves the field empty, which the return below turns into an
       // error.
       a.screenshotSeconds = number(v[0], s) ? std::optional<double>(s) : std::nullopt;
       a.screenshotFile = v[1];
       return a.screenshotSeconds && s >= 0;
     }},
    {"--prepare", "FILE", 1, "a file",
     "in the window: first run an automation script undrawn, then show the game as it left it (--screenshot counts from then)",
     [](ParsedArgs& a, const char* const* v) { return (a.prepareScript = v[0]).has_value(); }},
    {"--photo", "SECONDS", 1, "a number", "in the window: after SECONDS open photo mode and take a photo half a second later",
     [](ParsedArgs& a, const char* const* v) {
       double s = 0;
       if (!number(v[0], s) || s < 0) return false;
       a.photoSeconds = s;
       return true;
     }},
    {"--stats", "", 0, "", "in the window: print frame-time figures once a second",
     [](ParsedArgs& a, const char* const*) { return a.stats = true; }},
    {"--gles", "", 0, "", "in the window: render through an OpenGL ES 3.0 context, as a phone does",
     [](ParsedArgs& a, const char* const*) { return a.gles = true; }},
    {"--seconds", "N", 1, "a number",
     "quit after N seconds: of game time headless without a script (default 5), in the window from when it shows",
     [](ParsedArgs& a, const char* const* v) {
       double s = 0;
       if (!number(v[0], s) || s < 0) return false;
       a.runSeconds = s;
       return true;
     }},
    {"--scene", "N", 1, "0, 1 or 2", "start in scene N (0 start, 1 garage, 2 city) instead of the start scene",
     [](ParsedArgs& a, const char* const* v) {
       long long n = 0;
       const bool ok = wholeNumber(v[0], 0, 2, n);
       // Set even for a refused value such as 3; the false result then makes parseArgs() report an
       // error.
       a.startScene = static_cast<int>(n);
       return ok;
     }},
    {"--help", "", 0, "", "show this help (also -h)", [](ParsedArgs& a, const char* const*) {
       // Help travels in the error field: it ends the loop, so later options are not read, and the
       // window checks after it are skipped.
       a.error = "help";
       return true;
     }},
};

}  // namespace

std::string usage() {
  std::ostringstream s;
  s << "usage: khiaban [OPTION...]\n"
       "Opens the game window; with --headless or --script the game runs without one.\n";
  for (const Option& o : kOptions) {
    // A switch has no form and gets no trailing space. The column of 28 fits the longest head,
    // --clock with its 27 characters.
    const std::string head = std::string(o.name) + (*o.form ? " " : "") + o.form;
    s << "  " << std::left << std::setw(28) << head << " " << o.help << "\n";
  }
  return s.str();
}

ParsedArgs parseArgs(int argc, char** argv) {
  ParsedArgs a;
  const std::span<const Option> options(kOptions);
  for (int i = 1; i < argc && a.error.empty(); ++i) {
    const std::string arg = std::string(argv[i]) == "-h" ? "--help" : argv[i];
    const Option* o = nullptr;
    for (const Option& candidate : options)
      if (arg == candidate.name) o = &candidate;
    if (!o) {
      a.error = "unknown option '" + arg + "'";
      break;
    }
    // The count is tested first, so apply never reads past the end: a final --seed at i = 1 with
    // argc 2 gives 1 + 1 >= 2 and the message.
    if (i + o->values >= argc || !o->apply(a, argv + i + 1)) {
      a.error = std::string(o->name) + " takes " + o->takes;
      break;
    }
    // Steps over the values: with --seed 7 --gles, i goes from 1 to 2 here and the loop moves on
    // to 3.
    i += o->values;
  }
  // The picture comes from the window: a headless run has none to save.
  if (a.error.empty() && a.photoSeconds && (a.headless || a.script))
    a.error = "--photo takes a picture of the window, and a headless run has none: leave out --headless and --script";
  // Tested after the loop, so the order of the options does not matter; when --photo was refused
  // already, its message stays.
  if (a.error.empty() && a.screenshotFile && (a.headless || a.script))
    a.error = "--screenshot saves the window's picture, and a headless run has no window: leave out --headless and "
              "--script (on a machine without a screen, run under xvfb-run)";
  return a;
}

}  // namespace kb
