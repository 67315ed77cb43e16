// The city HUD while driving: speed, gear and revs follow the car, and every text of it is big
// enough to read on a phone.
#include <cmath>

#include "drive/DriveGauges.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MiniMap.h"
#include "tests/drive/CityRig.h"

namespace kb::testing {
namespace {

class HudTest : public CityFixture {};

TEST_F(HudTest, GearText) {
  const struct {
    int gear;
    const char* shown;
  } cases[] = {{-1, "R"}, {0, "N"}, {1, "1"}, {6, "6"}};
  for (const auto& c : cases) EXPECT_EQ(DriveGauges::gearText(c.gear), c.shown);
}

TEST_F(HudTest, TheGaugesFollowTheCarWhileItDrives) {
  openCity(1, 1.2f);
  DriveGauges& g = *scene().findObjectOfType<DriveGauges>();
  EXPECT_EQ(g.SpeedTxt->text, "0");
  vehicle()->setScriptInputs(1, 0, 0, 0);
  for (int i = 0; i < 240; ++i) {
    frames(1);
    ASSERT_EQ(g.SpeedTxt->text, std::to_string(std::lround(model().speed()))) << "frame " << i;
    ASSERT_EQ(g.GearTxt->text, DriveGauges::gearText(model().currentGear())) << "frame " << i;
    ASSERT_NEAR(g.RevBar->fillAmount, model().engineRPM() / model().figures().maxEngineRPM, 1e-4f);
  }
  EXPECT_GT(model().speed(), 20.0f);
  EXPECT_NE(g.SpeedTxt->text, "0");
}

TEST_F(HudTest, EveryTextIsReadableAtPhoneSize) {
  openCity(1, 2.5f);
  // A phone shows the 1280 × 720 layout at about its own size: under 20 reference pixels a
  // letter gets too small to read at arm's length.
  int texts = 0;
  for (ui::Text* t : scene().findObjectsOfType<ui::Text>()) {
    if (t->text.empty()) continue;
    ++texts;
    EXPECT_GE(t->fontSize, 20.0f) << t->gameObject().name << ": " << t->text;
  }
  EXPECT_GT(texts, 10);
  EXPECT_NE(scene().find("SettingsBtn"), nullptr);
  EXPECT_NE(scene().find("SettingsBtn")->GetComponent<ui::Button>(), nullptr);
}

// With the heading up, the world turns under the car: whatever lies ahead is up, whatever lies to
// its right is right, and north sits where the car's heading says.
TEST_F(HudTest, HeadingUpTurnsTheWorldUnderTheCar) {
  loadTestScene([](Scene&) {});
  Scene& s = scene();
  GameObject& car = s.create("Car");
  car.transform.setPosition({100, 0, -40});
  car.transform.setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));  // facing east
  GameObject& o = s.create("MiniMap");
  auto* map = o.AddComponent<ui::MiniMap>();
  map->target = &car;
  map->radius = 100;
  ASSERT_NEAR(map->heading(), 1.5708f, 1e-4f);
  const struct {
    bool headingUp;
    Vec3 world;
    Vec2 onMap;
  } cases[] = {
      {false, {150, 0, -40}, {0.5f, 0.0f}},   // east is right with north up
      {false, {100, 0, 10}, {0.0f, -0.5f}},   // north is up
      {true, {150, 0, -40}, {0.0f, -0.5f}},   // ahead is up
      {true, {100, 0, -90}, {0.5f, 0.0f}},    // south lies to the right of a car facing east
      {true, {100, 0, 10}, {-0.5f, 0.0f}},    // north to its left
  };
  for (const auto& c : cases) {
    map->rotateWithTarget = c.headingUp;
    const Vec2 p = map->toMap(c.world);
    EXPECT_NEAR(p.x, c.onMap.x, 1e-4f) << c.headingUp << " " << c.world.x << "," << c.world.z;
    EXPECT_NEAR(p.y, c.onMap.y, 1e-4f) << c.headingUp << " " << c.world.x << "," << c.world.z;
  }
  EXPECT_NEAR(map->headingOnMap().y, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace kb::testing
