#pragma once
// The street races of the city: the race resources (one per race of content/races.json), the
// host at the race start point with its panels, and traffic kept off a running race's course.
#include <cstdint>

namespace kb {
class GameObject;
class Scene;
class StreetRaceManager;
namespace content {
struct RaceInfo;
}
namespace city {
struct CityLayout;
}
}  // namespace kb

namespace kb::build {

// The host "StreetRaceManager", the start point "StartRacePos", the spawn anchor "RaceSpawn" and
// the race HUD on `canvas`. Call after the HUD and the driving controls exist.
StreetRaceManager* cityRaces(Scene& s, const city::CityLayout& layout, GameObject& canvas);

// Registers a race resource for each race of the table (named as the race), once per engine.
void raceTemplates(Scene& s, float roadWidth);

// One race object under `parent`, as the race resources make it: the course, the grid spot, the
// opponents on the grid (their drivers idle until the race starts), the halfway and finish lines.
GameObject& buildRace(Scene& s, GameObject* parent, const content::RaceInfo& race, float roadWidth, uint32_t seed);

}  // namespace kb::build
