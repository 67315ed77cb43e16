#pragma once
// The city of scene 2: a grid of avenues with junctions and lane markings, pavements, blocks of
// varied buildings, trees and lamp posts, a drift square, a ramp park, a park, two gas stations,
// a promenade and beach on the sea, boundary walls, the sun, sky and fog.
//
// Static geometry is merged per material and district, so the whole city draws in a few dozen
// renderers. Nothing here adds physics: the returned layout describes every collider.
#include "models/city/CityLayout.h"

namespace kb {
class Scene;
}

namespace kb::city {

CityLayout buildCity(Scene& scene);

}  // namespace kb::city
