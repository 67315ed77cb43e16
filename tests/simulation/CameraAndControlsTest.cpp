// The chase camera frames the active player vehicle from behind; the on-screen controls write
// what they hold into its inputs, by script or by pointer, in each steering mode.
#include "platform/simulation/ChaseCamera.h"
#include "platform/simulation/DrivingControls.h"
#include "platform/ui/Widgets.h"
#include "tests/simulation/SimFixture.h"

namespace kb::test {
namespace {

// Adds nothing to SimFixture; the separate type gives the camera tests a suite name of their own.
class CameraTest : public SimFixture {};

TEST_F(CameraTest, EndsUpBehindAndAboveTheCarLookingAtIt) {
  // Turned by 90° so that the car's axes differ from the world's: a camera placed along world Z
  // instead of behind the car would fail the checks below.
  VehicleController& car = spawnCar({0, 1, 0}, 90);
  GameObject& cam = scene().create("MainCam");
  auto* chase = cam.AddComponent<ChaseCamera>();
  chase->height = 2;
  chase->distance = 6;
  run(3.0);
  const Transform& t = car.gameObject().transform;
  const Vec3 rel = cam.transform.position() - t.position();
  // The offset is measured along the car's forward axis, so a negative result means behind: about
  // 6 m back, anywhere from 5 to 7 passes.
  EXPECT_NEAR(glm::dot(rel, t.forward()), -6.0f, 1.0f);
  EXPECT_NEAR(std::abs(glm::dot(rel, t.right())), 0.0f, 0.2f);
  EXPECT_NEAR(rel.y, 2.0f, 0.6f);
  // Both vectors have unit length, so the dot product is the cosine of the angle between them;
  // 0.95 allows the view to miss the car's origin by about 18°.
  EXPECT_GT(glm::dot(cam.transform.forward(), glm::normalize(t.position() - cam.transform.position())), 0.95f);

  // Only the change from the settled position is measured, along the car's right. With the car at
  // 90°, an offset applied along world X would show up on its forward axis and leave this dot
  // product near 0.
  chase->offset = {1.5f, 0, 0};
  run(3.0);
  const Vec3 shifted = cam.transform.position() - t.position();
  EXPECT_NEAR(glm::dot(shifted - rel, t.right()), 1.5f, 0.3f) << "the offset vector is in the car's frame";
}

TEST_F(CameraTest, ClockOnAndOffShowTheDashboardClock) {
  GameObject& clock = scene().create("DashboadrClock");
  clock.SetActive(false);
  auto* chase = scene().create("MainCam").AddComponent<ChaseCamera>();
  chase->clock = &clock;
  chase->ClockOn();
  EXPECT_TRUE(clock.activeSelf());
  EXPECT_TRUE(chase->clockShown());
  chase->ClockOff();
  EXPECT_FALSE(clock.activeSelf());
  run(0.1);  // no car: the camera leaves itself where it is
  EXPECT_EQ(chase->gameObject().transform.position(), Vec3(0.0f));
}

// A car and a set of controls for each test. Nothing here hands the car to the controls, so the
// tests also rely on them finding it themselves.
class ControlsTest : public SimFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first because spawnCar and scene belong to it.
    SimFixture::SetUp();
    car = &spawnCar();
    controls = scene().create("Controls").AddComponent<DrivingButtons>();
    run(0.1);
  }
  VehicleController* car = nullptr;
  DrivingButtons* controls = nullptr;
};

// The rows run in order on one set of controls, and what a row leaves held carries into the next.
// "Both sides cancel" presses only right: left and brake are still down from the row before, so
// steer is -1 + 1 = 0 and brake stays 1. Likewise the 0.4 pedal lasts through the wheel rows, and
// mode 4 is ignored, leaving the wheel's 0.5 in force. Adding, removing or moving a row can change
// what later rows should expect.
TEST_F(ControlsTest, EachControlWritesWhatItHolds) {
  struct Case {
    const char* what;
    std::function<void(DrivingButtons&)> act;
    float throttle, brake, steer;
  };
  const Case cases[] = {
      {"gas button", [](DrivingButtons& c) { c.GasDown(); }, 1, 0, 0},
      {"gas released", [](DrivingButtons& c) { c.GasUp(); }, 0, 0, 0},
      {"brake and left", [](DrivingButtons& c) { c.BrakeDown(); c.LeftDown(); }, 0, 1, -1},
      {"both sides cancel", [](DrivingButtons& c) { c.RightDown(); }, 0, 1, 0},
      {"all released", [](DrivingButtons& c) { c.ReleaseAll(); }, 0, 0, 0},
      {"gradual pedal", [](DrivingButtons& c) { c.SetGasType(1); c.SetPedal(0.4f); }, 0.4f, 0, 0},
      {"wheel", [](DrivingButtons& c) { c.SetSteeringMode(2); c.SetWheel(0.5f); }, 0.4f, 0, 0.5f},
      {"not a mode", [](DrivingButtons& c) { c.SetSteeringMode(4); }, 0.4f, 0, 0.5f},
      {"joystick back", [](DrivingButtons& c) { c.SetGasType(0); c.SetSteeringMode(3); c.SetJoystick(0, -1); }, 0, 1, 0},
      {"joystick ahead right", [](DrivingButtons& c) { c.SetJoystick(1, 1); }, 1, 0, 1},
      {"tilt", [](DrivingButtons& c) { c.SetJoystick(0, 0); c.SetSteeringMode(1); input::of(c.engine()).setTilt(-0.525f); }, 0, 0, -0.75f},
  };
  for (const Case& c : cases) {
    c.act(*controls);
    // The inputs are read only after some frames have run, since the controls write to the car as
    // the engine steps.
    run(0.05);
    EXPECT_FLOAT_EQ(car->inputs().throttle, c.throttle) << c.what;
    EXPECT_FLOAT_EQ(car->inputs().brake, c.brake) << c.what;
    EXPECT_FLOAT_EQ(car->inputs().steer, c.steer) << c.what;
  }
}

