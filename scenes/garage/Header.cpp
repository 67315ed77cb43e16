// The header across the top of the garage: the avatar in its frame (a button that opens the
// profile panel, wired by Profile.cpp) with the level on a badge, the player's name over the bar
// of points toward the next level, the title and the wallet.
#include "core/LevelXp.h"
#include "core/TextPrice.h"
#include "scenes/Common.h"
#include "scenes/Texts.h"
#include "scenes/garage/Garage.h"

namespace kb::build::garage {

const std::vector<std::string> kAvatars{"Avatar0", "Avatar1", "Avatar2", "Avatar3", "Avatar4", "Avatar5"};

void show(GameObject& o, bool on) { o.SetActive(on); }

GameObject& closeButton(Scene& s, GameObject& parent, Component& target, const char* op) {
  ui::Button& b = button(s, parent, "Btn_Back", "", {{0, 0}, {20, 20}, {72, 72}, {0, 0}}, colors::panelLight);
  image(s, b.gameObject(), "Icon", "back", {{0.5f, 0.5f}, {0, 0}, {44, 44}});
  b.onClick.bind(target, op);
  return b.gameObject();
}

namespace {
// The level number on a badge at the avatar's lower right, the bar under the player's name.
LevelXp& level(Scene& s, GameObject& header, GameObject& avatarFrame) {
  GameObject& badge = panel(s, avatarFrame, "LevelBadge", {{1, 1}, {-4, -4}, {40, 40}}, colors::accent, 20);
  ui::Text& number = text(s, badge, "LevelTxt", "0", stretch(), 24, Color{0.10f, 0.07f, 0.02f, 1});
  number.bold = true;
  ui::Slider& bar = slider(s, header, "XpSlider", {{0, 0.5f}, {230, 26}, {200, 14}}, 0, 1000, 0);
  bar.interactable = false;  // progress, not a control
  auto* lx = header.AddComponent<LevelXp>();
  lx->LevelTxt = &number;
  lx->XpSlider = &bar;
  return *lx;
}
}  // namespace

Header header(Scene& s, GameObject& c) {
  Header h;
  GameObject& p = panel(s, c, "Header", {{0.5f, 0}, {0, 0}, {1280, 104}, {0.5f, 0}}, Color{0.05f, 0.06f, 0.10f, 0.85f}, 0);
  h.panel = &p;
  GameObject& frame = panel(s, p, "AvatarFrame", {{0, 0.5f}, {64, 0}, {84, 84}}, colors::accent, 42);
  h.avatar = &image(s, frame, "Avatar", kAvatars[0], {{0.5f, 0.5f}, {0, 0}, {76, 76}});
  h.name = &text(s, p, "UserName", "", {{0, 0.5f}, {270, -12}, {280, 50}}, 32, colors::text, ui::TextAlign::Left);
  h.level = &level(s, p, frame);
  text(s, p, "Title", tx("common.Garage"), {{0.5f, 0.5f}, {0, 0}, {120, 70}}, 44, colors::muted);
  h.wallet = &wallet(s, p);
  h.price = h.wallet->gameObject().AddComponent<TextPrice>();
  return h;
}

}  // namespace kb::build::garage
