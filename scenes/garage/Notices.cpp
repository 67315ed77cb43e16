// The garage's notices: "not enough coins" (shared by the roster and both shops, and shown by the
// wallet's price checker, which also plays the purchase sounds), "buy a car first", the dark
// overlay shown while the garage starts, and "progress is not saved" when the data folder cannot
// be written.
#include <memory>

#include "core/SaveFolderNotice.h"
#include "core/TextPrice.h"
#include "platform/audio/Generated.h"
#include "scenes/Texts.h"
#include "scenes/garage/Garage.h"

namespace kb::build::garage {

void fundsNotice(Garage& g) {
  GameObject& shop = dialog(g.s, g.canvas, "Shop", {{0.5f, 0.5f}, {0, 0}, {560, 260}}, colors::panel, 24);
  text(g.s, shop, "Text", tx("garage.NoMoney"), {{0.5f, 0.3f}, {0, 0}, {500, 60}}, 34, colors::coin);
  ui::Button& ok = button(g.s, shop, "Btn_Ok", tx("garage.Ok"), {{0.5f, 0.75f}, {0, 0}, {220, 70}});
  ok.onClick.addListener([&shop](const Value&) { shop.SetActive(false); });
  g.fundsNotice = &shop;
  TextPrice& price = *g.header.price;
  price.Shop = &shop;
  price.Player = g.sound;
  price.BuySound = audio::makeCoin();
  // the gem chime is the coin chime a fifth higher, so the two purchases sound apart
  auto gemChime = std::make_shared<audio::Clip>(*audio::makeCoin());
  gemChime->name = "GemCoin";
  gemChime->sampleRate = gemChime->sampleRate * 3 / 2;
  price.BuyGemSound = gemChime;
  price.FailSound = audio::makeFail();
}

Notices notices(Garage& g) {
  Notices n;
  GameObject& mostBuy = dialog(g.s, g.canvas, "MostBuyCar", {{0.5f, 0.5f}, {0, 0}, {620, 240}}, colors::panel, 24);
  text(g.s, mostBuy, "Text", tx("garage.MostBuyCar"), {{0.5f, 0.32f}, {0, 0}, {580, 60}}, 30, colors::coin);
  button(g.s, mostBuy, "Btn_Ok", tx("garage.Ok"), {{0.5f, 0.75f}, {0, 0}, {200, 64}})
      .onClick.addListener([&mostBuy](const Value&) { mostBuy.SetActive(false); });
  n.mostBuyCar = &mostBuy;
  n.startPanel = &panel(g.s, g.canvas, "StartPanel", stretch(), Color{0.04f, 0.05f, 0.09f, 1}, 0);
  show(*n.startPanel, false);
  return n;
}

void saveFolderNotice(Garage& g) {
  GameObject& notice = dialog(g.s, g.canvas, "SaveFolderPanel", {{0.5f, 0.5f}, {0, 0}, {820, 260}}, colors::panel, 24);
  text(g.s, notice, "Text", tx("garage.SaveFolderReadOnly"), {{0.5f, 0.32f}, {0, 0}, {780, 60}}, 30, colors::coin);
  button(g.s, notice, "Btn_Ok", tx("garage.Ok"), {{0.5f, 0.75f}, {0, 0}, {200, 64}})
      .onClick.addListener([&notice](const Value&) { notice.SetActive(false); });
  g.s.create("SaveFolderNotice").AddComponent<SaveFolderNotice>()->Panel = &notice;
}

}  // namespace kb::build::garage
