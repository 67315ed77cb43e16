// The racing line and its speed profile on their own: a line inside the course's streets that
// is quicker than their centre line, and speeds that keep to the bend limit, the engine and the brakes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ai/RacingDriver.h"
#include "platform/ai/RacingLine.h"
#include "platform/vehicle/Engine.h"
#include "platform/vehicle/VehicleFigures.h"

namespace kb::ai {
namespace {

// A street that turns right, then left, 60 m later (two blocks of a street grid).
RacingCourse zigzag() {
  RacingCourse c;
  c.waypoints = {{0, 0, 0}, {0, 0, 120}, {60, 0, 120}, {60, 0, 240}};
  c.halfWidth = 4.35f;
  return c;
}

float tightest(const RacingLine& l) {
  float k = 0.0f;
  for (float c : l.curvature) k = std::max(k, std::abs(c));
  return 1.0f / k;
}

TEST(RacingLine, StaysOnTheStreetsAndIsTheQuickerWay) {
  const RacingCourse course = zigzag();
  const RacingLine line = makeRacingLine(course);
  RacingCourse centre = course;
  centre.halfWidth = 0.0f;
  const RacingLine middle = makeRacingLine(centre);
  ASSERT_GT(line.points.size(), 200u);
  EXPECT_LT(glm::length(line.points.front() - course.waypoints.front()), 1e-3f);
  EXPECT_LT(glm::length(line.points.back() - course.waypoints.back()), 1e-3f);
  for (size_t i = 0; i < line.points.size(); ++i) {
    const Vec3& p = line.points[i];
    // on one of the three streets, kerb to kerb less the car's margin
    const bool first = std::abs(p.x) <= 4.36f && p.z >= -4.36f && p.z <= 124.36f;
    const bool second = std::abs(p.z - 120.0f) <= 4.36f && p.x >= -4.36f && p.x <= 64.36f;
    const bool third = std::abs(p.x - 60.0f) <= 4.36f && p.z >= 115.64f;
    ASSERT_TRUE(first || second || third) << "point " << i << " at " << p.x << ", " << p.z;
    if (i > 0 && i + 1 < line.points.size()) {
      EXPECT_NEAR(line.s[i] - line.s[i - 1], 1.0f, 0.25f);
    }
  }
  // it is the quicker way through: shorter, and faster for the same car
  EXPECT_LT(line.length(), middle.length());
  CarLimits car;
  car.grip = 0.9f;
  EXPECT_LT(profileTime(line, speedProfile(line, car)), 0.98f * profileTime(middle, speedProfile(middle, car)));
  EXPECT_GT(tightest(line), 5.0f);
}

TEST(RacingLine, SpeedsKeepToTheBendsTheEngineAndTheBrakes) {
  const RacingLine line = makeRacingLine(zigzag());
  CarLimits car;
  car.grip = 0.9f;
  car.brake = 7.0f;
  car.accel = {5.0f, 4.0f, 3.0f, 2.0f};
  car.accelStep = 8.0f;
  car.topSpeed = 40.0f;
  const std::vector<float> v = speedProfile(line, car, 0.0f);
  ASSERT_EQ(v.size(), line.points.size());
  EXPECT_FLOAT_EQ(v.front(), 0.0f);
  for (size_t i = 0; i + 1 < v.size(); ++i) {
    const float k = std::abs(line.curvature[i]);
    if (k > 1e-4f) {
      EXPECT_LE(v[i], std::sqrt(car.grip * 9.81f / k) + 1e-3f);
    }
    const float ds = line.s[i + 1] - line.s[i];
    const float a = (v[i + 1] * v[i + 1] - v[i] * v[i]) / (2.0f * ds);
    EXPECT_LE(a, car.accelAt(v[i]) + 1e-2f) << i;
    EXPECT_GE(a, -car.brake - 1e-2f) << i;
  }
  // more grip, less time; the time is the profile's own
  CarLimits grippy = car;
  grippy.grip = 1.1f;
  EXPECT_LT(profileTime(line, speedProfile(line, grippy)), profileTime(line, v));
}

TEST(RacingLine, ShiftsWhereTheNextGearPullsHarder) {
  vehicle::VehicleFigures f;
  // a flat curve to the cut-off: only the last percent of the revs is lost to the fade
  EXPECT_NEAR(bestShiftRpm(f, 1), 0.965f * f.maxEngineRPM, 1.0f);
  // a peaky engine: torque falls off hard, so the next gear pulls harder well before the cut-off
  f.torqueCurve = {0.4f, 0.7f, 1.0f, 0.9f, 0.6f, 0.35f, 0.2f, 0.1f};
  const float rpm = bestShiftRpm(f, 1);
  EXPECT_LT(rpm, 0.8f * f.maxEngineRPM);
  const float x = rpm / f.maxEngineRPM, q = f.gearRatios[1] / f.gearRatios[0];
  EXPECT_NEAR(vehicle::sampleCurve(f.torqueCurve, x) * f.gearRatios[0], vehicle::sampleCurve(f.torqueCurve, x * q) * f.gearRatios[1], 0.02f);
}

}  // namespace
}  // namespace kb::ai
