#include "scenes/Scenes.h"

#include "platform/runtime/Engine.h"

namespace kb {

void registerScenes(Engine& engine) {
  engine.registerScene(0, "Start", buildStartScene);
  engine.registerScene(1, "Garage", buildGarageScene);
  engine.registerScene(2, "City", buildCityScene);
}

}  // namespace kb
