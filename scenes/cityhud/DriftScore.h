#pragma once
// The city's drift score (DriftScore.cpp): the live score and multiplier while a drift counts,
// and the total drift score with the drift coins under the header.
#include "platform/runtime/Scene.h"

namespace kb {
class DriftManager;
}

namespace kb::build::cityhud {

DriftManager& driftScore(Scene& s, GameObject& canvas);

}  // namespace kb::build::cityhud
