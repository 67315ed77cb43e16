// Scene 1: the garage. Its header carries the wallet; the menu controller runs the loading of
// the city from the drive start panel.
#include "garage/UiManager.h"
#include "scenes/Common.h"
#include "scenes/Scenes.h"
#include "scenes/Texts.h"

namespace kb {

void buildGarageScene(Scene& s) {
  using namespace build;
  GameObject& c = canvas(s);
  GameObject& header = panel(s, c, "Header", {{0.5f, 0}, {0, 0}, {1280, 104}, {0.5f, 0}}, Color{0.05f, 0.06f, 0.10f, 0.85f}, 0);
  text(s, header, "Title", texts::Garage, {{0, 0.5f}, {160, 0}, {260, 70}}, 48, colors::text);
  wallet(s, header);

  GameObject& startGame = panel(s, c, "StartGame", {{0.5f, 1}, {0, -40}, {520, 120}, {0.5f, 1}}, colors::panel, 24);
  ui::Button& toCity = button(s, startGame, "Btn_City", texts::StartDrive, {{0.5f, 0.5f}, {0, 0}, {440, 84}});

  LoadingPanel lp = loadingPanel(s, c);
  GameObject& manager = s.create("UiManager");
  auto* ui = manager.AddComponent<UiManager>();
  ui->Header = &header;
  ui->StartGame = &startGame;
  ui->Loading = lp.panel;
  ui->LoadingBar = lp.bar;
  toCity.onClick.bind(*ui, "LoadScene", Value(2));
}

}  // namespace kb
