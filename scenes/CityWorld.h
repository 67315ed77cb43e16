#pragma once
// The city's world activities (CityWorld.cpp): drift scoring, the gas stations, the pickups,
// the sea and the time of day, with their HUD pieces.
#include "platform/runtime/Scene.h"
#include "models/city/CityLayout.h"

namespace kb::build {

void cityWorld(Scene& s, const city::CityLayout& layout, GameObject& canvas, GameObject& camera);

}  // namespace kb::build
