// The garage's settings: the shared settings panel and the header's gear button that opens it.
// The garage has no chase camera; the camera sliders still store what the city will use.
#include "garage/Setting.h"
#include "scenes/SettingsPanel.h"
#include "scenes/garage/Garage.h"

namespace kb::build::garage {

GameObject& settings(Garage& g, GameObject* photoMode) {
  const SettingsPanel p = settingsPanel(g.s, g.canvas);
  p.setting->ScreenShot = photoMode;
  // between the title and the wallet
  settingsButton(g.s, *g.header.panel, p, {{1, 0}, {-440, 20}, {64, 64}, {1, 0}});
  return *p.panel;
}

}  // namespace kb::build::garage
