// The parking task table and a task's judge: a bay too small for a car of the roster is refused by
// name, the stars follow the demo driver's time and the touches, and a car counts as parked only
// with its whole body inside the bay.
#include <gtest/gtest.h>

#include "content/Cars.h"
#include "content/ParkingTasks.h"
#include "missions/ParkingLevel.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"

namespace kb {
namespace {

std::string table(const std::string& bay) {
  return R"({"lot": {"min": [0, 0], "max": [40, 40]}, "tasks": [
    {"name": "Roomy", "start": {"pos": [5, 5], "yaw": 90}, "bay": {"pos": [20, 20], "yaw": 0, "width": 3, "length": 7.2}},
    {"name": "Squeeze", "start": {"pos": [5, 5], "yaw": 90}, "bay": )" +
         bay + R"(, "obstacles": [{"kind": "car", "pos": [1, 2]}, {"kind": "tree", "pos": [3, 4]}]}]})";
}

TEST(ParkingTasks, ABayThatCannotTakeTheLargestCarWithRoomToSpareIsRefusedByName) {
  const content::CarTable& cars = content::builtinCars();
  const content::CarInfo* widest = &cars.realCars()[0];
  const content::CarInfo* longest = widest;
  for (const content::CarInfo& c : cars.realCars()) {
    if (c.width() > widest->width()) widest = &c;
    if (c.length() > longest->length()) longest = &c;
  }
  struct Case {
    float width, length;
    bool kept;
  };
  const Case cases[] = {
      {widest->width() + 0.3f, longest->length() + 0.3f, true},    // just enough both ways
      {widest->width() + 0.25f, longest->length() + 1.0f, false},  // too narrow
      {widest->width() + 1.0f, longest->length() + 0.25f, false},  // too short
  };
  for (const Case& c : cases) {
    const std::string bay = R"({"pos": [20, 10], "yaw": 180, "width": )" + std::to_string(c.width) + R"(, "length": )" +
                            std::to_string(c.length) + "}";
    const content::ParkingTable t = content::loadParkingTasks(table(bay), cars);
    SCOPED_TRACE(bay);
    ASSERT_EQ(t.tasks.size(), c.kept ? 2u : 1u);
    EXPECT_EQ(t.tasks[0].name, "Roomy");
    bool named = false;
    for (const std::string& w : t.warnings) named = named || (w.find("\"Squeeze\"") != std::string::npos && w.find("refused") != std::string::npos);
    EXPECT_EQ(named, !c.kept);
  }
  // what is kept is read whole; an unknown obstacle kind stands as a cone, with a warning
  const content::ParkingTable ok = content::loadParkingTasks(table(R"({"pos": [20, 10], "yaw": 180, "width": 3, "length": 7.2})"), cars);
  ASSERT_EQ(ok.tasks.size(), 2u);
  EXPECT_FLOAT_EQ(ok.tasks[1].bayYaw, 180.0f);
  ASSERT_EQ(ok.tasks[1].obstacles.size(), 2u);
  EXPECT_EQ(ok.tasks[1].obstacles[0].kind, content::ParkingObstacle::Kind::Car);
  EXPECT_EQ(ok.tasks[1].obstacles[1].kind, content::ParkingObstacle::Kind::Cone);
  EXPECT_EQ(ok.warnings.size(), 1u);
  // the shipped table loads clean with at least five tasks
  EXPECT_TRUE(content::builtinParkingTasks().warnings.empty());
  EXPECT_GE(content::builtinParkingTasks().tasks.size(), 5u);
}

TEST(ParkingTasks, StarsFromTheDemoDriversTimeAndTheTouches) {
  Engine e;
  e.registerScene(0, "Lot", [](Scene&) {});
  e.loadSceneNow(0);
  GameObject& o = e.activeScene()->create("Bay");
  auto* bay = o.AddComponent<ParkingBay>();
  bay->DemoSeconds = 20.0f;  // limit 80 s
  struct Case {
    float seconds;
    int touches, stars;
  };
  const Case cases[] = {{20, 0, 3}, {30, 0, 3}, {30.1f, 0, 2}, {10, 1, 2}, {50, 2, 2}, {50, 3, 1}, {50.1f, 0, 1}, {80, 9, 1}, {80.1f, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(bay->Stars(c.seconds, c.touches), c.stars) << c.seconds << " s, " << c.touches << " touches";
  // the content's rule is the same
  content::ParkingTask t;
  t.demoSeconds = 20.0f;
  for (const Case& c : cases) EXPECT_EQ(t.stars(c.seconds, c.touches), c.stars);
}

TEST(ParkingTasks, ParkedMeansTheWholeBodyInsideTheBay) {
  Engine e;
  e.registerScene(0, "Lot", [](Scene&) {});
  e.loadSceneNow(0);
  GameObject& o = e.activeScene()->create("Bay");
  o.transform.setPosition({10, 0, 20});
  o.transform.setEulerAngles({0, 90, 0});  // the bay runs east-west
  auto* bay = o.AddComponent<ParkingBay>();
  bay->Width = 3.0f;
  bay->Length = 7.0f;
  const float east = glm::radians(90.0f), north = 0.0f;
  struct Case {
    Vec3 middle;
    float yaw;
    bool inside;
    const char* what;
  };
  const Case cases[] = {
      {{10, 0, 20}, east, true, "in the middle"},
      {{10, 0, 20}, east + glm::radians(180.0f), true, "the other way round (the heading is judged apart)"},
      {{11.15f, 0, 20}, east, true, "a little forward, bumper 0.05 m short of the line"},
      {{11.4f, 0, 20}, east, false, "the bumper over the end line"},
      {{10, 0, 20.6f}, east, false, "a side over the line"},
      {{10, 0, 20}, east + glm::radians(25.0f), false, "askew: the corners stick out"},
      {{10, 0, 20}, north, false, "across the bay"},
  };
  for (const Case& c : cases) EXPECT_EQ(bay->Contains(c.middle, c.yaw, 2.0f, 4.6f), c.inside) << c.what;
}

}  // namespace
}  // namespace kb
