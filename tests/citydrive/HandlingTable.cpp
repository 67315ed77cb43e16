// The handling figures of the whole roster on the city's own colliders, printed as one table to
// compare before and after a change to the car's feel (slow: it drives every car some sixty times).
//   build/tests/citydrive/citydrive_table
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/citydrive/Drives.h"

namespace kb::citydrive {
namespace {

// Torque added per shop level. Engine level 3, for example, is driven with the car's own maximum
// torque plus 300, while the brakes are only tried at no steps and at the full brake cap.
constexpr float kEngineStep = 100.0f, kBrakeStep = 330.0f;

// Nothing is asserted here, so the test passes whatever the figures are and the printed rows are
// its only result. One rig serves the whole roster, because each drive swaps in a new car and
// gives it the figures from the table again; torque or brakes raised for one measurement do not
// reach the next.
TEST(HandlingTable, EveryCarOfTheRoster) {
  CityRig rig;
  const content::CarTable& table = content::builtinCars();
  const int engineLevels = table.shop.engineCap, brakeLevels = table.shop.brakeCap;
  std::printf("%-9s %-5s | %-17s %-17s | %-11s | %-13s | %-5s | %-12s | %-6s | 40-110 km/h by engine level (s) [%% of it at the tyres' limit]\n", "car", "drive",
              "slide s/rec s TCS", "slide s/rec s off", "handbrake", "100-0 m", "roll", "dive nose/tail", "1st");
  std::printf("%-9s %-5s | %-17s %-17s | %-11s | %-13s | %-5s | %-12s | %-6s |\n", "", "", "", "", "rec s / deg", "stock / full",
              "deg", "cm", "km/h");
  for (const content::CarInfo& c : table.realCars()) {
    const auto& f = c.figures;
    const char* drive = f.drivetrain == vehicle::Drivetrain::FWD ? "FWD" : f.drivetrain == vehicle::Drivetrain::RWD ? "RWD" : "AWD";
    const HeldSlide on = powerSlideHeld(rig, c, true);
    const HeldSlide off = powerSlideHeld(rig, c, false);
    const Recovery hb = handbrakeRecovery(rig, c);
    const Stop stock = stopFromHundred(rig, c, f.brakeTorque);
    const Stop full = stopFromHundred(rig, c, f.brakeTorque + kBrakeStep * static_cast<float>(brakeLevels));
    const float roll = rollInTurn(rig, c, 0.6f);
    const Dive dive = brakeDive(rig, c);
    const float first = firstGearEnd(rig, c);
    std::string levels;
    float last = 0.0f;
    // Level 0 is the stock engine and the cap itself is included, so a row holds one cell more
    // than the cap.
    for (int level = 0; level <= engineLevels; ++level) {
      const RollOn r = fortyToHundredTen(rig, c, f.maxEngineTorque + kEngineStep * static_cast<float>(level));
      const float t = r.time;
      char cell[48];
      // The percentage compares with the level before, not with stock: 10.00 s followed by 9.00 s
      // prints -10%. Level 0 has nothing before it, and dividing by the initial zero would be
      // meaningless, so its cell leaves the percentage out.
      if (level == 0) std::snprintf(cell, sizeof cell, "%5.2f[%2.0f]", t, r.tyreLimited * 100.0f);
      else std::snprintf(cell, sizeof cell, " %5.2f(%+3.0f%%)[%2.0f]", t, (t / last - 1.0f) * 100.0f, r.tyreLimited * 100.0f);
      levels += cell;
      last = t;
    }
    std::printf("%-9s %-5s | %4.2f %4.2f %4.2fr  %4.2f %4.2f %4.2fr  | %4.2f %5.0f | %5.1f / %5.1f | %5.2f | %+5.1f/%+5.1f | %6.0f |%s\n",
                c.carName.c_str(), drive, on.sliding, on.recovery, on.peak, off.sliding, off.recovery, off.peak, hb.time, hb.turned,
                stock.distance, full.distance, roll, dive.nose * 100.0f, dive.tail * 100.0f, first, levels.c_str());
  }
}

}  // namespace
}  // namespace kb::citydrive
