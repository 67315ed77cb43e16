#pragma once
// The shared materials and pictures of a car model: fresh materials per car object (paint and
// dirt are per car), pictures shared by every car through the resource cache.
#include "content/CarInfo.h"
#include "models/cars/CarModel.h"

namespace kb {
class Resources;
}

namespace kb::cars {

// The dirt, dial and dashboard-button pictures, made once and kept in the resource cache.
CarTextures carTextures(Resources& resources);
// The car's materials in its colours, wired to the pictures the way a new car object starts:
// clean, dashboard unlit, lamps dark.
CarMaterials makeCarMaterials(const content::CarInfo& car, const CarTextures& textures);

}  // namespace kb::cars
