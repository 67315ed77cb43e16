// The main menu: six buttons along the top, each opening a panel through the menu controller
// (the last starts a drive), and the exit button, which sits in the header.
#include "garage/UiManager.h"
#include "scenes/Texts.h"
#include "scenes/garage/Garage.h"

namespace kb::build::garage {
namespace {

struct MenuEntry {
  const char* name;
  std::string label;
  const char* icon;
  const char* op;  // the menu controller's operation
};

void exitButton(Garage& g) {
  ui::Button& b = button(g.s, g.canvas, "Btn_Exit", "", {{1, 0}, {-516, 20}, {64, 64}, {1, 0}}, colors::panelLight);
  image(g.s, b.gameObject(), "Icon", "close", {{0.5f, 0.5f}, {0, 0}, {36, 36}});
  b.gameObject().setParent(g.header.panel);
  b.onClick.bind(*g.ui, "ExitGame");
}

}  // namespace

GameObject& mainMenu(Garage& g) {
  GameObject& menu = panel(g.s, g.canvas, "MainMenu", {{0.5f, 1}, {0, -24}, {1240, 130}, {0.5f, 1}}, Color{0, 0, 0, 0}, 0);
  const MenuEntry entries[] = {{"Btn_CarBuy", tx("garage.BuyCar"), "car", "Btn_CarBuy"},
                               {"Btn_Tuning", tx("garage.Tuning"), "gear", "OpenTuningShop"},
                               {"Btn_AfterMarket", tx("garage.Parts"), "plus", "OpenAfterMarket"},
                               {"Btn_CarCustom", tx("garage.Workshop"), "star", "Btn_CarCustom"},
                               {"Btn_ScreenShot", tx("garage.Photo"), "check", "OpenScreenShot"},
                               {"Btn_Drive", tx("common.Drive"), "play", "StartG"}};
  for (int i = 0; i < 6; ++i) {
    const MenuEntry& e = entries[i];
    ui::Button& b = button(g.s, menu, e.name, "", {{0, 0.5f}, {106.0f + i * 206.0f, 0}, {190, 120}},
                           i == 5 ? colors::accent : colors::panelLight);
    image(g.s, b.gameObject(), "Icon", e.icon, {{0.5f, 0.32f}, {0, 0}, {52, 52}});
    text(g.s, b.gameObject(), "Text", e.label, {{0.5f, 0.78f}, {0, 0}, {180, 40}}, 26);
    b.onClick.bind(*g.ui, e.op);
    g.menuButtons.push_back(&b);
  }
  exitButton(g);
  return menu;
}

}  // namespace kb::build::garage
