#pragma once
// The missions' panels on the city's canvas: the delivery start and end panels with the HUD
// clock (tagged "TimerTxt"), and the drift missions' start, running, end and finish panels.
// Each builder wires the labels and panels into the mission controller it is given.
namespace kb {
class Levels;
class DriftMission;
class DriftManager;
}  // namespace kb

#include <string>

#include "platform/ui/Build.h"

namespace kb::build::cityhud {
// A small box of a mission panel: its caption above, its value below (returned).
ui::Text& missionChip(Scene& s, GameObject& parent, const std::string& name, const std::string& caption, Vec2 at,
                      Color valueColour, float width = 118);
void deliveryPanels(Scene& s, GameObject& canvas, Levels& levels);      // MissionPanels.cpp
void driftMissionPanels(Scene& s, GameObject& canvas, DriftMission& mission, DriftManager* drift);  // MissionDrift.cpp
}  // namespace kb::build::cityhud
