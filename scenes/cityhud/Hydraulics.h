#pragma once
// The city's hydraulics (Hydraulics.cpp): the customizer, the pneumatics button and its panel.
#include "platform/runtime/Scene.h"

namespace kb::build::cityhud {

void hydraulics(Scene& s, GameObject& canvas);

}  // namespace kb::build::cityhud
