#pragma once
// The street race HUD: the start panel shown at the race start point, the end panel with the
// finishing caption and the rewards, the countdown label ("CountDownTxt") and the retire button.
#include "platform/runtime/Scene.h"

namespace kb {
class StreetRaceManager;
}

namespace kb::build::cityhud {

void racePanels(Scene& s, GameObject& canvas, StreetRaceManager& host);

}  // namespace kb::build::cityhud
