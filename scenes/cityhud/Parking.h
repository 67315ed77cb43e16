#pragma once
// The parking tasks' panels (start panel, countdown HUD, finish menu, failure panel) and the task
// ring on "ParkingMissions", wired to the lot that scenes/CityParking.cpp laid into the city.
#include "platform/runtime/Scene.h"

namespace kb::build::cityhud {

void parking(Scene& s, GameObject& canvas);  // nothing when the city has no parking lot

}  // namespace kb::build::cityhud
