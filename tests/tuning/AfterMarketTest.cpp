// The aftermarket shop: rows of level buttons, level prices, the top-speed bonus, and stored
// levels outside a row.
#include <algorithm>

#include "scenes/garage/Garage.h"
#include "tests/tuning/ShopRig.h"
#include "tuning/VehicleSetup.h"

namespace kb::testing {
namespace {

class AfterMarketTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    ownAndSelect(1);
  }
  static bool green(GameObject* b) {
    return b->GetComponent<ui::Image>()->color == Color{0, 1, 0, 1} && !b->GetComponent<ui::Button>()->interactable;
  }
  std::string key(const char* suffix) { return roster().SpawnedCar->name + suffix; }
};

TEST_F(AfterMarketTest, OpeningMarksLevelZeroOfEveryRowASecondLater) {
  aftermarket().ILoad();
  AfterMarket& a = aftermarket();
  for (auto* row : {&a.headersBtn, &a.blockBtn, &a.kitMakeshBtn, &a.portcylinder, &a.exhaust, &a.poli})
    for (GameObject* b : *row) b->GetComponent<ui::Image>()->color = Color::white();
  run(0.9f);
  EXPECT_EQ(a.headersBtn[0]->GetComponent<ui::Image>()->color, Color::white());
  run(0.2f);
  for (auto* row : {&a.headersBtn, &a.blockBtn, &a.kitMakeshBtn, &a.portcylinder, &a.exhaust, &a.poli}) {
    ASSERT_GE(row->size(), 2u);
    EXPECT_TRUE(green((*row)[0]));
    for (std::size_t i = 1; i < row->size(); ++i) {
      EXPECT_EQ((*row)[i]->GetComponent<ui::Image>()->color, (Color{1, 0, 0, 1}));
      EXPECT_TRUE((*row)[i]->GetComponent<ui::Button>()->interactable);
    }
  }
}

TEST_F(AfterMarketTest, ALevelCostsItsNumberTimesTheUnitPriceAndReplacesTheStoredLevel) {
  aftermarket().ILoad();
  AfterMarket& a = aftermarket();
  const int32_t p = a.HeadersPrice;
  const float speed = figures().maxSpeed;
  setCoins(2 * p - 1);
  a.BuyHeaders(2);
  EXPECT_TRUE(visible("Shop"));
  EXPECT_EQ(lastSound(), "Fail");
  EXPECT_EQ(SecurePrefs::GetInt("Headers" + car().CarName), 0);

  setCoins(2 * p + 3 * p);
  a.BuyHeaders(2);
  EXPECT_EQ(wallet().getMoney(), 3 * p);
  EXPECT_EQ(SecurePrefs::GetInt("Headers" + car().CarName), 2);
  EXPECT_EQ(car().Headers, 2);
  EXPECT_TRUE(green(a.headersBtn[2]));
  EXPECT_FALSE(green(a.headersBtn[0]));
  EXPECT_FLOAT_EQ(figures().maxSpeed, speed + 2);
  EXPECT_EQ(lastSound(), "Click");
  a.BuyHeaders(3);  // level 3 costs 3 × P even with level 2 fitted
  EXPECT_EQ(wallet().getMoney(), 0);
  EXPECT_EQ(SecurePrefs::GetInt("Headers" + car().CarName), 3);
}

// The saved top speed is the car's own; the parts are added on top whenever the car starts.
TEST_F(AfterMarketTest, PartsAreNeverCountedTwiceInTheSavedTopSpeed) {
  const float own = figures().maxSpeed;
  aftermarket().ILoad();
  setCoins(100000);
  aftermarket().BuyHeaders(2);
  aftermarket().BuyBlock(1);
  tuning().SaveTunings();
  EXPECT_FLOAT_EQ(Prefs::GetFloat(key("_MaximumSpeed")), own);
  openShop();
  EXPECT_FLOAT_EQ(figures().maxSpeed, own + 3);
  tuning().SaveTunings();
  EXPECT_FLOAT_EQ(Prefs::GetFloat(key("_MaximumSpeed")), own);
}

TEST_F(AfterMarketTest, LevelsOutsideTheRowNeitherCrashNorSell) {
  AfterMarket& a = aftermarket();
  SecurePrefs::SetInt("PortC" + car().CarName, 99);
  SecurePrefs::SetInt("Poli" + car().CarName, -1);
  openShop();
  aftermarket().ILoad();
  run(1.1f);
  // a level past the row reads as none fitted: no km/h for it, and the row shows level 0
  for (std::size_t i = 0; i < aftermarket().portcylinder.size(); ++i) EXPECT_EQ(green(aftermarket().portcylinder[i]), i == 0) << i;
  setCoins(100000);
  const int outside = static_cast<int>(aftermarket().headersBtn.size());
  aftermarket().BuyHeaders(outside);
  aftermarket().BuyHeaders(-2);
  EXPECT_EQ(wallet().getMoney(), 100000);
  EXPECT_EQ(SecurePrefs::GetInt("Headers" + car().CarName), 0);
  (void)a;
}

