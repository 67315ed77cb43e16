#pragma once
// The game process: the engine with every component type and scene registered, the two stores
// opened in the data folder (one game per folder), the configuration and the log. The headless
// runner and the desktop client both start the game through this.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/config/Config.h"
#include "platform/runtime/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace kb {

struct GameOptions {
  std::filesystem::path dataDir;        // empty: the default data folder
  uint64_t seed = 1;
  double fps = 60.0;                    // headless frame rate
  std::optional<DateTime> clock;
  std::optional<std::filesystem::path> configFile;
  std::optional<std::filesystem::path> logFile;
  int asyncLoadFrames = 12;
};

// Parses the options shared by the runner and the client; unknown options are left in `rest`.
struct ParsedArgs {
  GameOptions game;
  bool headless = false;
  std::optional<std::string> script;    // a file, or "-" for standard input
  std::optional<double> screenshotSeconds;
  std::optional<std::string> screenshotFile;
  std::optional<double> photoSeconds;   // --photo: open photo mode then, and take a photo 0.5 s later
  std::optional<std::string> prepareScript;  // --prepare: the window's game first runs this script, undrawn
  bool stats = false;
  bool gles = false;                    // the window renders through an OpenGL ES 3.0 context, as on a phone
  std::optional<double> runSeconds;     // --seconds: quit after that long (headless without a script: 5 s unless given)
  int startScene = 0;                   // --scene N: start in scene N instead of the start scene (QA)
  std::string error;                    // non-empty: the command line is wrong
};
ParsedArgs parseArgs(int argc, char** argv);  // CommandLine.cpp, with usage()
std::string usage();  // the --help text: one line per option

class Game {
 public:
  // nullptr and *error set when the game cannot start (data folder locked, bad configuration).
  static std::unique_ptr<Game> start(const GameOptions& options, std::string* error);
  ~Game();

  Engine& engine() { return *engine_; }
  store::KeyValueStore& prefs() { return *prefs_; }
  store::KeyValueStore& secure() { return *secure_; }
  const Config& config() const { return config_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  void shutdown();  // persist and close the stores (also done by the destructor)

 private:
  Game() = default;
  class StoreSystem;
  std::filesystem::path dataDir_;
  Config config_;
  std::unique_ptr<store::DataDirLock> lock_;
  std::unique_ptr<store::KeyValueStore> prefs_;
  std::unique_ptr<store::KeyValueStore> secure_;
  std::unique_ptr<StoreSystem> storeSystem_;
  std::unique_ptr<Engine> engine_;
};

void registerAllComponents(Registry& r);  // every component type of the game

}  // namespace kb
