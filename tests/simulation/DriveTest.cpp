// A car on the ground: it drives along its object's +Z, the object and the drawn wheels follow the
// body, the input sources take turns without overwriting each other, and placing the object moves
// the car.
#include "platform/input/Input.h"
#include "platform/simulation/DrivingControls.h"
#include "tests/simulation/SimFixture.h"

namespace kb::test {
namespace {

// Cars are driven through real engine frames, and the object's transform, the physics model and
// the drawn wheels are compared afterwards. Inputs come from script calls, the keyboard device or
// the on-screen buttons, and they are checked on the car only after run() has stepped frames.
// Placement goes the other way: the test writes the transform and expects the model to take it
// over.
class DriveTest : public SimFixture {};

TEST_F(DriveTest, ThrottleDrivesAlongTheObjectsFrontWhateverItsHeading) {
  for (float yaw : {0.0f, 90.0f, -135.0f}) {
    SCOPED_TRACE("yaw " + std::to_string(yaw));
    // Reloading gives each heading a fresh scene, so car and o are fetched again in every pass and
    // must not be kept across it.
    engine.loadSceneNow(0);
    VehicleController& car = spawnCar({3, 1, -4}, yaw);
    GameObject& o = car.gameObject();
    for (int i = 0; i < 4; ++i) car.wheelModels.push_back(&scene().create("Wheel", &o));
    run(1.0);
    // Start and axes are taken after a second of settling, so the drop from y = 1 does not count
    // as driven distance.
    const Vec3 start = o.transform.position();
    const Vec3 front = o.transform.forward();
    const Vec3 side = o.transform.right();

    // The arguments are throttle, brake, steer and handbrake, in that order.
    car.setScriptInputs(1, 0, 0, 0);
    run(3.0);
    const Vec3 moved = o.transform.position() - start;
    // Projecting on the old axes makes one check fit all headings: at yaw 90 the way driven lies
    // along world X, yet the dot product with front still gives it.
    EXPECT_GT(glm::dot(moved, front), 10.0f);
    EXPECT_LT(std::abs(glm::dot(moved, side)), 1.0f);
    EXPECT_GT(car.speed(), 30.0f);
    // A cosine of 0.99 lets the heading stray by about 8 degrees.
    EXPECT_GT(glm::dot(o.transform.forward(), front), 0.99f);
    EXPECT_GT(o.transform.up().y, 0.98f);
    // the drawn wheels sit where the model has them, the first two ahead of the car's middle
    for (size_t i = 0; i < 4; ++i) {
      const auto& model = car.model()->wheels()[VehicleController::modelWheel(static_cast<int>(i))];
      EXPECT_LT(glm::length(car.wheelModels[i]->transform.position() - model.position), 1e-4f);
      const float ahead = glm::dot(car.wheelModels[i]->transform.position() - o.transform.position(), front);
      EXPECT_EQ(ahead > 0, i < 2) << "wheel " << i;
    }
  }
}

TEST_F(DriveTest, TheCarsRightIsTheObjectsPlusXAsDrawn) {
  // the game draws +X to the right of +Z: the car's front-left wheel sits at -X, and steering
  // right heads for +X
  VehicleController& car = spawnCar();
  run(1.0);
  const auto& fl = car.model()->wheels()[VehicleController::modelWheel(0)];
  // At yaw 0 the object's axes are the world's, so x and z of the difference read directly as side
  // and front.
  const Vec3 toFl = fl.position - car.gameObject().transform.position();
  EXPECT_GT(toFl.z, 0.5f);
  EXPECT_LT(toFl.x, -0.3f);
  car.setScriptInputs(0.5f, 0, 1, 0);
  run(2.0);
  EXPECT_GT(car.gameObject().transform.position().x, 1.0f);
}

TEST_F(DriveTest, InputSourcesWriteOnlyWhileTouched) {
  VehicleController& car = spawnCar();
  auto* controls = scene().create("Controls").AddComponent<DrivingButtons>();
  input::Input& keys = devices();
  run(0.2);

  keys.setKey(input::Key::Throttle, true);
  run(0.1);
  EXPECT_EQ(car.inputs().throttle, 1.0f);
  keys.setKey(input::Key::Throttle, false);
  run(0.1);
  EXPECT_EQ(car.inputs().throttle, 0.0f) << "letting go writes the rest state once";

  controls->BrakeDown();
  // Half a second is 30 frames, each a chance for an idle keyboard to write its zero over the
  // button's brake.
  run(0.5);
  EXPECT_EQ(car.inputs().brake, 1.0f) << "an idle keyboard leaves the on-screen brake alone";
  controls->BrakeUp();
  run(0.1);
  EXPECT_EQ(car.inputs().brake, 0.0f);

  car.setScriptInputs(0.5f, 0, -0.25f, 0);
  // The key stays down from here to the end of the test, so the brake seen after
  // releaseScriptInputs() comes from a key already held, not from a new press.
  keys.setKey(input::Key::Brake, true);
  run(0.5);
  EXPECT_EQ(car.inputs().throttle, 0.5f) << "a script's drive is kept against the keyboard";
  EXPECT_EQ(car.inputs().brake, 0.0f);
  EXPECT_EQ(car.inputs().steer, -0.25f);

  car.releaseScriptInputs();
  run(0.1);
  EXPECT_EQ(car.inputs().brake, 1.0f);
}

TEST_F(DriveTest, TrafficCarsIgnoreThePlayersKeys) {
  VehicleController& player = spawnCar({0, 1, 0});
  // The last argument clears registerAsPlayer, which is what sets these two cars apart from the
  // player's.
  VehicleController& traffic = spawnCar({6, 1, 0}, 0, "Car", false);
  VehicleController& ai = spawnCar({12, 1, 0}, 0, "Car", false);
  ai.externalController = true;
  devices().setKey(input::Key::Throttle, true);
  run(0.2);
  EXPECT_EQ(player.inputs().throttle, 1.0f);
  EXPECT_EQ(traffic.inputs().throttle, 0.0f);
  EXPECT_EQ(ai.inputs().throttle, 0.0f);
}

TEST_F(DriveTest, PlacingTheObjectMovesTheCarAndKinematicHoldsIt) {
  VehicleController& car = spawnCar();
  GameObject& o = car.gameObject();
  run(1.0);
  o.transform.setPosition({40, 1, 25});
  run(1.0);
  // Height is left out because the car settles from y = 1 after being placed.
  EXPECT_LT(glm::length(Vec2(o.transform.position().x - 40, o.transform.position().z - 25)), 0.2f);
  EXPECT_LT(glm::length(Vec2(car.model()->position().x - 40, car.model()->position().z - 25)), 0.2f);

  car.setKinematic(true);
  o.transform.setPosition({-10, 3, 5});
  o.transform.setEulerAngles({0, 30, 0});
  run(1.0);
  // Exact equality is meant: even a tiny write back from the physics would fail it.
  EXPECT_EQ(o.transform.position(), Vec3(-10, 3, 5)) << "a held car does not fall";
  EXPECT_LT(glm::length(car.model()->position() - Vec3(-10, 3, 5)), 1e-3f);
  car.setKinematic(false);
  run(1.5);
  EXPECT_LT(o.transform.position().y, 2.0f) << "released, it drops onto its wheels";
}

TEST_F(DriveTest, SetUprightPutsARolledCarBackOnItsWheels) {
  VehicleController& car = spawnCar({0, 2, 0}, 40);
  GameObject& o = car.gameObject();
  // A roll of 180 degrees about Z lays the car on its roof and keeps its yaw of 40.
  o.transform.setEulerAngles({0, 40, 180});
  run(2.0);
  ASSERT_LT(o.transform.up().y, 0.0f) << "lying on its roof";
  car.SetUpright();
  run(2.0);
  EXPECT_GT(o.transform.up().y, 0.98f);
  EXPECT_GT(car.model()->groundedWheels(), 3);
}

}  // namespace
}  // namespace kb::test
