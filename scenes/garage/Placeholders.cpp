// The workshop ("CustomShop", Workshop.cpp, with the marker its pieces start from and its camera
// rig); photo mode ("ScreenShot", Photo.cpp) is built in its place among the canvas's children.
#include "garage/UiManager.h"
#include "scenes/Texts.h"
#include "scenes/garage/Garage.h"

namespace kb::build::garage {

Placeholders placeholders(Garage& g) {
  Placeholders p;
  const Workshop w = workshop(g);
  p.customShop = w.shop;
  p.customStart = w.start;
  p.screenShot = &photoMode(g);
  p.customCamera = w.camera;
  return p;
}

}  // namespace kb::build::garage
