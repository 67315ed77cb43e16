// The game ends cleanly at any moment: started on one data folder again and again, it is ended
// after 0, 1, 2, ... frames of the start scene and the garage, and of the drive into the city (the
// asynchronous load, the car's spawn and its delayed set-up steps). Under the address sanitizer
// this finds whatever outlives what it reads; every time, the stores come back whole.
#include "core/StoredKeys.h"
#include "platform/store/Prefs.h"
#include "tests/core/GameFixture.h"

using namespace kb;

namespace {

struct QuitTest : kb::testing::GameFixture {};

TEST_F(QuitTest, TheGameEndsCleanlyAfterAnyNumberOfFrames) {
  struct Case {
    const char* what;
    int scene;         // where it starts
    bool driveToCity;  // an asynchronous load of the city starts at once
    std::vector<int> frames;
  };
  std::vector<int> eachFrame;
  for (int n = 0; n < 30; ++n) eachFrame.push_back(n);
  const Case cases[] = {
      {"the start scene into the garage", 0, false, eachFrame},
      {"the garage into the city", 1, true, {0, 1, 2, 4, 8, 13, 20, 40, 70}},
  };
  for (const Case& c : cases) {
    for (int n : c.frames) {
      SCOPED_TRACE(std::string(c.what) + ", ended after " + std::to_string(n) + " frames");
      restartGame();
      engine().loadSceneNow(c.scene);
      if (c.driveToCity) engine().loadSceneAsync(2);
      frames(n);
      if (c.scene == 0 && n >= 20) {
        EXPECT_EQ(engine().activeSceneIndex(), 1) << "the start scene has loaded the garage";
      }
    }
  }
  restartGame();
  EXPECT_EQ(SecurePrefs::GetInt("RZC"), 7500) << "the starting balance, granted once and kept";
}

}  // namespace
