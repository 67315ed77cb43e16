// A gas station's controls: the fuel button (under the fuel gauge) shown while the car stands in the station, and the
// refuel panel it opens: the litre slider (up to what the tank still takes), the litres, the
// price in coins, pay with coins, close, and the not-enough-coins notice. The panel leaves a row
// above its buttons for the pay-with-an-advertisement button (cityhud/Offers.cpp).
#include "platform/runtime/GameObject.h"
#include "scenes/Texts.h"
#include "platform/ui/Build.h"
#include "scenes/cityhud/GasPanel.h"
#include "world/GasStation.h"

namespace kb::build::cityhud {

void gasPanel(Scene& s, GameObject& canvas, GasStation& station, const std::string& suffix) {
  ui::Button& open = button(s, canvas, "GasBtn" + suffix, tx("world.Fuel"), {{0, 0}, {140, 472}, {200, 72}}, Color{0.85f, 0.42f, 0.08f, 0.95f}, 30);
  open.onClick.bind(station, "StartGasBtn");
  station.StartGas = &open.gameObject();
  open.gameObject().SetActive(false);

  GameObject& p = panel(s, canvas, "GasPanel" + suffix, {{0.5f, 0.5f}, {0, 20}, {560, 450}}, colors::panel, 22);
  text(s, p, "Title", tx("world.Station"), {{0.5f, 0}, {0, 40}, {480, 44}}, 34, colors::accent);
  ui::Slider& sl = slider(s, p, "GasSlider", {{0.5f, 0}, {0, 120}, {440, 40}}, 0, 1, 0);
  GasStation* st = &station;
  sl.onValueChanged.addListener([st](const Value&) { st->SetLtr(); });
  station.GasSlider = &sl;
  text(s, p, "LitresLabel", tx("world.Litres"), {{0.5f, 0}, {150, 180}, {160, 36}}, 24, colors::muted);
  station.LiterTxt = &text(s, p, "Litres", "0", {{0.5f, 0}, {30, 180}, {120, 36}}, 28, colors::text);
  text(s, p, "PriceLabel", tx("world.Price"), {{0.5f, 0}, {150, 226}, {160, 36}}, 24, colors::muted);
  station.PriceTxt = &text(s, p, "Price", "0", {{0.5f, 0}, {30, 226}, {120, 36}}, 28, colors::coin);
  button(s, p, "Btn_BuyGas", tx("world.PayCoins"), {{0.5f, 1}, {110, -52}, {220, 64}}, colors::green, 26).onClick.bind(station, "BuyGas");
  ui::Button& close = button(s, p, "Btn_Close", tx("world.Close"), {{0.5f, 1}, {-140, -52}, {160, 64}}, colors::panelLight, 26);
  GameObject* panelObj = &p;
  close.onClick.addListener([panelObj](const Value&) { panelObj->SetActive(false); });
  station.AskPnl = &p;
  p.SetActive(false);

  GameObject& broke = panel(s, p, "NotEnoughCash", {{0.5f, 0}, {0, 280}, {440, 40}}, Color{0.5f, 0.1f, 0.1f, 0.9f}, 10);
  text(s, broke, "Text", tx("world.NotEnough"), stretch(), 22, colors::text);
  station.NotEnoughCash = &broke;
  broke.SetActive(false);
}

}  // namespace kb::build::cityhud
