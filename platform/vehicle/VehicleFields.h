#pragma once
// The vehicle's values by the names the automation runner and the game's registry use
// (`maxSpeed`, `engineRPM`, `wheels[2].camber`, ...), as numbers: booleans read 0/1, the drivetrain
// 0 FWD / 1 RWD / 2 AWD / 3 BIASED. The runtime adapter registers these in a loop.

#include <optional>
#include <span>
#include <string_view>

namespace kb::vehicle {

class VehicleModel;

struct VehicleField {
  const char* name;
  double (*get)(const VehicleModel&);
  void (*set)(VehicleModel&, double);  // nullptr: read-only
};

struct WheelField {
  const char* name;                    // under wheels[i]
  double (*get)(const VehicleModel&, int wheel);
  void (*set)(VehicleModel&, int wheel, double);
};

std::span<const VehicleField> vehicleFields();
std::span<const WheelField> wheelFields();

// By full name: "maxSpeed" or "wheels[3].sidewaysSlip". Empty for an unknown name or wheel.
std::optional<double> readField(const VehicleModel& vehicle, std::string_view name);
// False when the name is unknown or read-only.
bool writeField(VehicleModel& vehicle, std::string_view name, double value);

}  // namespace kb::vehicle
