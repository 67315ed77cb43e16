// The aftermarket shop: rows of level buttons, level prices, the top-speed bonus, and stored
// levels outside a row.
#include "tests/tuning/ShopRig.h"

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
  for (GameObject* b : aftermarket().portcylinder) EXPECT_FALSE(green(b));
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

}  // namespace
}  // namespace kb::testing
