#pragma once
// The mission tables (content/missions.json, embedded at build time): the delivery ring and the
// drift missions. Places are world metres on the city's lanes (x east, z north) with the heading
// a car keeps there (degrees from north towards east).
//
// Bad data never stops the game: an entry that cannot be used is left out with one warning naming
// the file and the key path ("missions.json: deliveries[2].time: expected a number from 10 to
// 900"); an empty or broken table offers no mission.
#include <string>
#include <string_view>
#include <vector>

namespace kb::missions {

struct Spot {
  float x = 0, z = 0;   // m
  float yaw = 0;        // degrees, 0 north, 90 east
};

struct DeliveryInfo {
  Spot start, end;
  int time = 90;           // s on the clock
  int coins = 0, gems = 0, xp = 0;
  std::string contents;    // the description on the panels (Persian)
  std::string cargo;       // template of the cargo put on the car
};

struct DriftMissionInfo {
  float time = 60;         // s
  float points = 10;       // drift points to collect
  int coins = 0;           // reward when the points are reached
};

struct MissionTables {
  std::vector<DeliveryInfo> deliveries;
  std::vector<DriftMissionInfo> drifts;
  float policeBehind = 45;   // m behind a delivery's start, along its lane, where its police wait
  std::vector<std::string> warnings;
};

MissionTables loadMissionTables(std::string_view jsonText, std::string_view fileName = "missions.json");
const MissionTables& builtinMissionTables();  // content/missions.json, parsed on first use

}  // namespace kb::missions

namespace kb::content {
std::string_view builtinMissionsText();
}
