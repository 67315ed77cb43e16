#pragma once
// A gas station's fuel button and refuel panel (GasPanel.cpp).
#include <string>

#include "platform/runtime/Scene.h"

namespace kb {
class GasStation;
}

namespace kb::build::cityhud {

// "GasBtn<suffix>" and "GasPanel<suffix>" on the canvas, wired to the station.
void gasPanel(Scene& s, GameObject& canvas, GasStation& station, const std::string& suffix);

}  // namespace kb::build::cityhud
