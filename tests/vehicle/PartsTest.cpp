// The small parts of a vehicle, each on its own: curve, gearbox, turbo, nitrous, tank, lamps, damage,
// siren, chase camera.

#include <gtest/gtest.h>

#include "platform/vehicle/ChaseCameraRig.h"
#include "platform/vehicle/Damage.h"
#include "platform/vehicle/Engine.h"
#include "platform/vehicle/FuelTank.h"
#include "platform/vehicle/Gearbox.h"
#include "platform/vehicle/Lamps.h"
#include "platform/vehicle/Nitrous.h"
#include "platform/vehicle/Presets.h"
#include "platform/vehicle/Siren.h"
#include "platform/vehicle/Turbo.h"
#include "platform/vehicle/Tyre.h"

namespace kb::vehicle {
namespace {

// Feeds hand-made inputs to single vehicle components, with no physics world, and checks the state
// they report. Loops of update calls stand in for time, so 100 steps of 0.01 s make one second.
// The components remember their state between updates, so within a test the order matters: later
// checks start from what earlier calls left behind. Where a part can be missing from a car, a
// second object shows that it then does nothing.
TEST(Parts, CurveSamplesBetweenPointsAndClamps) {
  const std::vector<float> c{0.0f, 1.0f, 0.5f};
  // The points are spread evenly over 0 to 1, here at 0, 0.5 and 1. 0.25 is halfway between the
  // values 0 and 1, and 0.75 halfway between 1 and 0.5.
  EXPECT_FLOAT_EQ(sampleCurve(c, 0.25f), 0.5f);
  EXPECT_FLOAT_EQ(sampleCurve(c, 0.75f), 0.75f);
  EXPECT_FLOAT_EQ(sampleCurve(c, -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(sampleCurve(c, 2.0f), 0.5f);
  // An empty curve yields 1, so as a multiplier it changes nothing.
  EXPECT_FLOAT_EQ(sampleCurve({}, 0.5f), 1.0f);
}

// The angle is atan(sideways / forward speed), with a floor under the forward speed. A creep of
// 0.05 m/s at standstill gives atan(0.05 / 0.5), about 0.1 rad; without the floor it would read as
// a right angle, 1.57.
TEST(Parts, SidewaysSlipIsTheContactSlipAngle) {
  EXPECT_FLOAT_EQ(tyre::sidewaysSlip(0.0f, 30.0f), 0.0f);
  EXPECT_NEAR(tyre::sidewaysSlip(3.0f, 30.0f), std::atan(0.1f), 1e-6f);
  // Only the size of the forward speed is used, so the sign follows the sideways motion; the plain
  // ratio -3 / -30 would turn it positive.
  EXPECT_NEAR(tyre::sidewaysSlip(-3.0f, -30.0f), -std::atan(0.1f), 1e-6f);  // backwards: same size
  // Standing still, a little sideways creep must not read as a drift: the floor is 0.5 m/s.
  EXPECT_LT(std::abs(tyre::sidewaysSlip(0.05f, 0.0f)), 0.25f);
}

TEST(Parts, EngineRevLimiterCutsAndNoLimiterRunsOutOfTorque) {
  VehicleFigures figures = midCar();
  Engine engine;
  engine.start(figures.minEngineRPM);
  // Two seconds to bring the engine up to the limiter before watching it.
  for (int i = 0; i < 200; ++i) engine.update(0.01f, figures, 1.0f, 0.0f, 0.0f);  // free revving, flat out
  bool cut = false;
  for (int i = 0; i < 50; ++i) {
    engine.update(0.01f, figures, 1.0f, 0.0f, 0.0f);
    // Latched over half a second, since the limiter may cut and release in turn.
    cut = cut || engine.limiterCutting();
  }
  EXPECT_TRUE(cut);
  EXPECT_LE(engine.rpm(), figures.maxEngineRPM);
  figures.revLimiter = false;
  Engine free;
  free.start(figures.minEngineRPM);
  for (int i = 0; i < 300; ++i) free.update(0.01f, figures, 1.0f, 0.0f, 0.0f);
  EXPECT_FALSE(free.limiterCutting());
  // Without the limiter the torque itself has to fade at high revs, here to under 5% of the
  // maximum at full throttle.
  EXPECT_LT(free.torque(figures, 1.0f), figures.maxEngineTorque * 0.05f);
  free.stop();
  EXPECT_FLOAT_EQ(free.torque(figures, 1.0f), 0.0f);
}

TEST(Parts, AutomaticGearboxReverseAndShifts) {
  VehicleFigures figures = midCar();
  Gearbox box;
  Gearbox::Drive d;
  d.brake = 1.0f;
  box.update(0.01f, figures, d);
  EXPECT_EQ(box.gear(), -1) << "brake at a standstill selects reverse";
  EXPECT_TRUE(box.shifting());
  EXPECT_FLOAT_EQ(box.clutch(), 0.0f);
  // One second without pedals lets the shift finish; reverse stays selected until the throttle
  // asks for first.
  for (int i = 0; i < 100; ++i) box.update(0.01f, figures, {});
  EXPECT_FALSE(box.shifting());
  d = {};
  d.throttle = 1.0f;
  box.update(0.01f, figures, d);
  EXPECT_EQ(box.gear(), 1);
  for (int i = 0; i < 100; ++i) box.update(0.01f, figures, {});
  d.speedKmh = 40.0f;
  // Engine speed and road-derived speed agree here, meaning no wheelspin, so an upshift is
  // justified.
  d.rpm = d.roadRpm = figures.maxEngineRPM * 0.95f;
  box.update(0.01f, figures, d);
  EXPECT_EQ(box.gear(), 2) << "up by the engine's speed";
  Gearbox::Drive cruise;
  cruise.throttle = 0.3f;
  cruise.rpm = cruise.roadRpm = figures.maxEngineRPM * 0.6f;
  // 60% of maximum revs at light throttle lies between the two shift points, so second holds while
  // the shift completes.
  for (int i = 0; i < 100; ++i) box.update(0.01f, figures, cruise);
  EXPECT_EQ(box.gear(), 2);
  // Wheels spinning at a low road speed rev the engine, but third could not hold that road speed.
  d.rpm = figures.maxEngineRPM * 0.95f;
  d.roadRpm = figures.maxEngineRPM * 0.45f;
  box.update(0.01f, figures, d);
  EXPECT_EQ(box.gear(), 2);
  // d still carries full throttle and 40 km/h; only the revs fall, and that alone brings the
  // downshift.
  d.rpm = d.roadRpm = figures.maxEngineRPM * 0.3f;
  box.update(0.01f, figures, d);
  EXPECT_EQ(box.gear(), 1) << "down by the road speed";
}

TEST(Parts, ManualGearboxFollowsRequestsThroughNeutral) {
  VehicleFigures figures = midCar();
  figures.automaticGear = false;
  Gearbox box;
  Gearbox::Drive down;
  // The flag is a request for each update, not an edge: left set, it moves the box down again on
  // the next call, from first through neutral to reverse.
  down.down = true;
  box.update(0.01f, figures, down);
  EXPECT_EQ(box.gear(), 0);
  EXPECT_TRUE(box.neutral());
  box.update(0.01f, figures, down);
  EXPECT_EQ(box.gear(), -1);
  box.update(0.01f, figures, down);
  EXPECT_EQ(box.gear(), -1) << "nothing below reverse";
  Gearbox::Drive up;
  up.up = true;
  // More requests than gears, to show the stop at the top. With six ratios, seven updates would
  // climb from reverse to sixth and the rest change nothing.
  for (int i = 0; i < 20; ++i) box.update(0.01f, figures, up);
  EXPECT_EQ(box.gear(), static_cast<int>(figures.gearRatios.size()));
}

TEST(Parts, TurboBuildsWithThrottleAndBleedsOff) {
  Turbo t;
  for (int i = 0; i < 300; ++i) t.update(0.01f, true, 1.0f, 0.8f);
  // Boost reaches the limit exactly instead of creeping towards it, and likewise comes back to
  // exactly 0 below.
  EXPECT_FLOAT_EQ(t.boost(), Turbo::kMaxBoost);
  EXPECT_GT(t.torqueFactor(), 1.0f);
  for (int i = 0; i < 100; ++i) t.update(0.01f, true, 0.0f, 0.8f);
  EXPECT_FLOAT_EQ(t.boost(), 0.0f);
  Turbo none;
  none.update(1.0f, false, 1.0f, 0.8f);
  EXPECT_FLOAT_EQ(none.boost(), 0.0f);
}

TEST(Parts, NitrousBurnsWhileHeldAndRefillsSlowly) {
  Nitrous n;
  for (int i = 0; i < 100; ++i) n.update(0.01f, true, true, 1.0f);  // 1 s held
  EXPECT_NEAR(n.amount(), 75.0f, 0.01f);
  EXPECT_TRUE(n.active());
  // Four more seconds: enough to empty the remaining 75 at any burn rate of 18.75 per second or
  // more, and the amount must stop at 0.
  for (int i = 0; i < 400; ++i) n.update(0.01f, true, true, 1.0f);
  EXPECT_FLOAT_EQ(n.amount(), 0.0f);
  EXPECT_FALSE(n.active()) << "an empty bottle gives nothing";
  for (int i = 0; i < 100; ++i) n.update(0.01f, true, false, 1.0f);
  // The refill starts from 0 and lasts one second, so the amount equals the rate; the tolerance
  // covers the rounding of 100 small additions.
  EXPECT_NEAR(n.amount(), Nitrous::kRefillRate, 0.01f);
  Nitrous none;
  none.update(0.1f, false, true, 1.0f);
  EXPECT_FALSE(none.active());
}

TEST(Parts, FuelTankNeverGoesNegative) {
  FuelTank tank;
  tank.setLevel(1.0f);
  tank.burn(0.4f);
  EXPECT_FLOAT_EQ(tank.level(), 0.6f);
  // Asks for more than the 0.6 left, so the level stops at 0.
  tank.burn(5.0f);
  EXPECT_TRUE(tank.empty());
  tank.burn(-3.0f);  // a negative burn pours nothing in
  EXPECT_FLOAT_EQ(tank.level(), 0.0f);
  tank.fill(10.0f);
  EXPECT_FLOAT_EQ(tank.level(), 10.0f);
  EXPECT_GT(FuelTank::rate(0.08f, 1.0f, 1.0f), FuelTank::rate(0.08f, 0.0f, 0.2f));
}

TEST(Parts, DashboardLightButtonCycles) {
  LampsState lamps;
  struct Step { bool low, high; };
  // High beam comes only on top of low beam, and the fourth press shows the cycle starting over.
  // It ends on low beam alone, which the checks below rely on.
  const Step expected[] = {{true, false}, {true, true}, {false, false}, {true, false}};
  for (const Step& s : expected) {
    lamps.cycle();
    EXPECT_EQ(lamps.lowBeam, s.low);
    EXPECT_EQ(lamps.highBeam, s.high);
  }
  EXPECT_TRUE(lamps.lit(LampKind::Headlight));
  EXPECT_FALSE(lamps.lit(LampKind::HighBeamHeadlight));
  lamps.LightsOff();
  EXPECT_FALSE(lamps.lit(LampKind::Headlight));
  EXPECT_FALSE(lamps.lit(LampKind::Daylight));
  // Daylight follows its own flag, independent of the headlight switches just cleared.
  lamps.daytimeLowBeam = true;
  EXPECT_TRUE(lamps.lit(LampKind::Daylight));
}

TEST(Parts, DamageFromHardHitsOnlyAndRepair) {
  Damage d;
  d.hit({0, 0, -2}, {0, 0, 1}, 1.0f);  // a knock
  EXPECT_TRUE(d.dents().empty());
  d.hit({0, 0, -2}, {0, 0, 1}, 10.0f);
  d.hit({0.2f, 0, -2}, {0, 0, 1}, 10.0f);  // same spot: deeper, not a second dent
  d.hit({1, 0, 2}, {0, 0, -1}, 200.0f);
  ASSERT_EQ(d.dents().size(), 2u);
  // Two merged hits have to leave more than 0.15, while the blow of 200 is held at kMaxDepth.
  EXPECT_GT(d.dents()[0].depth, 0.15f);
  EXPECT_FLOAT_EQ(d.dents()[1].depth, Damage::kMaxDepth);
  // Hits 1 m apart keep asking for new dents; the list must stay within 32 however many arrive.
  for (int i = 0; i < 100; ++i) d.hit({float(i), 5, 0}, {0, -1, 0}, 5.0f);
  EXPECT_LE(d.dents().size(), 32u);
  d.repair();
  EXPECT_TRUE(d.dents().empty());
  EXPECT_FLOAT_EQ(d.total(), 0.0f);
}

TEST(Parts, SirenAlternatesItsLamps) {
  Siren s;
  EXPECT_FALSE(s.redLit() || s.blueLit() || s.soundPlaying());
  s.setOn(true);
  bool red = false, blue = false;
  for (int i = 0; i < 20; ++i) {
    s.update(0.05f);
    // Exactly one lamp is lit after every update; the two latches then prove that both had their
    // turn within the second.
    EXPECT_NE(s.redLit(), s.blueLit());
    red = red || s.redLit();
    blue = blue || s.blueLit();
  }
  EXPECT_TRUE(red && blue);
  // Switching off darkens the lamps at once, with no update in between.
  s.setOn(false);
  EXPECT_FALSE(s.redLit() || s.blueLit());
}

TEST(Parts, ChaseCameraSettlesBehindAndAbove) {
  ChaseCameraRig rig;
  const glm::quat heading = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // facing -x
  // The first update has no earlier pose to smooth from, so the camera starts right at its goal.
  CameraPose pose = rig.update(0.02f, {0, 0, 0}, heading, {});
  EXPECT_NEAR(pose.position.x, rig.settings.distance, 1e-4f);  // behind a car facing -x is +x
  EXPECT_NEAR(pose.position.y, rig.settings.height, 1e-4f);
  EXPECT_FLOAT_EQ(pose.fov, rig.settings.fov);
  // The car jumps 10 m ahead: the camera follows smoothly, not at once, and gets there.
  pose = rig.update(0.02f, {-10, 0, 0}, heading, {-30, 0, 0});
  // The goal has moved 10 m. With a distance of 6 it would be at -4, and after one step the camera
  // must still be above -3.
  EXPECT_GT(pose.position.x, -10.0f + rig.settings.distance + 1.0f);
  for (int i = 0; i < 300; ++i) pose = rig.update(0.02f, {-10, 0, 0}, heading, {-55.6f, 0, 0});
  EXPECT_NEAR(pose.position.x, -10.0f + rig.settings.distance, 0.01f);
  // 55.6 m/s is 200 km/h, where the whole speedFov is added.
  EXPECT_NEAR(pose.fov, rig.settings.fov + rig.settings.speedFov, 0.1f);
  EXPECT_EQ(pose.target, glm::vec3(-10, rig.settings.targetHeight, 0));
  rig.settings.chaseView = false;
  rig.settings.offset = {0, 1.2f, -0.5f};
  pose = rig.update(0.02f, {0, 0, 0}, glm::quat(1, 0, 0, 0), {});
  // Outside chase view the offset applies directly, without smoothing, even though the camera was
  // 10 m away; glm::quat takes w first, so this is the identity.
  EXPECT_EQ(pose.position, glm::vec3(0, 1.2f, -0.5f));
}

}  // namespace
}  // namespace kb::vehicle
