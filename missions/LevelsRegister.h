#pragma once
namespace kb {
class Registry;
void registerLevels(Registry& r);         // the delivery ring: Levels, ENTER, TimerCountDown
void registerDriftMissions(Registry& r);  // DriftMission, DriftCountDown, DriftMissionGate
}  // namespace kb
