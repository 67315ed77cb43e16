#pragma once
// Photo mode in the city (Photo.cpp): the "ScreenShot" panel over the driving camera, opened and
// closed by the settings panel.
#include "platform/runtime/Scene.h"

namespace kb {
class ChaseCamera;
}

namespace kb::build::cityhud {

void photoMode(Scene& s, GameObject& canvas, ChaseCamera* camera);

}  // namespace kb::build::cityhud
