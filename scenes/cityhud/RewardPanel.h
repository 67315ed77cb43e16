#pragma once
// The road events' reward panel (RewardPanel.cpp): the icon of the event, its caption and the
// coins it paid, held by the object tagged "RewardpnlManager"; hidden until an event shows it.
#include "platform/runtime/Scene.h"

namespace kb::build::cityhud {

void rewardPanel(Scene& s, GameObject& canvas);

}  // namespace kb::build::cityhud
