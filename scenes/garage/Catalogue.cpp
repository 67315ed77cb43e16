// The workshop's catalogue: one slot panel per catalogue slot (named as the workshop looks them
// up, each with its BuyItemUI), the catalogue buttons for one-choice slots ("CustomizeButtons":
// previous, next, buy, select, the "selected" mark, the price box) and for slots with several
// markers ("CHCustomizeButtons": the same, with the steps between the markers). The buttons act on
// the one slot panel that is shown.
#include "content/Catalogue.h"
#include "core/TextPrice.h"
#include "customization/catalogue/BuyItem.h"
#include "customization/catalogue/CustomizeBtns.h"
#include "platform/audio/Generated.h"
#include "scenes/garage/Garage.h"
#include "scenes/Texts.h"

namespace kb::build::garage {
namespace {

using content::Catalogue;
using content::CatalogueSlot;

constexpr Color kLock{0.05f, 0.06f, 0.10f, 0.75f};
constexpr Color kSelected{0.25f, 0.45f, 0.32f, 1.0f};

ui::Button& arrow(Scene& s, GameObject& parent, const std::string& name, const std::string& label, const Rect& r, CustomizeBtns& btns,
                  const char* op) {
  ui::Button& b = button(s, parent, name, label, r, colors::panelLight, 44);
  b.onClick.bind(btns, op);
  return b;
}

// A cover over an arrow while a step is in progress; it takes the touches meant for the arrow.
GameObject& lock(Scene& s, GameObject& parent, const std::string& name, const Rect& r) {
  GameObject& l = panel(s, parent, name, r, kLock, 12);
  show(l, false);
  return l;
}

struct ChoiceButtons {
  GameObject* buy = nullptr;
  GameObject* select = nullptr;
  GameObject* selected = nullptr;
};

ChoiceButtons choiceButtons(Scene& s, GameObject& group, const std::string& suffix, CustomizeBtns& btns, const char* buyOp,
                            const char* selectOp) {
  const Rect at{{1, 1}, {-150, -60}, {250, 72}};
  ChoiceButtons c;
  ui::Button& buy = button(s, group, "Btn_Buy" + suffix, tx("garage.Buy"), at, colors::accent, 32);
  buy.onClick.bind(btns, buyOp);
  ui::Button& select = button(s, group, "Btn_Select" + suffix, tx("garage.Select"), at, colors::green, 32);
  select.onClick.bind(btns, selectOp);
  ui::Button& selected = button(s, group, "Btn_Selected" + suffix, tx("garage.Selected"), at, kSelected, 30);
  selected.interactable = false;  // a mark, not a choice
  c.buy = &buy.gameObject();
  c.select = &select.gameObject();
  c.selected = &selected.gameObject();
  for (GameObject* o : {c.buy, c.select, c.selected}) show(*o, false);
  return c;
}

// The price of the entry on the car, beside the buy button; hidden for parts already owned.
void priceBox(Garage& g, GameObject& group) {
  GameObject& box = panel(g.s, group, "PriceBox", {{1, 1}, {-150, -138}, {220, 56}}, colors::panelLight, 16);
  ui::Text& figure = text(g.s, box, "PriceTxt", "0", {{0.5f, 0.5f}, {-20, 0}, {140, 50}}, 30, colors::coin);
  ui::Image& icon = image(g.s, box, "PriceType", "coin", {{1, 0.5f}, {-30, 0}, {38, 38}});
  if (TextPrice* price = g.header.price) {
    price->Price = &figure;
    price->PriceType = &icon;
    price->PriceBox = &box;
  }
  show(box, false);
}

GameObject& oneChoiceButtons(Garage& g, GameObject& workshop, CustomizeBtns& btns) {
  Scene& s = g.s;
  GameObject& group = s.create("CustomizeButtons", &workshop);
  rect(group, stretch());
  arrow(s, group, "Btn_Prev", "<", {{0, 0.5f}, {80, 40}, {96, 96}}, btns, "PrewCarBtn");
  arrow(s, group, "Btn_Next", ">", {{1, 0.5f}, {-80, 40}, {96, 96}}, btns, "NxtCarBtn");
  btns.LockLeft = &lock(s, group, "LockLeft", {{0, 0.5f}, {80, 40}, {100, 100}});
  btns.LockRight = &lock(s, group, "LockRight", {{1, 0.5f}, {-80, 40}, {100, 100}});
  const ChoiceButtons c = choiceButtons(s, group, "", btns, "BuyBtn", "SelectBtn");
  btns.Btn_Buy = c.buy;
  btns.Btn_Select = c.select;
  btns.Btn_Selected = c.selected;
  priceBox(g, group);
  show(group, false);
  return group;
}

GameObject& severalPointButtons(Garage& g, GameObject& workshop, CustomizeBtns& btns) {
  Scene& s = g.s;
  GameObject& group = s.create("CHCustomizeButtons", &workshop);
  rect(group, stretch());
  arrow(s, group, "Btn_PrevCH", "<", {{0, 0.5f}, {80, 40}, {96, 96}}, btns, "PrewCarBtnCH");
  arrow(s, group, "Btn_NextCH", ">", {{1, 0.5f}, {-80, 40}, {96, 96}}, btns, "NxtCarBtnCH");
  // the steps between the markers, over the part arrows
  arrow(s, group, "Btn_PrevPoint", "-", {{0, 0.5f}, {80, -80}, {80, 70}}, btns, "PrevSpawnPoint");
  arrow(s, group, "Btn_NextPoint", "+", {{1, 0.5f}, {-80, -80}, {80, 70}}, btns, "NxtSpawnPoint");
  btns.LockLeft_CH = &lock(s, group, "LockLeft_CH", {{0, 0.5f}, {80, 40}, {100, 100}});
  btns.LockRight_CH = &lock(s, group, "LockRight_CH", {{1, 0.5f}, {-80, 40}, {100, 100}});
  const ChoiceButtons c = choiceButtons(s, group, "_CH", btns, "BuyBtnCH", "SelectBtnCH");
  btns.Btn_Buy_CH = c.buy;
  btns.Btn_Select_CH = c.select;
  btns.Btn_Selected_CH = c.selected;
  show(group, false);
  return group;
}

// A slot panel: the slot's heading, the name of the part on the car and where it is in the list.
GameObject& slotPanel(Scene& s, GameObject& workshop, const CatalogueSlot& slot) {
  GameObject& p = panel(s, workshop, slot.panel, {{0, 1}, {720, -70}, {520, 96}}, colors::panel, 18);  // clear of the back buttons
  text(s, p, "Title", slot.title, {{0.5f, 0}, {0, 22}, {480, 36}}, 26, colors::muted);
  auto* ui = p.AddComponent<BuyItemUI>();
  ui->SearchPart = slot.objectName();
  ui->PartName = &text(s, p, "PartName", "", {{0.5f, 0}, {30, 64}, {380, 44}}, 32, colors::text);
  ui->PartCount = &text(s, p, "PartCount", "", {{0, 0}, {60, 64}, {100, 40}}, 24, colors::accent);
  return p;
}

}  // namespace

void catalogues(Garage& g, GameObject& workshop) {
  Scene& s = g.s;
  const Catalogue& catalogue = content::builtinCatalogue();
  auto* btns = workshop.AddComponent<CustomizeBtns>();
  btns->Player = g.sound;
  btns->OpenSound = audio::makeWhoosh();
  btns->SelectSound = audio::makeClick();
  std::vector<GameObject*> panels;
  for (const CatalogueSlot& slot : catalogue.slots) panels.push_back(&slotPanel(s, workshop, slot));
  oneChoiceButtons(g, workshop, *btns);
  severalPointButtons(g, workshop, *btns);
  for (GameObject* p : panels) show(*p, false);
}

}  // namespace kb::build::garage
