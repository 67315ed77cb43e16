// The player's level, shown in the garage header and the city HUD: the first threshold, the
// level-up at the threshold (the text changes with it), the points lost above it, and points
// added while no level was shown.
#include <limits>

#include "core/LevelXp.h"
#include "core/StoredKeys.h"
#include "tests/core/GameFixture.h"

namespace kb::testing {
namespace {

class LevelXpTest : public GameFixture {
 protected:
  LevelXpTest() { checkKeys = true; }
  void freshStore() {
    game.reset();
    std::filesystem::remove_all(dir);
    startGame();
  }
  LevelXp& open(int scene) {
    SecurePrefs::SetInt("CarN", 1);
    engine().loadSceneNow(scene);
    frames(3);
    return *engine().activeScene()->findObjectOfType<LevelXp>();
  }
};

TEST_F(LevelXpTest, PointsTurnIntoOneLevelAtATimeInBothScenes) {
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* what;
    int startLevel, points, threshold;  // stored before the scene; threshold 0: a fresh store
    int level, left, next;              // stored after the start
  };
  const Case cases[] = {
      {"fresh store", 0, 0, 0, 0, 0, 1000},
      {"just short", 0, 999, 0, 0, 999, 1000},
      {"the threshold", 0, 1000, 0, 1, 0, 2000},
      {"past it: the surplus is lost", 0, 2500, 0, 1, 0, 2000},
      {"level 3 needs 4000", 3, 4200, 4000, 4, 0, 5000},
      {"a level-up at the ceiling", kMax, kMax, kMax, kMax, 0, kMax},
  };
  for (int scene : {1, 2}) {
    for (const Case& c : cases) {
      freshStore();
      SecurePrefs::SetInt("Level", c.startLevel);
      SecurePrefs::SetInt("LevelXp", c.points);
      if (c.threshold) {
        SecurePrefs::SetInt("LevelMaxXp", c.threshold);
        SecurePrefs::SetInt("StartLevell", 1);
      }
      LevelXp& lx = open(scene);
      const std::string where = std::string(c.what) + " in scene " + std::to_string(scene);
      EXPECT_EQ(SecurePrefs::GetInt("Level"), c.level) << where;
      EXPECT_EQ(SecurePrefs::GetInt("LevelXp"), c.left) << where;
      EXPECT_EQ(SecurePrefs::GetInt("LevelMaxXp"), c.next) << where;
      EXPECT_EQ(SecurePrefs::GetInt("StartLevell"), 1) << where;
      EXPECT_EQ(lx.LevelTxt->text, std::to_string(c.level)) << where << ": the text shows the new level at once";
      EXPECT_EQ(lx.XpSlider->maxValue(), static_cast<float>(c.next)) << where;
      EXPECT_EQ(lx.XpSlider->value(), static_cast<float>(c.left)) << where;
      // the second refresh a second later promotes nothing more
      frames(70);
      EXPECT_EQ(SecurePrefs::GetInt("Level"), c.level) << where;
      EXPECT_EQ(lx.LevelTxt->text, std::to_string(c.level)) << where;
    }
  }
}

TEST_F(LevelXpTest, PointsAddedByAMissionCountAtTheNextRefresh) {
  LevelXp& lx = open(2);
  frames(70);
  SecurePrefs::SetInt("LevelXp", SecurePrefs::GetInt("LevelXp") + 1000);  // a mission's award
  EXPECT_EQ(lx.LevelTxt->text, "0");
  lx.Refresh();
  EXPECT_EQ(lx.LevelTxt->text, "1");
  EXPECT_EQ(SecurePrefs::GetInt("LevelMaxXp"), 2000);
  // points stored with no level on the screen count in the next scene that shows it
  SecurePrefs::SetInt("LevelXp", 2000);
  LevelXp& city = open(1);
  EXPECT_EQ(city.LevelTxt->text, "2");
  EXPECT_EQ(SecurePrefs::GetInt("LevelMaxXp"), 3000);
}

}  // namespace
}  // namespace kb::testing
