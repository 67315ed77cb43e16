// Scene 0: the start scene. It shows the game's title and loading panel, configures the
// advertising service and loads the garage by itself.
#include "core/FirstScene.h"
#include "core/Load.h"
#include "scenes/Common.h"
#include "scenes/Scenes.h"
#include "scenes/Texts.h"

namespace kb {

void buildStartScene(Scene& s) {
  using namespace build;
  GameObject& c = canvas(s);
  panel(s, c, "Background", stretch(), Color{0.04f, 0.05f, 0.09f, 1.0f}, 0);
  text(s, c, "Title", tx("common.GameTitle"), {{0.5f, 0.40f}, {0, 0}, {800, 120}}, 96, colors::accent);
  LoadingPanel lp = loadingPanel(s, c);
  GameObject& loader = s.create("Load");
  auto* load = loader.AddComponent<Load>();
  load->Loading = lp.panel;
  load->LoadingBar = lp.bar;
  s.create("FirstScene").AddComponent<FirstScene>();
}

}  // namespace kb
