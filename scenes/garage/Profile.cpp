// The profile panel (opened from the header's avatar: pick a face, change the name) and the
// welcome panel the first start shows (name and face before the garage opens). The profile
// controller, on an object of its own, serves both.
#include "core/ChangeProfile.h"
#include "garage/selectplayer.h"
#include "garage/UiManager.h"
#include "scenes/Texts.h"
#include "scenes/garage/Garage.h"

namespace kb::build::garage {
namespace {

ChangeProfile& controller(Garage& g) {
  GameObject& o = g.s.create("Profile");
  auto* profile = o.AddComponent<ChangeProfile>();
  profile->Avatars = kAvatars;
  profile->selectplayer = g.roster;
  g.ui->changeProfile = profile;
  return *profile;
}

// The arrows either side of a face, stepping through the avatars.
void avatarArrows(Scene& s, GameObject& parent, ChangeProfile& profile, float offset, float y, float size, Vec2 anchor = {0.5f, 0}) {
  ui::Button& prev = button(s, parent, "Btn_PrvAvatar", "", {anchor, {-offset, y}, {size, size}}, colors::panelLight);
  image(s, prev.gameObject(), "Icon", "arrow_left", stretch(8));
  ui::Button& next = button(s, parent, "Btn_NxtAvatar", "", {anchor, {offset, y}, {size, size}}, colors::panelLight);
  image(s, next.gameObject(), "Icon", "arrow_right", stretch(8));
  prev.onClick.bind(profile, "PrvAvatar");
  next.onClick.bind(profile, "NxtAvatar");
}

void nameField(Scene& s, GameObject& p, ChangeProfile& profile) {
  profile.Username = &text(s, p, "Username", "", {{0.5f, 0}, {0, 240}, {500, 50}}, 32);
  GameObject& field = panel(s, p, "UserNameField", {{0.5f, 0}, {-80, 320}, {340, 60}}, colors::panelLight, 12);
  profile.UserName = field.AddComponent<ui::InputField>();
  profile.UserName->placeholder = tx("garage.NameHint");
  profile.UserName->characterLimit = 20;
  button(s, p, "Btn_ChangeUserName", tx("garage.SaveName"), {{0.5f, 0}, {190, 320}, {150, 60}}, colors::green, 24)
      .onClick.bind(profile, "ChangeUserName");
}

}  // namespace

void profilePanel(Garage& g) {
  Scene& s = g.s;
  ChangeProfile& profile = controller(g);
  g.profile = &profile;
  GameObject& p = dialog(s, g.canvas, "ProfilePanel", {{0.5f, 0.5f}, {0, 40}, {640, 420}}, colors::panel, 24);
  text(s, p, "Title", tx("garage.Profile"), {{0.5f, 0}, {0, 40}, {300, 50}}, 36, colors::accent);
  profile.Avatar = &image(s, p, "Avatar", kAvatars[0], {{0.5f, 0}, {0, 140}, {120, 120}});
  avatarArrows(s, p, profile, 120, 140, 64);
  button(s, p, "Btn_ChangeAvatar", tx("garage.SaveAvatar"), {{0.5f, 0}, {240, 140}, {150, 56}}, colors::green, 24)
      .onClick.bind(profile, "ChangeAvatar");
  nameField(s, p, profile);
  ui::Button& close = button(s, p, "Btn_Close", "", {{1, 0}, {-20, 20}, {60, 60}, {1, 0}}, colors::panelLight);
  image(s, close.gameObject(), "Icon", "close", stretch(10));
  close.onClick.addListener([&p](const Value&) { p.SetActive(false); });
  show(p, false);
  // the header's avatar opens the profile panel
  auto* avatarBtn = g.header.avatar->gameObject().parent()->AddComponent<ui::Button>();
  avatarBtn->onClick.addListener([&p, &profile](const Value&) {
    profile.Refresh();
    p.SetActive(true);
  });
}

GameObject& welcome(Garage& g) {
  Scene& s = g.s;
  UiManager& ui = *g.ui;
  // A modal: the screen under the header dims behind the dialog, so the roster and its buy bar do
  // not show through. Its pieces are laid from the screen's centre (the dialog's top is 220 above it).
  GameObject& w = modalPanel(s, g.canvas, "Welcome", {{0.5f, 0.5f}, {0, 30}, {680, 500}}, colors::panel, 28, 104);
  text(s, w, "Title", tx("garage.Welcome"), {{0.5f, 0.5f}, {0, -170}, {500, 64}}, 44, colors::accent);
  text(s, w, "Body", tx("garage.WelcomeBody"), {{0.5f, 0.5f}, {0, -110}, {620, 44}}, 26, colors::muted);
  g.profile->AvatarF = &image(s, w, "AvatarF", kAvatars[0], {{0.5f, 0.5f}, {0, -10}, {120, 120}});
  avatarArrows(s, w, *g.profile, 130, -10, 70, {0.5f, 0.5f});
  GameObject& typed = panel(s, w, "UsernameB", {{0.5f, 0.5f}, {0, 100}, {420, 64}}, colors::panelLight, 12);
  ui.UsernameB = typed.AddComponent<ui::InputField>();
  ui.UsernameB->placeholder = tx("garage.NameHint");
  ui.UsernameB->characterLimit = 20;
  ui.Errortxt = &text(s, w, "Errortxt", tx("garage.NameMissing"), {{0.5f, 0.5f}, {0, 152}, {500, 36}}, 24, colors::red);
  show(ui.Errortxt->gameObject(), false);
  button(s, w, "Btn_Confirm", tx("garage.Confirm"), {{0.5f, 0.5f}, {0, 226}, {260, 72}}, colors::green, 32)
      .onClick.bind(ui, "setNameAvt");
  return w;
}

}  // namespace kb::build::garage