TEST_F(AfterMarketTest, TheBarsAreRedrawnAboutThreeSecondsAfterTheCarStarts) {
  engine().loadSceneNow(1);
  run(1.5f);
  SecurePrefs::SetInt("Block" + car().CarName, 4);  // read when the parts are applied, at 2 s
  run(1.3f);
  EXPECT_FLOAT_EQ(tuning().MaxSpeed->value(), figures().maxSpeed - 4);
  run(0.4f);
  EXPECT_FLOAT_EQ(tuning().MaxSpeed->value(), figures().maxSpeed);
}

// Near the 400 km/h limit only part of the parts' km/h gets through; only that part is left
// out of the saved top speed, so saving and starting again keep the car's own figure.
TEST_F(AfterMarketTest, AtTheSpeedLimitOnlyTheKmhThatGotThroughAreLeftOutOfTheSave) {
  Prefs::SetFloat(key("_MaximumSpeed"), 396);
  SecurePrefs::SetInt("Headers" + car().CarName, 4);
  SecurePrefs::SetInt("Block" + car().CarName, 4);
  for (int start = 0; start < 2; ++start) {
    openShop();
    EXPECT_FLOAT_EQ(figures().maxSpeed, 400) << "start " << start;
    EXPECT_FLOAT_EQ(car().speedBonus(), 4) << "start " << start;
    tuning().SaveTunings();
    EXPECT_FLOAT_EQ(Prefs::GetFloat(key("_MaximumSpeed")), 396) << "start " << start;
  }
  // a level bought at the limit adds nothing, and takes nothing back either
  setCoins(100000);
  aftermarket().BuyPoli(3);
  tuning().SaveTunings();
  EXPECT_FLOAT_EQ(Prefs::GetFloat(key("_MaximumSpeed")), 396);
}

// The reference car's own top speed, with this car's parts still on top.
TEST_F(AfterMarketTest, ResetStatsKeepsTheCarsPartsOnTheReferenceFigure) {
  SecurePrefs::SetInt("Headers" + car().CarName, 3);
  openShop();
  VehicleController* mine = activePlayerVehicle(engine());
  const content::CarInfo* other = content::builtinCars().atRoster(2);
  GameObject* ref = engine().resources().instantiate(scene(), other->templateName);
  ASSERT_NE(ref, nullptr);
  frames(2);
  const float refOwn = ref->GetComponent<VehicleController>()->model()->figures().maxSpeed;
  VehicleSetup::ResetStats(mine, ref->GetComponent<VehicleController>());
  EXPECT_FLOAT_EQ(mine->model()->figures().maxSpeed, refOwn + 3);
  VehicleSetup::SaveStats(mine);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(key("_MaximumSpeed")), refOwn);
}

// Every car of the roster, fully tuned with every part, still fits its bars: no upgrade of any
// car stops moving a bar, and the best car fills them.
TEST(PowerBars, RangesFitTheWholeRosterFullyTuned) {
  const content::CarTable& table = content::builtinCars();
  const build::garage::BarRanges r = build::garage::barRanges(table);
  int parts = 0;
  for (const auto& p : table.shop.aftermarket) parts += p.rowLength - 1;
  float bestSpeed = 0, bestBrake = 0, bestRpm = 0;
  for (const content::CarInfo& car : table.realCars()) {
    const auto& f = car.figures;
    const float speed = std::min(400.0f, f.maxSpeed + table.shop.speedCap * Tuning::kSpeedPerLevel + parts);
    const float brake = f.brakeTorque + table.shop.brakeCap * Tuning::kBrakePerLevel;
    EXPECT_LE(speed, r.speed) << car.carName;
    EXPECT_LE(brake, r.brake) << car.carName;
    EXPECT_LE(f.maxEngineRPM, r.engine) << car.carName;
    bestSpeed = std::max(bestSpeed, speed);
    bestBrake = std::max(bestBrake, brake);
    bestRpm = std::max(bestRpm, f.maxEngineRPM);
  }
  EXPECT_FLOAT_EQ(r.speed, bestSpeed);
  EXPECT_FLOAT_EQ(r.brake, bestBrake);
  EXPECT_FLOAT_EQ(r.engine, bestRpm);
  EXPECT_GT(r.speed, 350.0f) << "the gem cars reach 320-345 before any upgrade";
}

}  // namespace
}  // namespace kb::testing
