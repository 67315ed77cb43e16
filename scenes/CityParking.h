#pragma once
// The parking tasks' lot, laid into the city's parking block before the city's colliders become
// bodies (so its parked cars, cones and garage are solid parts of the city). Objects: "ParkingLot"
// (with the ParkingLot component the demo driver plans on), under it "ParkingStart1".."ParkingStartN"
// and "ParkingBay1".."ParkingBayN", hidden until the task ring shows them.
#include "models/city/CityLayout.h"

namespace kb {
class Scene;

void cityParking(Scene& s, city::CityLayout& layout);

}  // namespace kb
