// The social page: the header's button opens the game's Telegram and Instagram buttons (their
// links come from the server when the garage opens) over a dimmed garage.
#include "online/Panels.h"
#include "platform/audio/Generated.h"
#include "scenes/Texts.h"
#include "scenes/garage/Garage.h"

namespace kb::build::garage {

GameObject& socialPage(Garage& g) {
  Scene& s = g.s;
  GameObject& page = panel(s, g.canvas, "SocialPanel", stretch(), Color{0, 0, 0, 0.55f}, 0);
  onLayer(page, ui::Layer::Modal);  // over the garage, dimmed by the page itself
  text(s, page, "Title", tx("online.SocialTitle"), {{0.5f, 0.5f}, {0, -232}, {560, 50}}, 34, colors::accent);
  online::buildSocialPage(page, g.sound, audio::makeWhoosh());
  ui::Button& close = button(s, page, "Btn_Close", "", {{0.5f, 0.5f}, {320, -210}, {60, 60}}, colors::panelLight);
  image(s, close.gameObject(), "Icon", "close", stretch(10));
  close.onClick.addListener([&page](const Value&) { page.SetActive(false); });
  show(page, false);

  // in the header, after the player's name
  ui::Button& open = button(s, *g.header.panel, "SocialBtn", tx("online.Social"), {{0, 0.5f}, {505, 0}, {150, 64}},
                            colors::panelLight, 24);
  open.onClick.addListener([&page](const Value&) { page.SetActive(true); });
  return page;
}

}  // namespace kb::build::garage
