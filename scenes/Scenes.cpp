#include "scenes/Scenes.h"

#include "content/Texts.h"
#include "platform/runtime/Engine.h"

namespace kb {

void registerScenes(Engine& engine) {
  // The texts table is read now, as the game starts, so a broken table stops it here with the
  // file and key path in the message rather than halfway through building a screen.
  content::builtinTexts();
  engine.registerScene(0, "Start", buildStartScene);
  engine.registerScene(1, "Garage", buildGarageScene);
  engine.registerScene(2, "City", buildCityScene);
}

}  // namespace kb
