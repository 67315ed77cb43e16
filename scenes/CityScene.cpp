// Scene 2: the city.
#include "scenes/Common.h"
#include "scenes/Scenes.h"
#include "scenes/Texts.h"

namespace kb {

void buildCityScene(Scene& s) {
  using namespace build;
  GameObject& c = canvas(s);
  GameObject& header = panel(s, c, "Header", topBar(104), Color{0.05f, 0.06f, 0.10f, 0.6f}, 0);
  text(s, header, "Title", texts::City, {{0, 0.5f}, {160, 0}, {260, 70}}, 48, colors::text);
  wallet(s, header);
}

}  // namespace kb
