// The in-drive toggles wired to the car loader: smoke, sirens, flasher and plate hider switch
// the spawned car's extras, and a trunk toggle joins them. Each toggle stays hidden until the
// loader finds that the car has the extra; the toggle itself holds the on/off state.
//
// They stand in two columns left of the upright, save-fuel and horn buttons, clear of the drift
// score across the top: the near column holds smoke, trunk and plate hider, the far one the
// pneumatics button (built with its controls) on top, then the sirens and the flasher.
#include "drive/Loadplayer.h"
#include "scenes/Texts.h"
#include "scenes/cityhud/Hud.h"

namespace kb::build::cityhud {

namespace {

constexpr float kColumn = 158.0f, kRow = 64.0f;

void place(GameObject* panel, int column, int row) {
  if (panel) rect(*panel, {{1, 0}, {-kColumn * static_cast<float>(column), kRow * static_cast<float>(row)}, {150, 56}, {1, 0}});
}

void bindToggle(GameObject* panel, Loadplayer& l, const char* operation) {
  GameObject* t = panel ? panel->findChild("Toggle") : nullptr;
  if (auto* toggle = t ? t->GetComponent<ui::Toggle>() : nullptr) toggle->onValueChanged.bind(l, operation);
}

}  // namespace

void toggles(Scene& s, Hud& hud) {
  if (!hud.loader) return;
  Loadplayer& l = *hud.loader;
  const Extras& e = hud.extras;
  bindToggle(e.smoke, l, "SmokeOn");
  bindToggle(e.siren, l, "Siren");
  bindToggle(e.roofSiren, l, "RoofSiren");
  bindToggle(e.flasher, l, "Flasher");
  bindToggle(e.plakHider, l, "Plak");
  place(e.smoke, 0, 0);
  place(e.plakHider, 0, 2);
  place(e.siren, 1, 1);
  place(e.roofSiren, 1, 2);
  place(e.flasher, 1, 3);
  GameObject* row = e.smoke ? e.smoke->parent() : nullptr;
  if (!row) return;
  GameObject& p = panel(s, *row, "TrunkBtn", {{1, 0}, {0, kRow}, {150, 56}, {1, 0}}, Color{0.10f, 0.12f, 0.18f, 0.72f}, 16);
  text(s, p, "Label", tx("carcustom.Trunk"), {{1, 0.5f}, {-50, 0}, {90, 40}}, 22, colors::text);
  GameObject& t = s.create("Toggle", &p);
  rect(t, {{0, 0.5f}, {34, 0}, {56, 30}});
  t.AddComponent<ui::Toggle>();
  p.SetActive(false);
  l.TrunkBtn = &p;
  bindToggle(&p, l, "OpenTrunk");
}

}  // namespace kb::build::cityhud
