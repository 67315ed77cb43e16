#pragma once
// The city of scene 2: the old town's grid of avenues with junctions and lane markings, pavements,
// blocks of varied buildings, trees and lamp posts, a drift square, a ramp park, a park, two gas
// stations; round it the houses to the north, the harbour's yards to the south, the suburbs to the
// west and a ring road with long straights, bends and two hills beside it; a promenade and beach
// along the sea, fences with farmland beyond on the other sides, the sun, sky and fog.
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
