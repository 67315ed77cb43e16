// The parking demo driver in the city the player gets: the tasks' lot with its parked cars, cones
// and garage as city colliders, the engine's own frames at 60 Hz, every car of the roster (the
// smallest and the largest among them). Each task is started as the player starts it (at its
// start point, through the task ring), with the car turned up to 30° either way from the start
// point's heading; the demo driver takes the wheel through the player's inputs, waiting on its
// handbrake while its plan is made over the physics steps, and the task's own manoeuvre judges
// the result: it must finish untouched, within 0.10 m and 1.5° of the bay's middle and heading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "content/Cars.h"
#include "content/ParkingTasks.h"
#include "missions/LevelsParking.h"
#include "missions/ParkingLevel.h"
#include "missions/Register.h"
#include "platform/ai/Traffic.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/simulation/VehicleController.h"
#include "scenes/Scenes.h"

namespace kb::aitest {
namespace {

class ParkingCity {
 public:
  explicit ParkingCity(const content::CarInfo& car) {
    registerSimulation(engine_.registry());
    registerMissions(engine_.registry());
    engine_.addSystem(&PhysicsSystem::of(engine_));
    engine_.registerScene(2, "City", buildCityScene);
    engine_.loadSceneNow(2);
    if (GameObject* t = scene().find("TrafficHolder")) t->GetComponent<ai::TrafficManager>()->carCount = 0;
    engine_.frame();
    for (GameObject* old : scene().findAllWithTag("Player")) scene().destroy(*old);
    engine_.frame();
    GameObject* o = engine_.resources().instantiate(scene(), car.templateName, nullptr);
    o->tag = "Player";
    car_ = o->GetComponent<VehicleController>();
    engine_.frame();
    GameObject* missions = scene().find("ParkingMissions");
    ring_ = missions->GetComponent<LevelsParking>();
    demo_ = missions->GetComponent<ParkingDemoDriver>();
    level_ = demo_->Level;
  }

  Scene& scene() { return *engine_.activeScene(); }
  VehicleController& car() { return *car_; }
  LevelsParking& ring() { return *ring_; }
  ParkingLevel& level() { return *level_; }
  ParkingDemoDriver& demo() { return *demo_; }

  void run(float seconds, const std::function<bool()>& until = {}) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine_.frame();
      if (until && until()) return;
    }
  }

  // Task `n` as a player starts it: the car at its start point, the start button, the demo driver.
  void startTask(int n, const content::ParkingTask& t, float turn) {
    car_->placeAt({t.start.x, 0.6f, t.start.y}, glm::angleAxis(glm::radians(t.startYaw + turn), Vec3(0, 1, 0)));
    run(1.0f);  // settles on its springs
    ring_->LvlNum = n;
    ring_->StartLevel();
    run(0.2f);
    demo_->Begin();
  }

 private:
  Engine engine_;
  VehicleController* car_ = nullptr;
  LevelsParking* ring_ = nullptr;
  ParkingLevel* level_ = nullptr;
  ParkingDemoDriver* demo_ = nullptr;
};

TEST(ParkingCity, TheDemoDriverParksEveryBayWithEveryCarOfTheRoster) {
  const content::CarTable& cars = content::builtinCars();
  const content::ParkingTable& tasks = content::builtinParkingTasks();
  ASSERT_GE(tasks.tasks.size(), 5u);
  ASSERT_TRUE(tasks.warnings.empty()) << tasks.warnings.front();
  std::vector<const content::CarInfo*> all;
  for (const content::CarInfo& c : cars.realCars()) all.push_back(&c);
  int runs = 0, parked = 0, longestWait = 0;
  for (const content::CarInfo* info : all) {
    ParkingCity city(*info);
    for (size_t n = 0; n < tasks.tasks.size(); ++n)
      for (float turn : {-30.0f, -18.0f, 0.0f, 18.0f, 30.0f}) {
        const content::ParkingTask& t = tasks.tasks[n];
        SCOPED_TRACE(info->carName + " in \"" + t.name + "\" turned " + std::to_string(static_cast<int>(turn)));
        city.startTask(static_cast<int>(n), t, turn);
        ASSERT_NE(city.level().bay(), nullptr);
        city.run(400.0f, [&] { return city.demo().Done && (city.level().Finished || city.level().Failed); });
        const ParkingDemoDriver& d = city.demo();
        std::printf("parking %-8s %-20s %+3.0f deg  parked %d  error %.3f m %.2f deg  touches %d  time %.1f s  stars %d  plans %d  waited %d steps\n",
                    info->carName.c_str(), t.name.c_str(), turn, d.Parked, d.PositionError, d.HeadingError, city.level().Touches, d.Time,
                    city.level().Stars, d.Plans, d.PlanSteps);
        ++runs;
        parked += d.Parked && city.level().Finished && city.level().Touches == 0;
        longestWait = std::max(longestWait, d.PlanSteps);
        EXPECT_TRUE(d.Done && d.Parked);
        EXPECT_LE(d.PositionError, 0.10f);
        EXPECT_LE(d.HeadingError, 1.5f);
        EXPECT_EQ(city.level().Touches, 0);
        EXPECT_TRUE(city.level().Finished) << "the task's own judge saw the car parked";
        city.demo().Stop();
        city.ring().LvlEnd();
        city.run(1.5f);
      }
  }
  std::printf("parked %d of %d (every car, every bay, turned -30..30 deg); longest wait for plans %d physics steps\n", parked, runs, longestWait);
}

}  // namespace
}  // namespace kb::aitest
