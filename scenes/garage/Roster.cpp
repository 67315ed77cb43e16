// The roster ("CarBuy"): arrows to browse the cars on the turntable, covers over the arrows while
// a car is being changed, the car's logo, name and price with its buy / select / selected button,
// and the back button. The roster controller lives on an object of its own that stays active with
// the scene, because the shops work on its car while its panel is closed.
#include "garage/UiManager.h"
#include "garage/selectplayer.h"
#include "platform/audio/Generated.h"
#include "scenes/Texts.h"
#include "scenes/garage/Garage.h"

namespace kb::build::garage {
namespace {

selectplayer& controller(Garage& g) {
  GameObject& o = g.s.create("Roster");
  o.tag = "SelectPlayer";
  auto* roster = o.AddComponent<selectplayer>();
  roster->CarsName = g.table.roster();
  roster->SpawnPoint = g.spawnPoint;
  roster->tcoin = g.header.wallet;
  roster->Player = g.sound;
  roster->ClickSound = audio::makeClick();
  return *roster;
}

void arrows(Garage& g, GameObject& carBuy, selectplayer& roster) {
  ui::Button& left = button(g.s, carBuy, "Btn_Prev", "", {{0, 0.5f}, {90, 0}, {110, 110}}, colors::panelLight);
  image(g.s, left.gameObject(), "Icon", "arrow_left", {{0.5f, 0.5f}, {0, 0}, {60, 60}});
  ui::Button& right = button(g.s, carBuy, "Btn_Next", "", {{1, 0.5f}, {-90, 0}, {110, 110}}, colors::panelLight);
  image(g.s, right.gameObject(), "Icon", "arrow_right", {{0.5f, 0.5f}, {0, 0}, {60, 60}});
  left.onClick.bind(roster, "prevcar");
  left.onClick.bind(roster, "PlayClickSound");
  right.onClick.bind(roster, "nextcar");
  right.onClick.bind(roster, "PlayClickSound");
  // the covers lie over the arrows while a car is being changed
  const Color cover{0.02f, 0.02f, 0.04f, 0.7f};
  GameObject& lockLeft = panel(g.s, carBuy, "LockLeft", {{0, 0.5f}, {90, 0}, {116, 116}}, cover, 18);
  image(g.s, lockLeft, "Icon", "lock", {{0.5f, 0.5f}, {0, 0}, {48, 48}});
  GameObject& lockRight = panel(g.s, carBuy, "LockRight", {{1, 0.5f}, {-90, 0}, {116, 116}}, cover, 18);
  image(g.s, lockRight, "Icon", "lock", {{0.5f, 0.5f}, {0, 0}, {48, 48}});
  show(lockLeft, false);
  show(lockRight, false);
  roster.LockLeft = &lockLeft;
  roster.LockRight = &lockRight;
}

// Buy, select and "selected" share one place: the roster shows the one that fits the car.
void carInfo(Garage& g, GameObject& carBuy, selectplayer& roster) {
  Scene& s = g.s;
  GameObject& info = panel(s, carBuy, "CarInfo", {{0.5f, 1}, {0, -24}, {760, 150}, {0.5f, 1}}, colors::panel, 24);
  GameObject& logoFrame = panel(s, info, "LogoFrame", {{0, 0.5f}, {80, 0}, {112, 112}}, colors::panelLight, 20);
  roster.CarLogo = &image(s, logoFrame, "CarLogo", "", {{0.5f, 0.5f}, {0, 0}, {96, 96}});
  roster.CarName = &text(s, info, "CarName", "", {{0, 0.3f}, {300, 0}, {320, 56}}, 40, colors::text, ui::TextAlign::Left);
  roster.CarPricetxt =
      &text(s, info, "CarPricetxt", "", {{0, 0.72f}, {330, 0}, {260, 50}}, 34, colors::coin, ui::TextAlign::Left);
  roster.PriceType = &image(s, info, "PriceType", "coin", {{0, 0.72f}, {176, 0}, {40, 40}});
  const Rect place{{1, 0.5f}, {-130, 0}, {220, 90}};
  ui::Button& buy = button(s, info, "Btn_Buy", tx("garage.Buy"), place, colors::green, 34);
  ui::Button& select = button(s, info, "Btn_Select", tx("garage.Select"), place, colors::accent, 34);
  GameObject& selected = panel(s, info, "Selected", place, colors::panelLight, 16);
  image(s, selected, "Icon", "check", {{0, 0.5f}, {36, 0}, {36, 36}});
  text(s, selected, "Text", tx("garage.Selected"), {{0.5f, 0.5f}, {18, 0}, {160, 50}}, 28, colors::green);
  buy.onClick.bind(roster, "Buy");
  select.onClick.bind(roster, "ItemSelected");
  roster.Btn_Buy = &buy.gameObject();
  roster.Btn_Select = &select.gameObject();
  roster.Selected = &selected;
  show(buy.gameObject(), false);
  show(select.gameObject(), false);
  show(selected, false);
}

}  // namespace

GameObject& roster(Garage& g) {
  GameObject& carBuy = panel(g.s, g.canvas, "CarBuy", stretch(), Color{0, 0, 0, 0}, 0);
  selectplayer& r = controller(g);
  g.roster = &r;
  arrows(g, carBuy, r);
  carInfo(g, carBuy, r);
  // Back from the roster also takes the turntable back to the selected car, so the shops never
  // work on a car the player only looked at.
  GameObject& back = closeButton(g.s, carBuy, *g.ui, "Btn_Back");
  back.GetComponent<ui::Button>()->onClick.bind(r, "BackToSelected");
  back.GetComponent<ui::RectTransform>()->position = {20, 124};
  return carBuy;
}

}  // namespace kb::build::garage
