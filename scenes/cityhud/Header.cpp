// The strip across the top of the city: the level at the left (after the settings button, which
// stands over the strip), the title in the middle, the wallet at the right.
#include "core/LevelXp.h"
#include "scenes/Common.h"
#include "scenes/Texts.h"
#include "scenes/cityhud/Hud.h"

namespace kb::build::cityhud {

namespace {

// The level: its number on a round badge, the word and the bar of points beside it.
LevelXp& level(Scene& s, GameObject& parent) {
  GameObject& box = s.create("Level", &parent);
  rect(box, {{0, 0.5f}, {264, 0}, {250, 80}});
  GameObject& badge = panel(s, box, "Badge", {{0, 0.5f}, {38, 0}, {72, 72}}, colors::accent, 36);
  ui::Text& number = text(s, badge, "LevelTxt", "0", stretch(), 36, Color{0.10f, 0.07f, 0.02f, 1});
  number.bold = true;
  text(s, box, "Label", tx("hud.Level"), {{0, 0.5f}, {160, -18}, {150, 36}}, 26, colors::muted);
  ui::Slider& bar = slider(s, box, "XpSlider", {{0, 0.5f}, {160, 18}, {150, 16}}, 0, 1000, 0);
  bar.interactable = false;  // progress, not a control
  auto* lx = box.AddComponent<LevelXp>();
  lx->LevelTxt = &number;
  lx->XpSlider = &bar;
  return *lx;
}

}  // namespace

GameObject& header(Scene& s, GameObject& c, Hud& hud) {
  GameObject& h = panel(s, c, "Header", topBar(104), Color{0.05f, 0.06f, 0.10f, 0.6f}, 0);
  hud.level = &level(s, h);
  text(s, h, "Title", tx("common.City"), {{0.5f, 0.5f}, {0, 0}, {160, 70}}, 44, colors::muted);
  hud.wallet = &wallet(s, h);
  hud.header = &h;
  // On the canvas itself, over the header's left end, where scripts and the settings panel find
  // it as "/Canvas/SettingsBtn"; what it opens comes with the settings panel, which binds itself
  // to this button.
  ui::Button& settings = button(s, c, "SettingsBtn", "", {{0, 0}, {64, 52}, {80, 80}}, colors::panelLight);
  image(s, settings.gameObject(), "Icon", "settings", {{0.5f, 0.5f}, {0, 0}, {50, 50}});
  hud.settingsButton = &settings.gameObject();
  return h;
}

ui::Button& hudButton(Scene& s, GameObject& parent, const std::string& name, const std::string& label, const Rect& r,
                      Color bg) {
  return button(s, parent, name, label, r, bg, 26);
}

}  // namespace kb::build::cityhud
