// The tuning shop: the car's name, three power bars with their upgrade buttons (engine, brake,
// top speed), the five kits with their prices, and the result dialog the shop shows after a
// purchase or a refusal.
#include <algorithm>
#include <string>

#include "garage/UiManager.h"
#include "garage/selectplayer.h"
#include "platform/audio/Generated.h"
#include "scenes/Texts.h"
#include "scenes/garage/Garage.h"
#include "tuning/Tuning.h"

namespace kb::build::garage {
namespace {

// The controller sits on the shop panel itself, while the roster's lives on its own object. The
// roster and the shop get pointers to each other here, and the wallet, notice and sound pointers
// are copied as they stand, so all of these must be built first.
Tuning& controller(Garage& g, GameObject& shop) {
  auto* tuning = shop.AddComponent<Tuning>();
  g.roster->TuningS = tuning;
  tuning->CarP = g.roster;
  tuning->coin = g.header.wallet;
  tuning->PriceTXT = g.header.wallet;
  tuning->Shop = g.fundsNotice;
  tuning->Player = g.sound;
  tuning->BuySound = audio::makeCoin();
  tuning->Wrench = audio::makeClick();
  tuning->FaildSound = audio::makeFail();
  // kitRows prints these same kit prices from the table, so a price must come from there for the
  // label and the controller to agree.
  tuning->TurboPrice = g.table.shop.turbo;
  tuning->NosPrice = g.table.shop.nos;
  tuning->FlamePrice = g.table.shop.flame;
  tuning->PenuPrice = g.table.shop.penumatic;
  tuning->SmokePrice = g.table.shop.smoke;
  tuning->EngineCap = g.table.shop.engineCap;
  tuning->BrakeCap = g.table.shop.brakeCap;
  tuning->SpeedCap = g.table.shop.speedCap;
  return *tuning;
}

// One upgrade line as data. The double pointers are addresses of the controller's own fields,
// which upgradeRows fills once the widgets exist; op is the name of the controller method the
// button calls.
struct UpgradeRow {
  const char* name;
  std::string label;
  const char* op;
  float barMax;
  ui::Slider** bar;
  ui::Text** price;
  GameObject** tuned;
  ui::Text** level;  // the levels bought, by the bar
};

}  // namespace

// Takes the highest value of each figure separately, so the three ends may come from three
// different cars. A table without cars leaves the engine and brake ranges at their defaults.
BarRanges barRanges(const content::CarTable& table) {
  BarRanges b;
  int parts = 0;  // km/h of every aftermarket part at its highest level
  // A row of length 4 adds 3, its last index; an empty row would give -1 and is held at 0.
  for (const auto& p : table.shop.aftermarket) parts += std::max(0, p.rowLength - 1);
  for (const content::CarInfo& car : table.realCars()) {
    const auto& f = car.figures;
    b.engine = std::max(b.engine, f.maxEngineRPM);
    b.brake = std::max(b.brake, f.brakeTorque + static_cast<float>(table.shop.brakeCap) * Tuning::kBrakePerLevel);
    // The parts total is the same for each car, so it raises the end of the bar without changing
    // which car sets it.
    b.speed = std::max(b.speed, f.maxSpeed + static_cast<float>(table.shop.speedCap) * Tuning::kSpeedPerLevel + static_cast<float>(parts));
  }
  // Applied after the loop, to the finished maximum: 430 becomes 400, while 310 stays.
  b.speed = std::min(b.speed, 400.0f);  // the vehicle's own limit
  return b;
}

namespace {

void upgradeRows(Garage& g, GameObject& shop, Tuning& tuning) {
  Scene& s = g.s;
  // Each bar reaches its end at the roster's highest figure with every level and part bought,
  // so every upgrade of every car still moves its bar.
  const BarRanges range = barRanges(g.table);
  // Methods are bound by name, so a renamed controller method must be renamed here too; the
  // compiler does not check the strings.
  const UpgradeRow rows[] = {
      {"Engine", tx("garage.Engine"), "TuningEngine", range.engine, &tuning.EnginePower, &tuning.EnginePriceTxt, &tuning.EngineTuned,
       &tuning.EngineLevelTxt},
      {"Brake", tx("garage.Brake"), "TuningBrake", range.brake, &tuning.Braak, &tuning.BrakePriceTxt, &tuning.BrakeTuned,
       &tuning.BrakeLevelTxt},
      {"Speed", tx("garage.TopSpeed"), "TuningSpeed", range.speed, &tuning.MaxSpeed, &tuning.SpeedPriceTxt, &tuning.SpeedTuned,
       &tuning.SpeedLevelTxt}};
  for (int i = 0; i < 3; ++i) {
    const UpgradeRow& r = rows[i];
    // Rows lie at 140, 214 and 288. A fourth would land at 362, on the kits' title at 360.
    const float y = 140.0f + i * 74.0f;
    const std::string n = r.name;
    text(s, shop, n + "Label", r.label, {{1, 0}, {-70, y}, {120, 44}}, 28, colors::text, ui::TextAlign::Right);
    ui::Slider& bar = slider(s, shop, n + "Bar", {{0.5f, 0}, {10, y}, {260, 18}}, 0, r.barMax, 0);
    // The bar only displays a figure; a player able to drag it would change the reading without
    // buying anything.
    bar.interactable = false;
    *r.level = &text(s, shop, n + "Level", "", {{0.5f, 0}, {10, y + 24}, {260, 26}}, 20, colors::muted);
    ui::Button& up = button(s, shop, "Btn_" + n, "", {{0, 0}, {100, y}, {160, 60}}, colors::green);
    text(s, up.gameObject(), "Label", tx("garage.Upgrade"), {{0.5f, 0.5f}, {-36, 0}, {80, 40}}, 24);
    ui::Text& price = text(s, up.gameObject(), n + "PriceTxt", "", {{0.5f, 0.5f}, {34, 0}, {80, 40}}, 24, colors::coin);
    // Created after the label and the price, it stretches over the whole button and covers both
    // when shown.
    GameObject& tuned = panel(s, up.gameObject(), n + "Tuned", stretch(), colors::panelLight, 16);
    text(s, tuned, "Text", tx("garage.FullyTuned"), stretch(), 26, colors::accent);
    show(tuned, false);
    up.onClick.bind(tuning, r.op);
    *r.bar = &bar;
    *r.price = &price;
    *r.tuned = &tuned;
  }
}

// The same scheme for a kit: tex receives the "installed" text and texPrice the buy button's
// object, two pieces that share one place in the cell.
struct KitRow {
  const char* name;
  std::string label;
  const char* op;
  int price;
  GameObject** tex;
  GameObject** texPrice;
};

void kitRows(Garage& g, GameObject& shop, Tuning& tuning) {
  Scene& s = g.s;
  const content::ShopPrices& prices = g.table.shop;
  text(s, shop, "KitsTitle", tx("garage.Kits"), {{0.5f, 0}, {0, 360}, {300, 44}}, 30, colors::accent);
  const KitRow kits[] = {
      {"Turbo", tx("garage.Turbo"), "SetTurboCharger", prices.turbo, &tuning.TurboTex, &tuning.TurboTexPrice},
      {"Nos", tx("garage.Nos"), "SetNOSByToggle", prices.nos, &tuning.NosTex, &tuning.NosTexPrice},
      {"Exhaust", tx("garage.Flame"), "SetExhaustFlameByToggle", prices.flame, &tuning.ExhaustTex, &tuning.ExhaustTexPrice},
      {"Penu", tx("garage.Penu"), "SetPenumatic", prices.penumatic, &tuning.PenuTex, &tuning.PenuTexPrice},
      {"Smoke", tx("garage.Smoke"), "SetSmoke", prices.smoke, &tuning.SmokeTex, &tuning.SmokeTexPrice}};
  for (int i = 0; i < 5; ++i) {
    const KitRow& k = kits[i];
    const std::string n = k.name;
    // Cells are 108 wide at a step of 118, leaving gaps of 10. The centres run 64, 182, 300, 418,
    // 536, so the fifth ends at 590 in a panel 600 wide and a sixth would not fit.
    GameObject& cell = panel(s, shop, n + "Kit", {{0, 0}, {64.0f + i * 118.0f, 470}, {108, 150}}, colors::panelLight, 16);
    text(s, cell, "Label", k.label, {{0.5f, 0}, {0, 28}, {104, 40}}, 24);
    // the price object is the kit's buy button: once the kit is installed it is hidden
    ui::Button& buy = button(s, cell, n + "TexPrice", "", {{0.5f, 1}, {0, -44}, {96, 60}}, colors::green);
    image(s, buy.gameObject(), "Coin", "coin", {{0, 0.5f}, {18, 0}, {24, 24}});
    text(s, buy.gameObject(), "Price", std::to_string(k.price), {{0.5f, 0.5f}, {12, 0}, {64, 40}}, 22, colors::coin);
    buy.onClick.bind(tuning, k.op);
    ui::Text& inst = text(s, cell, n + "Tex", tx("garage.Installed"), {{0.5f, 1}, {0, -44}, {100, 50}}, 22, colors::green);
    // Hidden at first because the buy button occupies the same spot; one of the two should show at
    // a time.
    show(inst.gameObject(), false);
    *k.tex = &inst.gameObject();
    *k.texPrice = &buy.gameObject();
  }
}

// yellow when refused at a cap, green when a kit was installed
void resultDialog(Garage& g, Tuning& tuning) {
  Scene& s = g.s;
  // The local variable hides the function of the same name, hence the build:: qualifier. The
  // dialog hangs on the canvas, not on the shop panel, and starts white because its image is
  // handed over below for colouring.
  GameObject& dialog = build::dialog(s, g.canvas, "Sucsess", {{0.5f, 0.5f}, {0, 0}, {620, 300}}, Color::white(), 24);
  tuning.Sucsess = &dialog;
  tuning.Background = dialog.GetComponent<ui::Image>();
  tuning.HeaderDialog = &text(s, dialog, "HeaderDialog", "", {{0.5f, 0.22f}, {0, 0}, {560, 60}}, 36, Color::black());
  tuning.SucsessDialog =
      &text(s, dialog, "SucsessDialog", "", {{0.5f, 0.5f}, {0, 0}, {560, 60}}, 30, Color{0.1f, 0.1f, 0.1f, 1});
  ui::Button& ok = button(s, dialog, "Btn_Ok", tx("garage.Ok"), {{0.5f, 0.8f}, {0, 0}, {200, 64}}, colors::panel);
  // Capturing by reference is sound here: it refers to the scene's object, not to a local that
  // ends with this function.
  ok.onClick.addListener([&dialog](const Value&) { dialog.SetActive(false); });
  show(dialog, false);
}

}  // namespace

// The controller comes first, since the rows and the result dialog store their widgets in it. The
// panel is returned still active; only the result dialog is hidden here.
GameObject& tuningShop(Garage& g) {
  GameObject& shop = panel(g.s, g.canvas, "TuningShop", {{1, 0.5f}, {-20, 52}, {600, 600}, {1, 0.5f}}, colors::panel, 24);
  Tuning& tuning = controller(g, shop);
  g.tuning = &tuning;
  // The name label belongs to the roster, which knows the current car, though it is shown in this
  // panel.
  g.roster->CarNameDyno = &text(g.s, shop, "CarNameDyno", "", {{0.5f, 0}, {0, 56}, {400, 50}}, 36, colors::accent);
  upgradeRows(g, shop, tuning);
  kitRows(g, shop, tuning);
  resultDialog(g, tuning);
  closeButton(g.s, shop, *g.ui, "Btn_Back");
  // the labels are right only after both refreshes: the menu button runs them as it opens the shop
  g.menuButtons[1]->onClick.bind(tuning, "check");
  // The menu must already hold at least two buttons, with the tuning one at index 1; reordering
  // the menu would attach these refreshes to another button.
  g.menuButtons[1]->onClick.bind(tuning, "CheckEnginTuning");
  return shop;
}

}  // namespace kb::build::garage
