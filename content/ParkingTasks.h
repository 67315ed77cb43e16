#pragma once
// The parking tasks (content/parking.json, embedded at build time like the car table): for each
// task its start point, its bay, the demo driver's time and the task's own parked cars, cones and
// garage, all in world metres on the city's ground; and the stars and time limit worked out from
// the demo driver's time.
//
// A bay must take every car of the roster with 0.3 m to spare in width and in length: a task whose
// bay does not is refused when the table loads (left out, with an error naming the task and the
// car that does not fit). Other bad values give a warning and keep their default.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace kb::content {

struct CarTable;

struct ParkingObstacle {
  enum class Kind { Car, Cone, Wall };
  Kind kind = Kind::Cone;
  glm::vec2 pos{0.0f};                   // m, world x and z
  float yaw = 0.0f;                      // degrees about +Y from +Z
  glm::vec3 size{0.36f, 0.5f, 0.36f};    // m: width, height, length (along the yaw)
};

struct ParkingGarage {
  bool present = false;
  glm::vec2 pos{0.0f};                   // m, world x and z of the inside's middle
  float yaw = 0.0f;                      // degrees: the way a car parked nose-in points (the door is behind it)
  glm::vec3 inner{2.8f, 2.9f, 7.6f};     // m: width, height, length inside
  float wall = 0.2f;                     // m, wall thickness
};

// Stars from the demo driver's time T: three within 1.5 T with no touch, two within 2.5 T with at
// most two touches, one for any other finish inside the limit of 4 T, none past it.
inline float parkingTimeLimit(float demoSeconds) { return 4.0f * demoSeconds; }
inline int parkingStars(float demoSeconds, float seconds, int touches) {
  if (seconds > parkingTimeLimit(demoSeconds)) return 0;
  if (seconds <= 1.5f * demoSeconds && touches == 0) return 3;
  if (seconds <= 2.5f * demoSeconds && touches <= 2) return 2;
  return 1;
}

struct ParkingTask {
  std::string name;
  glm::vec2 start{0.0f};
  float startYaw = 0.0f;
  glm::vec2 bay{0.0f};                   // m, where the car's body middle stands when parked
  float bayYaw = 0.0f;                   // degrees, the way the parked car's nose points
  float bayWidth = 3.0f, bayLength = 7.0f;  // m
  float demoSeconds = 30.0f;             // s the demo driver takes with the roster's largest car
  std::vector<ParkingObstacle> obstacles;
  ParkingGarage garage;

  float timeLimit() const { return parkingTimeLimit(demoSeconds); }
  int stars(float seconds, int touches) const { return parkingStars(demoSeconds, seconds, touches); }
};

struct ParkingTable {
  glm::vec2 lotMin{0.0f}, lotMax{0.0f};  // m, the open ground of the lot (world x and z)
  std::vector<ParkingTask> tasks;
  std::vector<std::string> warnings;     // every problem, refusals included
};

inline constexpr float kBaySpare = 0.3f;  // m a bay must leave round the largest car, in width and in length

// Parses the table; each bay is checked against every car of `cars`.
ParkingTable loadParkingTasks(std::string_view jsonText, const CarTable& cars, std::string_view fileName = "parking.json");
const ParkingTable& builtinParkingTasks();  // content/parking.json against the built-in cars, parsed on first use
std::string_view builtinParkingText();

}  // namespace kb::content
