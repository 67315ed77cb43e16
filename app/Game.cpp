#include "app/Game.h"

#include <unistd.h>

#include <cstdlib>

#include "ads/HousePages.h"
#include "ads/Register.h"
#include "core/Register.h"
#include "core/SaveFolderNotice.h"
#include "customization/Register.h"
#include "core/StoredKeys.h"
#include "world/Register.h"
#include "drive/VehicleSound.h"
#include "garage/Register.h"
#include "media/Register.h"
#include "missions/Register.h"
#include "online/Register.h"
#include "platform/log/Log.h"
#include "platform/services/Gallery.h"
#include "platform/services/Services.h"
#include "platform/sound/AudioSource.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "tuning/Register.h"
#include "world/events/Register.h"
#include "models/cars/CarModel.h"

#include "platform/graphics/Register.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/simulation/VehicleController.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/MiniMap.h"

namespace kb {

// [SECTION] components
void registerAllComponents(Registry& r) {
  ui::registerWidgets(r);
  ui::registerColorPicker(r);
  ui::registerMiniMap(r);
  registerGraphics(r);
  registerSound(r);
  registerCore(r);
  registerGarage(r);
  registerSimulation(r);
  registerTuning(r);
  registerDrive(r);
  registerWorld(r);
  registerMedia(r);
  registerOnline(r);
  registerWorldEvents(r);
  cars::registerCarModel(r);
  registerCustomization(r);
  registerMissions(r);
  registerAds(r);
}

namespace {
// The folder exists (or can be made) and this process may create files in it.
bool folderWritable(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return std::filesystem::is_directory(dir, ec) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}
}  // namespace

// [SECTION] the stores as an engine system: written at pause, quit and scene change
class Game::StoreSystem : public EngineSystem {
 public:
  StoreSystem(store::KeyValueStore& p, store::KeyValueStore& s) : prefs(p), secure(s) {}
  void persist(Engine&) override {
    prefs.flush();
    secure.flush();
  }
  // only whole frames reach the disk: keys set together in a frame, in either store, are
  // committed together (the two share one writer, so one call ends the frame of both)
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

  g->dataDir_ = options.dataDir.empty() ? store::defaultDataDir() : options.dataDir;
  std::string lockMessage;
  g->lock_ = store::DataDirLock::acquire(g->dataDir_, &lockMessage);
  // A folder that cannot be written cannot be locked either; nothing reaches it, so the game plays
  // on in memory. A folder another game holds is refused.
  if (!g->lock_ && folderWritable(g->dataDir_)) {
    if (error) *error = lockMessage;
    return nullptr;
  }
  // one writer for both: a purchase (coins in one store, the item in the other) is one commit
  store::Stores stores = store::openStores(g->dataDir_);
  g->prefs_ = std::move(stores.prefs);
  g->secure_ = std::move(stores.secure);
  const bool persistent = g->prefs_->persistent() && g->secure_->persistent();
  if (!g->lock_ && (g->prefs_->persistent() || g->secure_->persistent())) {
    if (error) *error = lockMessage;  // writable after all: never write a folder without its lock
    return nullptr;
  }
  if (!persistent)
    log::line("data folder " + g->dataDir_.string() +
              " cannot be written: this game's progress is kept in memory only and is lost when the game ends");
  // scenario runs hold every key the game touches to the key list (an unlisted one fails the run)
  if (std::getenv("KB_CHECK_KEYS")) keys::checkStores(*g->prefs_, *g->secure_);

  EngineOptions eo;
  eo.frameSeconds = 1.0 / options.fps;
  eo.seed = options.seed;
  eo.clock = options.clock;
  eo.asyncLoadFrames = options.asyncLoadFrames;
  g->engine_ = std::make_unique<Engine>(eo);
  saveFolder(*g->engine_).persistent = persistent;
  registerAllComponents(g->engine_->registry());
  services::setConfig(*g->engine_, g->config_);
  services::setDataFolder(*g->engine_, g->dataDir_);  // where the engine's own screen capture goes
  // Headless photos stay in the data folder; the desktop client points the gallery at the
  // player's pictures folder.
  services::folderGallery(*g->engine_).root = g->dataDir_ / "Pictures";
  Prefs::bind(*g->engine_, g->prefs_.get());
  SecurePrefs::bind(*g->engine_, g->secure_.get());
  g->storeSystem_ = std::make_unique<StoreSystem>(*g->prefs_, *g->secure_);
  g->engine_->addSystem(g->storeSystem_.get());
  g->engine_->addSystem(&SoundSystem::of(*g->engine_));
  g->engine_->addSystem(&PhysicsSystem::of(*g->engine_));
  registerScenes(*g->engine_);
  // our own advertisements, until a phone provider plugs in; a new install's first minutes are quiet
  ads::installHouseAds(*g->engine_, g->prefs_->size() == 0 && g->secure_->size() == 0);
  return g;
}

void Game::shutdown() {
  if (engine_) {
    engine_->persist();
    engine_->removeSystem(&SoundSystem::of(*engine_));
    engine_.reset();  // the scene goes first: its components may still write
  }
  if (prefs_) prefs_->close();
  if (secure_) secure_->close();
  prefs_.reset();
  secure_.reset();
  lock_.reset();
}

Game::~Game() { shutdown(); }

}  // namespace kb
