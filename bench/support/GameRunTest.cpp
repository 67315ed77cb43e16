// The benchmarks measure the game's own city: their set-ups register every component type the
// game does, so nothing the scene schedules or binds by name fails to reach its component.
#include <gtest/gtest.h>

#include "bench/support/GameRun.h"
#include "platform/ai/Traffic.h"
#include "platform/log/Log.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/simulation/VehicleController.h"
#include "scenes/Scenes.h"

namespace {

using namespace kb;

// Lines of the kept log that tell of a component the registry does not know.
int unregisteredLines() {
  int n = 0;
  for (const std::string& line : log::lines())
    if (line.find("not registered") != std::string::npos) ++n;
  return n;
}

TEST(BenchSetUp, TheCityOfTheBenchmarksIsTheGamesOwn) {
  log::setEcho(false);
  // What the benchmarks once did: the city with only the simulation's components registered. Its
  // delayed calls cannot reach the game's components, and the check below sees it.
  log::clear();
  {
    Engine bare;
    registerSimulation(bare.registry());
    bare.addSystem(&PhysicsSystem::of(bare));
    bare.registerScene(2, "City", buildCityScene);
    bare.loadSceneNow(2);
    for (int i = 0; i < 150; ++i) bare.frame();
  }
  EXPECT_GT(unregisteredLines(), 0) << "the check sees a scene the game did not register";

  const struct {
    const char* what;
    bench::CityOptions options;
  } cases[] = {
      {"the empty city", {.settleFrames = 60}},
      {"30 traffic cars and the police", {.trafficCars = 30, .police = true, .settleFrames = 60}},
      {"the player left at the spawn point", {.settleFrames = 60, .atJunction = false}},
  };
  for (const auto& c : cases) {
    log::clear();
    {
      bench::CityRun run(c.options);
      ASSERT_TRUE(run.ok()) << c.what << ": " << run.error();
      ASSERT_NE(run.player(), nullptr) << c.what;
      ASSERT_NE(run.traffic(), nullptr) << c.what;
      EXPECT_EQ(static_cast<int>(run.traffic()->drivers().size()), c.options.trafficCars) << c.what;
      EXPECT_EQ(run.traffic()->police() != nullptr, c.options.police) << c.what;
    }
    EXPECT_EQ(unregisteredLines(), 0) << c.what;
    for (const std::string& line : log::lines()) EXPECT_EQ(line.find("delayed call:"), std::string::npos) << c.what << ": " << line;
  }
  log::setEcho(true);
}

}  // namespace
