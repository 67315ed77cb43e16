#pragma once
// The city's road events (CityEvents.cpp): the speed cameras at their named spots.
#include "platform/runtime/Scene.h"

namespace kb::build {

void cityEvents(Scene& s);

}  // namespace kb::build
