// The panels whose content comes with their features: the workshop ("CustomShop", with the
// marker its pieces will start from and its camera); photo mode ("ScreenShot", Photo.cpp) is built
// in its place among the canvas's children.
#include "garage/UiManager.h"
#include "scenes/Texts.h"
#include "scenes/garage/Garage.h"

namespace kb::build::garage {

Placeholders placeholders(Garage& g) {
  Placeholders p;
  Scene& s = g.s;
  GameObject& shop = panel(s, g.canvas, "CustomShop", {{0.5f, 0.5f}, {0, 40}, {600, 300}}, colors::panel, 24);
  text(s, shop, "Title", tx("garage.Workshop"), {{0.5f, 0.3f}, {0, 0}, {400, 60}}, 40, colors::accent);
  text(s, shop, "Soon", tx("garage.Soon"), {{0.5f, 0.6f}, {0, 0}, {400, 50}}, 30, colors::muted);
  closeButton(s, shop, *g.ui, "Btn_Back");
  p.customShop = &shop;
  p.customStart = &s.create("CustomStart", &shop);
  p.screenShot = &photoMode(g);
  GameObject& camera = s.create("CustomCamera");
  camera.transform.localPosition = {3.5f, 1.6f, 5.0f};
  camera.transform.lookAt({0, 0.7f, 0});
  show(camera, false);
  p.customCamera = &camera;
  return p;
}

}  // namespace kb::build::garage
