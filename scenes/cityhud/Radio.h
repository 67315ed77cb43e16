#pragma once
// The city's car radio (Radio.cpp): the header's radio button opens and closes the radio panel
// under the header. The radio itself starts off, on the configured folder.
#include "platform/runtime/Scene.h"

namespace kb::build::cityhud {

void radio(Scene& s, GameObject& canvas);

}  // namespace kb::build::cityhud
