#pragma once
// The city's traffic and its police car, placed under the holder object "TrafficHolder".
namespace kb {
class Scene;
namespace city {
struct CityLayout;
}
namespace ai {
class TrafficManager;
}
namespace build {

// "TrafficCarsNum" computer-driven cars of the roster on the city's avenues, and the police car
// ready to be called to a named spot. Returns the holder's manager.
ai::TrafficManager* cityTraffic(Scene& s, const city::CityLayout& layout);

}  // namespace build
}  // namespace kb
