/*
 * Builds two interface pieces shared between scenes and hands back pointers or references to their
 * widgets, so that callers can drive them later.
 */
#include "scenes/Common.h"

#include "scenes/Texts.h"

namespace kb::build {

LoadingPanel loadingPanel(Scene& s, GameObject& canvas) {
  LoadingPanel lp;
  GameObject& p = panel(s, canvas, "Loading", stretch(), Color{0.04f, 0.05f, 0.09f, 1.0f}, 0);
  text(s, p, "Title", tx("common.GameTitle"), {{0.5f, 0.40f}, {0, 0}, {800, 120}}, 96, colors::accent);
  text(s, p, "LoadingText", tx("common.Loading"), {{0.5f, 0.62f}, {0, 0}, {600, 50}}, 30, colors::muted);
  lp.bar = &slider(s, p, "LoadingBar", {{0.5f, 0.72f}, {0, 0}, {640, 22}}, 0, 1, 0);
  // The range is 0 to 1, so a caller sets the loaded share directly: 0.5 is a half-full bar.
  lp.bar->interactable = false;  // a progress bar, not a control
  p.SetActive(false);
  lp.panel = &p;
  return lp;
}

TCoin& wallet(Scene& s, GameObject& parent) {
  GameObject& w = panel(s, parent, "Wallet", {{1, 0}, {-20, 20}, {400, 64}, {1, 0}}, colors::panelLight, 32);
  w.tag = "PriceShow";
  image(s, w, "CoinIcon", "coin", {{0, 0.5f}, {36, 0}, {44, 44}});
  ui::Text& coins = text(s, w, "TxtCoin", "0", {{0, 0.5f}, {130, 0}, {120, 50}}, 30, colors::coin, ui::TextAlign::Left);
  image(s, w, "GemIcon", "gem", {{0, 0.5f}, {226, 0}, {40, 40}});
  ui::Text& gems = text(s, w, "TxtGem", "0", {{0, 0.5f}, {310, 0}, {130, 50}}, 30, colors::gem, ui::TextAlign::Left);
  // The component is added once both texts exist and gets pointers to them; their "0" is only the
  // starting text.
  auto* coin = w.AddComponent<TCoin>();
  coin->TxtCoin = &coins;
  coin->TxtGem = &gems;
  return *coin;
}

}  // namespace kb::build
