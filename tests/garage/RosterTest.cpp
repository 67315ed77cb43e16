// The roster: browsing, buying, choosing, the selection migration, and the refusals around them.
#include "tests/garage/GarageRig.h"

namespace kb::testing {
namespace {

using RosterTest = GarageFixture;

// The shown car and the stored selection are separate values: the roster stands on index 1 while
// "CarN" is still 0, since nothing has been chosen yet.
TEST_F(RosterTest, FreshStoreOpensOnCarOneLockedWithItsPrice) {
  openGarage();
  EXPECT_EQ(roster().carnumber, 1);
  EXPECT_EQ(roster().SpawnedCar->name, roster().CarsName[1] + "(Clone)");
  EXPECT_TRUE(visible("Btn_Buy"));
  EXPECT_FALSE(visible("Btn_Select"));
  EXPECT_EQ(roster().CarPricetxt->text, std::to_string(car().OP));
  EXPECT_EQ(roster().PriceType->sprite, car().PayWithGem ? "gem" : "coin");
  EXPECT_EQ(roster().CarName->text, car().CarName);
  EXPECT_EQ(Prefs::GetInt("Up4"), 1);
  EXPECT_EQ(SecurePrefs::GetInt("CarN"), 0);
  EXPECT_LE(car().OP, 7500) << "the first car is affordable with the starting balance";
}

// The cases sit around the threshold: 22 stays, 23 becomes 24 and 25 becomes 26.
TEST_F(RosterTest, MigrationRaisesOnlySelectionsFromIndex23) {
  struct Case { int stored, after; };
  for (Case c : {Case{25, 26}, Case{22, 22}, Case{23, 24}}) {
    SecurePrefs::SetInt("CarN", c.stored);
    // All cases share one store, and each opening leaves "Up4" at 1, so the flag has to be cleared
    // or the later cases would not migrate.
    Prefs::SetInt("Up4", 0);
    openGarage(0.1f);
    EXPECT_EQ(SecurePrefs::GetInt("CarN"), c.after) << c.stored;
    EXPECT_EQ(Prefs::GetInt("Up4"), 1);
    // the migration runs once per store
    openGarage(0.1f);
    // A raised index is still 23 or more, so only the flag stops a second shift: without it 26
    // would become 27 here.
    EXPECT_EQ(SecurePrefs::GetInt("CarN"), c.after) << c.stored;
    // a selection beyond this roster shows the first car rather than failing
    EXPECT_GE(roster().carnumber, 1);
    EXPECT_LT(roster().carnumber, static_cast<int>(roster().CarsName.size()));
  }
}

TEST_F(RosterTest, BrowsingWrapsAndNeverShowsThePlaceholder) {
  openGarage();
  const int last = static_cast<int>(roster().CarsName.size()) - 1;
  // From index 1 a step back has to skip slot 0 and land on the last entry; the step forward from
  // there skips it again.
  roster().prevcar();
  EXPECT_EQ(roster().carnumber, last);
  run(0.5f);
  roster().nextcar();
  EXPECT_EQ(roster().carnumber, 1);
  EXPECT_EQ(roster().SpawnedCar->name, roster().CarsName[1] + "(Clone)");
  run(0.5f);
  // only the shown car exists
  EXPECT_EQ(scene().findObjectsOfType<ItemProperty>().size(), 1u);
}

TEST_F(RosterTest, CoversBlockArrowPressesForFourTenths) {
  openGarage();
  roster().nextcar();
  EXPECT_TRUE(visible("LockLeft"));
  roster().nextcar();  // under the cover: ignored
  EXPECT_EQ(roster().carnumber, 2);
  // At 60 frames a second this is 27 frames, just past the 24 that the covers last.
  run(0.45f);
  EXPECT_FALSE(visible("LockRight"));
  roster().nextcar();
  EXPECT_EQ(roster().carnumber, 3);
}

TEST_F(RosterTest, BuyingChargesTheRightCurrencyOrRefuses) {
  openGarage();
  const int32_t price = car().OP;
  const std::string name = car().CarName;
  // One coin short and then the exact price pin the limit: a balance equal to the price is enough
  // and leaves 0.
  setCoins(price - 1);
  roster().Buy();
  EXPECT_EQ(wallet().getMoney(), price - 1);
  EXPECT_EQ(SecurePrefs::GetInt(name), 0);
  EXPECT_TRUE(visible("Shop"));
  EXPECT_EQ(lastSound(), "Fail");
  EXPECT_TRUE(visible("Btn_Buy"));

  setCoins(price);
  roster().Buy();
  EXPECT_EQ(wallet().getMoney(), 0);
  EXPECT_EQ(SecurePrefs::GetInt(name), 1);
  EXPECT_EQ(lastSound(), "Coin");
  EXPECT_TRUE(visible("Btn_Select"));
  EXPECT_FALSE(visible("Btn_Buy"));
  EXPECT_EQ(SecurePrefs::GetInt("CarN"), 0) << "buying does not select";
}

TEST_F(RosterTest, GemCarChargesGemsOnly) {
  openGarage();
  int guard = 0;
  // The half second in each round outlasts the arrow covers, otherwise the next press would be
  // ignored. The guard ends the search after 40 steps if no gem car turns up, and the assertion
  // below then reports it.
  while (!car().PayWithGem && guard++ < 40) {
    roster().nextcar();
    run(0.5f);
  }
  ASSERT_TRUE(car().PayWithGem) << "the roster has a gem car";
  wallet().setGem(car().OP);
  // The coins are there to show that they stay untouched when gems pay.
  setCoins(1000);
  roster().Buy();
  EXPECT_EQ(wallet().getGem(), 0);
  EXPECT_EQ(wallet().getMoney(), 1000);
  EXPECT_EQ(SecurePrefs::GetInt(car().CarName), 1);
  EXPECT_EQ(lastSound(), "GemCoin");
}

// No control can make a car the player does not own the car to drive.
TEST_F(RosterTest, SelectionNeedsOwnership) {
  openGarage();
  roster().ItemSelected();
  EXPECT_EQ(SecurePrefs::GetInt("CarN"), 0);
  roster().Buy_Btn();
  EXPECT_EQ(SecurePrefs::GetInt("CarN"), 0);
  EXPECT_TRUE(visible("Btn_Buy"));

  setCoins(car().OP);
  roster().Buy();
  // Buying leaves "CarN" at 0, so the explicit selection has to follow it.
  roster().ItemSelected();
  EXPECT_EQ(SecurePrefs::GetInt("CarN"), 1);
  EXPECT_TRUE(visible("Selected"));
  EXPECT_FALSE(visible("Btn_Select"));
}

// Back from the roster after browsing takes the turntable back to the selected car.
TEST_F(RosterTest, BackFromTheRosterShowsTheSelectedCarAgain) {
  ownAndSelect(1);
  menu().Btn_CarBuy();
  roster().nextcar();
  run(0.5f);
  // Without proof that browsing moved to car 2, the return to car 1 below would also pass if the
  // arrow had done nothing.
  ASSERT_EQ(roster().carnumber, 2);
  scene().find("/Canvas/CarBuy/Btn_Back")->GetComponent<ui::Button>()->press();
  EXPECT_EQ(roster().carnumber, 1);
  EXPECT_TRUE(visible("MainMenu"));
}

}  // namespace
}  // namespace kb::testing
