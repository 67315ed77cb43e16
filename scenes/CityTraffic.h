#pragma once
// The city's traffic and its police car, placed under the holder object "TrafficHolder".
#include <string>

namespace kb {
class GameObject;
class Scene;
namespace content {
struct CarInfo;
}
namespace city {
struct CityLayout;
}
namespace ai {
class TrafficManager;
class RoadGraph;
}
namespace build {

// "TrafficCarsNum" computer-driven cars of the roster on the city's avenues, and the police car
// ready to be called to a named spot. Returns the holder's manager.
ai::TrafficManager* cityTraffic(Scene& s, const city::CityLayout& layout);

// Cars parked along the kerbs of the graph's streets (on the pavement's edge, clear of what stands
// there): static, one box collider each, drawn merged per district. Returns how many.
int parkedCars(Scene& s, const city::CityLayout& layout, const ai::RoadGraph& graph, uint32_t seed);

// One of the roster's cars under `holder`, tagged `tag` and driven by the computer: never the
// player's vehicle, with the plain cabin and no instruments (nobody sits in it).
GameObject* computerCar(Scene& s, GameObject& holder, const content::CarInfo& car, const std::string& tag);

}  // namespace build
}  // namespace kb
