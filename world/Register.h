#pragma once
namespace kb {
class Registry;
void registerWorld(Registry& r);  // drift scoring, gas stations, pickups, the sea, time of day
}  // namespace kb
