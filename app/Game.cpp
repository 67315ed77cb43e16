#include "app/Game.h"

#include <cstdlib>
#include <mutex>

#include "core/Register.h"
#include "core/StoredKeys.h"
#include "drive/VehicleSound.h"
#include "garage/Register.h"
#include "online/Register.h"
#include "platform/log/Log.h"
#include "platform/services/Services.h"
#include "platform/sound/AudioSource.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "tuning/Register.h"

#include "platform/graphics/Register.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/simulation/VehicleController.h"
#include "platform/ui/ColorPicker.h"

namespace kb {

// [SECTION] command line
std::string usage() {
  return "usage: khiaban [--headless] [--script FILE|-] [--data-dir DIR] [--seed N] [--fps N]\n"
         "               [--clock YYYY-MM-DDTHH:MM:SS] [--config FILE] [--log FILE]\n"
         "               [--screenshot SECONDS FILE] [--stats] [--seconds N] [--scene N]\n";
}

ParsedArgs parseArgs(int argc, char** argv) {
  ParsedArgs a;
  auto value = [&](int& i, const char* name) -> const char* {
    if (i + 1 >= argc) {
      a.error = std::string(name) + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  for (int i = 1; i < argc && a.error.empty(); ++i) {
    std::string arg = argv[i];
    if (arg == "--headless") {
      a.headless = true;
    } else if (arg == "--script") {
      if (auto v = value(i, "--script")) a.script = v;
    } else if (arg == "--data-dir") {
      if (auto v = value(i, "--data-dir")) a.game.dataDir = v;
    } else if (arg == "--seed") {
      if (auto v = value(i, "--seed")) {
        char* end = nullptr;
        a.game.seed = std::strtoull(v, &end, 10);
        if (!*v || *end) a.error = "--seed takes a whole number";
      }
    } else if (arg == "--fps") {
      if (auto v = value(i, "--fps")) {
        char* end = nullptr;
        a.game.fps = std::strtod(v, &end);
        if (!*v || *end || a.game.fps < 1 || a.game.fps > 1000) a.error = "--fps takes a number from 1 to 1000";
      }
    } else if (arg == "--clock") {
      if (auto v = value(i, "--clock")) {
        a.game.clock = DateTime::parse(v);
        if (!a.game.clock) a.error = "--clock takes a local time as YYYY-MM-DDTHH:MM:SS";
      }
    } else if (arg == "--config") {
      if (auto v = value(i, "--config")) a.game.configFile = v;
    } else if (arg == "--log") {
      if (auto v = value(i, "--log")) a.game.logFile = v;
    } else if (arg == "--screenshot") {
      const char* s = value(i, "--screenshot");
      const char* f = s ? value(i, "--screenshot") : nullptr;
      if (s && f) {
        char* end = nullptr;
        a.screenshotSeconds = std::strtod(s, &end);
        if (!*s || *end || *a.screenshotSeconds < 0) a.error = "--screenshot takes SECONDS FILE";
        a.screenshotFile = f;
      }
    } else if (arg == "--seconds") {
      if (auto v = value(i, "--seconds")) {
        char* end = nullptr;
        a.runSeconds = std::strtod(v, &end);
        if (!*v || *end || a.runSeconds < 0) a.error = "--seconds takes a number";
      }
    } else if (arg == "--scene") {
      if (auto v = value(i, "--scene")) {
        char* end = nullptr;
        a.startScene = static_cast<int>(std::strtol(v, &end, 10));
        if (!*v || *end || a.startScene < 0 || a.startScene > 2) a.error = "--scene takes 0, 1 or 2";
      }
    } else if (arg == "--stats") {
      a.stats = true;
    } else if (arg == "--help" || arg == "-h") {
      a.error = "help";
    } else {
      a.error = "unknown option '" + arg + "'";
    }
  }
  return a;
}

// [SECTION] components
void registerAllComponents() {
  static std::once_flag once;
  std::call_once(once, [] {
    ui::registerWidgets();
    ui::registerColorPicker();
    registerGraphics();
    registerSound();
    registerCore();
    registerGarage();
    registerTuning();
    registerSimulation();
    registerDrive();
    registerOnline();
  });
}

// [SECTION] the stores as an engine system: written at pause, quit and scene change
class Game::StoreSystem : public EngineSystem {
 public:
  StoreSystem(store::KeyValueStore& p, store::KeyValueStore& s) : prefs(p), secure(s) {}
  void persist(Engine&) override {
    prefs.flush();
    secure.flush();
  }
  // only whole frames reach the disk: keys set together in a frame are committed together
  void frameEnd(Engine&) override {
    prefs.endFrame();
    secure.endFrame();
  }
  store::KeyValueStore& prefs;
  store::KeyValueStore& secure;
};

std::unique_ptr<Game> Game::start(const GameOptions& options, std::string* error) {
  std::unique_ptr<Game> g(new Game());
  if (options.logFile && !log::setFile(options.logFile->string())) {
    if (error) *error = "cannot write the log file " + options.logFile->string();
    return nullptr;
  }
  if (options.configFile) {
    ConfigResult c = loadConfig(*options.configFile);
    if (!c.ok) {
      if (error) *error = c.error;
      return nullptr;
    }
    g->config_ = c.config;
  }
  services::setConfig(g->config_);

  g->dataDir_ = options.dataDir.empty() ? store::defaultDataDir() : options.dataDir;
  std::string lockMessage;
  g->lock_ = store::DataDirLock::acquire(g->dataDir_, &lockMessage);
  if (!g->lock_) {
    if (error) *error = lockMessage;
    return nullptr;
  }
  g->prefs_ = store::openPrefs(g->dataDir_);
  g->secure_ = store::openSecurePrefs(g->dataDir_);
  // scenario runs hold every key the game touches to the key list (an unlisted one fails the run)
  if (std::getenv("KB_CHECK_KEYS")) keys::checkStores(*g->prefs_, *g->secure_);
  Prefs::bind(g->prefs_.get());
  SecurePrefs::bind(g->secure_.get());

  registerAllComponents();
  EngineOptions eo;
  eo.frameSeconds = 1.0 / options.fps;
  eo.seed = options.seed;
  eo.clock = options.clock;
  eo.asyncLoadFrames = options.asyncLoadFrames;
  g->engine_ = std::make_unique<Engine>(eo);
  g->storeSystem_ = std::make_unique<StoreSystem>(*g->prefs_, *g->secure_);
  g->engine_->addSystem(g->storeSystem_.get());
  g->engine_->addSystem(&SoundSystem::instance());
  g->engine_->addSystem(&PhysicsSystem::instance());
  registerScenes(*g->engine_);
  return g;
}

void Game::shutdown() {
  if (engine_) {
    engine_->persist();
    engine_->removeSystem(&SoundSystem::instance());
    engine_.reset();  // the scene goes first: its components may still write
  }
  Prefs::bind(nullptr);
  SecurePrefs::bind(nullptr);
  if (prefs_) prefs_->close();
  if (secure_) secure_->close();
  prefs_.reset();
  secure_.reset();
  lock_.reset();
}

Game::~Game() { shutdown(); }

}  // namespace kb
