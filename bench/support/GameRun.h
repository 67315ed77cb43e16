#pragma once
// The game as the benchmarks run it: started as the player starts it (every component type and
// scene registered, the stores open, the sound and physics systems on), headless, in a fresh data
// folder that is removed with it. The city set-ups load scene 2 through the stores the game reads
// (the selected car, the traffic slider), so a benchmark measures the frame the player gets.
#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.h"

namespace kb {
class VehicleController;
namespace ai {
class TrafficManager;
}
}  // namespace kb

namespace kb::bench {

class GameRun {
 public:
  explicit GameRun(const std::string& name);  // name: part of the data folder's name
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  bool ok() const { return game_ != nullptr; }
  const std::string& error() const { return error_; }  // why the game did not start
  Engine& engine() { return game_->engine(); }
  void frames(int n);                                  // n headless frames

 private:
  std::filesystem::path dir_;
  std::string error_;
  std::unique_ptr<Game> game_;
};

struct CityOptions {
  int trafficCars = 0;    // the start panel's traffic slider
  bool police = false;    // the police car chasing the player
  int car = 1;            // the roster index the player chose in the garage
  int settleFrames = 600; // frames run before the benchmark measures (everyone under way)
  bool atJunction = true; // the player's car moved to a junction; false: left at the spawn point
};

// The city with the player's car idle at a junction (or at its spawn point), its traffic and (optionally) the police.
class CityRun : public GameRun {
 public:
  explicit CityRun(const CityOptions& options);
  ai::TrafficManager* traffic() const { return traffic_; }
  VehicleController* player() const { return player_; }

 private:
  ai::TrafficManager* traffic_ = nullptr;
  VehicleController* player_ = nullptr;
};

}  // namespace kb::bench