TEST_F(ControlsTest, AnIdlePanelLeavesAScriptsDriveAlone) {
  // The values are neither 0 nor 1, so an idle panel that wrote its own zeros over them would be
  // noticed.
  car->setScriptInputs(0.3f, 0, 0.2f, 0);
  run(0.5);
  EXPECT_EQ(car->inputs().throttle, 0.3f);
  EXPECT_EQ(car->inputs().steer, 0.2f);
  controls->NitrousDown();
  run(0.05);
  EXPECT_TRUE(car->inputs().boost);
}

// With anchors and pivot at zero the button covers x 100 to 300 and y 100 to 200, so (150, 150)
// lands on it and (900, 500) is well clear.
TEST_F(ControlsTest, APointerHoldsTheControlItWentDownOn) {
  GameObject& canvas = scene().create("Canvas");
  canvas.AddComponent<ui::Canvas>();
  GameObject& gas = scene().create("Gas", &canvas);
  auto* rt = gas.AddComponent<ui::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->position = {100, 100};
  rt->size = {200, 100};
  controls->gasButton = &gas;
  setControlScreenSize({1280, 720});
  input::Input& in = devices();

  in.setPointerPosition({150, 150});
  in.setPointerDown(true);
  run(0.05);
  EXPECT_EQ(car->inputs().throttle, 1.0f);
  in.beginFrame();
  in.setPointerPosition({900, 500});  // sliding off keeps the hold, as a thumb does
  run(0.05);
  EXPECT_EQ(car->inputs().throttle, 1.0f);
  in.setPointerDown(false);
  run(0.05);
  EXPECT_EQ(car->inputs().throttle, 0.0f);

  // The pointer is still at (900, 500) from the slide, so this second press starts off the button
  // and must not take hold of the gas.
  in.beginFrame();
  in.setPointerDown(true);  // down outside every control
  run(0.05);
  EXPECT_EQ(car->inputs().throttle, 0.0f);
}

// Two thumbs: one holds the gas while the other steers; lifting one leaves the other's hold.
TEST_F(ControlsTest, TwoFingersHoldTwoControlsAtOnce) {
  GameObject& canvas = scene().create("Canvas");
  canvas.AddComponent<ui::Canvas>();
  // Makes a 150 by 150 button whose corner, not its centre, is at the given point.
  auto button = [&](const char* name, Vec2 at) -> GameObject& {
    GameObject& o = scene().create(name, &canvas);
    auto* rt = o.AddComponent<ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->position = at;
    rt->size = {150, 150};
    return o;
  };
  // Gas covers x 1100 to 1250 and Right x 200 to 350, both y 540 to 690; each touch below starts
  // inside just one of them.
  controls->gasButton = &button("Gas", {1100, 540});
  controls->rightButton = &button("Right", {200, 540});
  setControlScreenSize({1280, 720});
  input::Input& in = devices();

  // A hold belongs to the touch id, here 7 for gas and 9 for steering, so each id must stay the
  // same from press to release.
  in.setTouch(7, {1150, 600}, true);  // the right thumb on the gas
  run(0.05);
  in.beginFrame();
  in.setTouch(9, {260, 600}, true);  // then the left one on "right"
  run(0.05);
  EXPECT_EQ(car->inputs().throttle, 1.0f);
  EXPECT_EQ(car->inputs().steer, 1.0f);
  in.beginFrame();
  in.setTouch(7, {1150, 600}, false);  // off the gas, still steering
  run(0.05);
  EXPECT_EQ(car->inputs().throttle, 0.0f);
  EXPECT_EQ(car->inputs().steer, 1.0f);
  in.beginFrame();
  in.setTouch(9, {900, 300}, true);  // sliding away keeps the hold
  run(0.05);
  EXPECT_EQ(car->inputs().steer, 1.0f);
  in.beginFrame();
  in.setTouch(9, {900, 300}, false);
  run(0.05);
  EXPECT_EQ(car->inputs().steer, 0.0f);
}

TEST_F(ControlsTest, AGearRequestLastsOnePhysicsStep) {
  controls->ShiftUp();
  // A single frame, because the request has to be seen before it is cleared; the longer run that
  // follows shows it gone.
  engine.frame();
  EXPECT_TRUE(car->inputs().gearUp);
  run(0.1);
  EXPECT_FALSE(car->inputs().gearUp) << "cleared so the next press is a new request";
}

}  // namespace
}  // namespace kb::test
