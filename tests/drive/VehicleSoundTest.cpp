// The player's car is heard: the engine's hum rises in pitch with the revolutions.
#include "drive/VehicleSound.h"
#include "platform/simulation/VehicleController.h"
#include "tests/core/GameFixture.h"

using namespace kb;

namespace {

struct VehicleSoundTest : kb::testing::GameFixture {};

TEST_F(VehicleSoundTest, TheHumFollowsTheEngine) {
  SecurePrefs::SetInt("CarN", 1);
  engine().loadSceneNow(2);
  // A second at 60 frames per second, so the car is spawned and its hum is playing before either
  // is looked up.
  frames(60);
  VehicleController* car = activePlayerVehicle(engine());
  ASSERT_NE(car, nullptr);
  ASSERT_NE(car->gameObject().GetComponent<VehicleSound>(), nullptr);
  AudioSource* hum = nullptr;
  // Picks the hum by its state, a looping clip now playing; if several sources match, the last one
  // wins.
  for (AudioSource* a : car->gameObject().GetComponents<AudioSource>())
    if (a->clip && a->loop && a->isPlaying()) hum = a;
  ASSERT_NE(hum, nullptr) << "the running engine is heard";
  const float idle = hum->pitch;
  car->setScriptInputs(1, 0, 0, 0);
  frames(120);
  // Compared with the pitch read before the throttle opened, so no absolute value is fixed.
  EXPECT_GT(hum->pitch, idle + 0.2f);
  car->model()->stopEngine();
  frames(2);
  EXPECT_FALSE(hum->isPlaying());
}

}  // namespace
