#pragma once
// The street races of the city (content/races.json, embedded at build time): each race's course
// along the streets, its kind (a street race or a straight drag), where its finish line stands and
// who drives against the player. Bad entries are left out with a warning naming the file and the
// key path; the game never stops for them.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Math.h"

namespace kb::content {

struct RaceOpponentInfo {
  float skill = 1.0f;  // 0..1
  int car = 0;         // roster index; 0 picks one at random
};

struct RaceInfo {
  std::string name;                  // the race resource's name
  bool drag = false;
  std::vector<Vec3> route;           // road centre points on the ground (y = 0), driving order
  float runOut = 40.0f;              // m of route after the finish line
  std::vector<RaceOpponentInfo> opponents;
  float length() const;              // m, the whole route
};

struct CarLimitsInfo {
  float grip = 0.0f;   // g sideways
  float brake = 0.0f;  // m/s² at full brake
};

struct RaceTable {
  Vec3 startPoint{0.0f};
  std::map<std::string, CarLimitsInfo> carLimits;  // by car template name
  std::vector<RaceInfo> races;
  std::vector<std::string> warnings;
};

RaceTable loadRaceTable(std::string_view jsonText, std::string_view fileName = "races.json");
const RaceTable& builtinRaces();     // content/races.json, parsed on first use
std::string_view builtinRacesText();

}  // namespace kb::content
