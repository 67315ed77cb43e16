#pragma once
namespace kb {
class Registry;
void registerMissions(Registry& r);  // missions, parking tasks, drift missions, races
}  // namespace kb
