#pragma once
// The automation runner's commands of the parking tasks and the street races.
namespace kb {
class Registry;
void registerMissionCommands(Registry& r);  // parking-start, parking-demo, parking-wait, race-wait
}  // namespace kb
