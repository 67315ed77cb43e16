// The gift-code page: the profile panel's "gift code" button opens it over a dimmed garage; the
// player types a code, redeems it and reads the result in its dialog. The page closes with its
// own button and shows the profile again.
#include "core/ChangeProfile.h"
#include "online/Panels.h"
#include "scenes/Texts.h"
#include "scenes/garage/Garage.h"

namespace kb::build::garage {

GameObject& giftCode(Garage& g) {
  Scene& s = g.s;
  GameObject& page = panel(s, g.canvas, "GiftCodePage", stretch(), Color{0, 0, 0, 0.55f}, 0);
  onLayer(page, ui::Layer::Modal);  // over the garage, dimmed by the page itself
  text(s, page, "Title", tx("online.GiftTitle"), {{0.5f, 0.5f}, {0, -175}, {500, 60}}, 40, colors::accent);
  online::buildGiftCodePanel(page, g.header.wallet);
  // the profile panel is the one that holds the profile's face
  GameObject* profile = g.profile && g.profile->Avatar ? g.profile->Avatar->gameObject().parent() : nullptr;
  ui::Button& close = button(s, page, "Btn_Close", "", {{0.5f, 0.5f}, {280, -130}, {60, 60}}, colors::panelLight);
  image(s, close.gameObject(), "Icon", "close", stretch(10));
  close.onClick.addListener([&page, profile](const Value&) {
    page.SetActive(false);
    if (profile) profile->SetActive(true);
  });
  show(page, false);

  // the profile's top left corner, clear of its title and its close button
  if (profile) {
    ui::Button& open = button(s, *profile, "Btn_GiftCode", tx("online.GiftCode"), {{0, 0}, {20, 20}, {150, 56}, {0, 0}},
                              colors::accent, 24);
    open.onClick.addListener([&page, profile](const Value&) {
      profile->SetActive(false);
      page.SetActive(true);
    });
  }
  return page;
}

}  // namespace kb::build::garage
