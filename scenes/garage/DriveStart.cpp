// The drive start panel ("StartGame"): how many traffic cars to meet, and the button that loads
// the city.
#include "core/StoredKeys.h"
#include "garage/UiManager.h"
#include "scenes/Texts.h"
#include "scenes/garage/Garage.h"

namespace kb::build::garage {

GameObject& driveStart(Garage& g) {
  GameObject& start = panel(g.s, g.canvas, "StartGame", {{0.5f, 1}, {0, -40}, {620, 250}, {0.5f, 1}}, colors::panel, 24);
  text(g.s, start, "TrafficLabel", tx("garage.Traffic"), {{0.5f, 0}, {0, 40}, {500, 44}}, 26, colors::muted);
  ui::Slider& traffic = slider(g.s, start, "TrafficSlider", {{0.5f, 0}, {0, 86}, {440, 22}}, 0, static_cast<float>(keys::kTrafficCarsMax), 5);
  traffic.onValueChanged.bind(*g.ui, "SetTrafficNum");
  ui::Button& toCity = button(g.s, start, "Btn_City", tx("common.StartDrive"), {{0.5f, 1}, {0, -64}, {440, 84}});
  toCity.onClick.bind(*g.ui, "LoadScene", Value(2));
  closeButton(g.s, start, *g.ui, "Btn_Back");
  return start;
}

}  // namespace kb::build::garage
