#include "scenes/cityhud/Radio.h"

#include "media/Build.h"
#include "scenes/Texts.h"
#include "platform/ui/Build.h"

namespace kb::build::cityhud {

void radio(Scene& s, GameObject& canvas) {
  // The radio lives on a canvas of its own that the button shows and hides: closing the panel
  // keeps the music playing and advancing. The panel hangs under the header at the top centre.
  GameObject& layer = build::canvas(s, "RadioCanvas");
  auto* radioCanvas = layer.GetComponent<ui::Canvas>();
  radioCanvas->sortOrder = 1;
  GameObject& hud = s.create("RadioHud", &layer);
  rect(hud, {{0.5f, 0}, {0, 196}, {560, 140}, {0.5f, 0}});  // under the drift totals
  Music_Player& player = buildRadioPanel(s, hud);
  radioCanvas->setEnabled(false);
  // its own way out, at the panel's top left corner
  ui::Button& close = button(s, player.gameObject(), "Btn_Close", "", {{0, 0}, {30, 30}, {44, 44}}, colors::panelLight);
  image(s, close.gameObject(), "Icon", "close", stretch(8));
  close.onClick.addListener([radioCanvas](const Value&) { radioCanvas->setEnabled(false); });

  // right of the city's title in the header (the mission's clock takes its left)
  GameObject* header = s.find("Header");
  ui::Button& b = button(s, header ? *header : canvas, "RadioBtn", tx("online.Radio"), {{0.5f, 0.5f}, {150, 0}, {140, 64}},
                         colors::panelLight, 26);
  b.onClick.addListener([radioCanvas](const Value&) { radioCanvas->setEnabled(!radioCanvas->enabled()); });
}

}  // namespace kb::build::cityhud
