// The city HUD while driving: speed, gear and revs follow the car, and every text of it is big
// enough to read on a phone.
#include <cmath>

#include "drive/DriveGauges.h"
#include "platform/ui/Layout.h"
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

}  // namespace
}  // namespace kb::testing
