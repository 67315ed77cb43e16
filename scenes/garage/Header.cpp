// The header across the top of the garage: the avatar in its frame (a button that opens the
// profile panel, wired by Profile.cpp), the player's name, the title and the wallet.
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

Header header(Scene& s, GameObject& c) {
  Header h;
  GameObject& p = panel(s, c, "Header", {{0.5f, 0}, {0, 0}, {1280, 104}, {0.5f, 0}}, Color{0.05f, 0.06f, 0.10f, 0.85f}, 0);
  h.panel = &p;
  GameObject& frame = panel(s, p, "AvatarFrame", {{0, 0.5f}, {64, 0}, {84, 84}}, colors::accent, 42);
  h.avatar = &image(s, frame, "Avatar", kAvatars[0], {{0.5f, 0.5f}, {0, 0}, {76, 76}});
  h.name = &text(s, p, "UserName", "", {{0, 0.5f}, {270, 0}, {280, 60}}, 32, colors::text, ui::TextAlign::Left);
  text(s, p, "Title", tx("common.Garage"), {{0.5f, 0.5f}, {0, 0}, {260, 70}}, 44, colors::muted);
  h.wallet = &wallet(s, p);
  h.price = h.wallet->gameObject().AddComponent<TextPrice>();
  return h;
}

}  // namespace kb::build::garage
