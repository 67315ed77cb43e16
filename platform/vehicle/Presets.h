#pragma once
// A small table of distinct car figure sets, so handling checks and early scenes have real cars.
// (Car templates proper live with the game's content.)

#include <string>
#include <vector>

#include "platform/vehicle/VehicleFigures.h"

namespace kb::vehicle {

struct Preset {
  std::string name;
  VehicleFigures figures;
  float mass = 0.0f;       // kg (as in figures)
  float length = 0.0f;     // m
  float width = 0.0f;      // m
  float height = 0.0f;     // m
  float wheelbase = 0.0f;  // m, front axle to the (first) rear axle
  float track = 0.0f;      // m, between the left and right wheel centres
};

// hatchback (compact, FWD), sedan (the mid car), muscle (RWD), coupe (sports), supercar (AWD), pickup,
// suv, van (long, with an extra rear axle).
const std::vector<Preset>& presets();
const Preset* findPreset(const std::string& name);  // nullptr when there is none of that name
const VehicleFigures& midCar();                         // the sedan

}  // namespace kb::vehicle
