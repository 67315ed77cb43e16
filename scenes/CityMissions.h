#pragma once
// The city's missions: the delivery ring's start points, destinations and police anchors on the
// lanes of content/missions.json, the cargo and timer templates, the drift missions' start point
// on the drift square, and their panels on the HUD canvas.
namespace kb {
class Scene;
class GameObject;
namespace city {
struct CityLayout;
}
}  // namespace kb

namespace kb::build {
void cityMissions(Scene& s, const city::CityLayout& layout, GameObject& canvas);
}
