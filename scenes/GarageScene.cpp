// Scene 1: the garage. A lit showroom with the car on its turntable; over it the header (avatar,
// name, wallet), the main menu and the garage's panels: the roster, the welcome and profile
// panels, the tuning shop with its power bars and kits, the aftermarket shop, the drive start
// panel, the workshop and photo-mode placeholders, the notices, the gift-code and social pages,
// the server's message and the music. The menu controller (UiManager) keeps at most one of the
// panels open.
//
// Each panel is built in its own file under garage/; this file puts them together in order and
// hands the menu controller the panels it opens and closes.
#include "garage/UiManager.h"
#include "platform/audio/Generated.h"
#include "platform/runtime/Engine.h"
#include "platform/sound/AudioSource.h"
#include "scenes/CarTemplates.h"
#include "scenes/Common.h"
#include "scenes/Scenes.h"
#include "scenes/garage/Garage.h"
#include "scenes/garage/GarageAds.h"

namespace kb {
namespace {

using namespace build;
using namespace build::garage;

// The menu controller sits on an object that stays active, so it starts with the scene.
void menuController(Garage& g) {
  GameObject& o = g.s.create("UiManager");
  auto* ui = o.AddComponent<UiManager>();
  auto* sound = o.AddComponent<AudioSource>();
  ui->Player = sound;
  ui->OpenSound = audio::makeWhoosh();
  ui->BackSound = audio::makeWhoosh();
  ui->Header = g.header.panel;
  ui->UserName = g.header.name;
  ui->Avatar = g.header.avatar;
  ui->Avatars = kAvatars;
  g.ui = ui;
  g.sound = sound;
}

}  // namespace

void buildGarageScene(Scene& s) {
  const content::CarTable& table = content::builtinCars();
  ensureCarTemplates(s.engine().resources(), table);
  showroom(s);
  GameObject& spawn = spawnPoint(s);
  GameObject& c = canvas(s);
  Garage g{.s = s, .canvas = c, .table = table, .spawnPoint = &spawn, .header = header(s, c)};
  menuController(g);
  fundsNotice(g);
  GameObject& mainMenuPanel = mainMenu(g);
  GameObject& carBuy = roster(g);
  GameObject& tuning = tuningShop(g);
  handlingEditor(g);
  GameObject& after = afterMarket(g);
  GameObject& startGame = driveStart(g);
  const Placeholders later = placeholders(g);
  catalogues(g, *later.customShop);
  stickers(g, *later.customShop);
  profilePanel(g);
  serverMessage(g);  // under the first start's welcome, which comes first
  GameObject& welcomePanel = welcome(g);
  const Notices n = notices(g);
  settings(g, later.screenShot);
  giftCode(g);
  socialPage(g);
  garageMusic(g);
  garageAds(g, mainMenuPanel, startGame);  // the native advertisement and the interstitial on the way to the city
  saveFolderNotice(g);  // above every panel
  LoadingPanel lp = loadingPanel(s, c);

  UiManager& ui = *g.ui;
  ui.MainMenu = &mainMenuPanel;
  ui.CarBuy = &carBuy;
  ui.CustomShop = later.customShop;
  ui.TuningShop = &tuning;
  ui.AfterMarket = &after;
  ui.ScreenShot = later.screenShot;
  ui.StartGame = &startGame;
  ui.Welcome = &welcomePanel;
  ui.MostBuyCar = n.mostBuyCar;
  ui.StartPanel = n.startPanel;
  ui.CustomStart = later.customStart;
  ui._customCamera = later.customCamera;
  ui.Loading = lp.panel;
  ui.LoadingBar = lp.bar;
  // Every panel starts hidden; the menu opens the welcome flow or the main menu when it starts.
  for (GameObject* p : {&mainMenuPanel, &carBuy, later.customShop, &tuning, &after, later.screenShot, &startGame,
                        &welcomePanel, n.mostBuyCar, g.fundsNotice})
    show(*p, false);
}

}  // namespace kb
