// The tuning shop: levels with their caps and result dialog, the power bars, the kits, and the
// figures the car on display carries before anything is bought.
#include "platform/text/PersianText.h"
#include "tests/tuning/ShopRig.h"
#include "tuning/VehicleSetup.h"

namespace kb::testing {
namespace {

// Each test starts with the car at roster index 1 owned, on display and settled for three seconds.
class TuningTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    ownAndSelect(1);
  }
  // Handling figures and the turbo flag are saved under the spawned object's name, while levels,
  // pneumatics and smoke use CarName. Needs a spawned car.
  std::string key(const char* suffix) { return roster().SpawnedCar->name + suffix; }
};

TEST_F(TuningTest, LevelsStopAtTheirCapsWithTheCapDialog) {
  // Pointers to members let one loop body press the right method and read the right counter for
  // the engine, the brakes and the speed.
  struct Case {
    void (Tuning::*buy)();
    int32_t ItemProperty::*counter;
    int cap;
    const char* key;
    const char* body;
  };
  const Case cases[] = {
      {&Tuning::TuningEngine, &ItemProperty::EngineLevel, 6, "Engine", "موتور در بهترین سطح خود است"},
      {&Tuning::TuningBrake, &ItemProperty::BrakeLevel, 7, "Brake", "ترمز در بهترین سطح خود است"},
      {&Tuning::TuningSpeed, &ItemProperty::SpeedLevel, 6, "Speed", "موتور در بهترین سطح خود است"},
  };
  for (const Case& c : cases) {
    // Pays for one level more than the cap allows. With a cap of 6 that is seven prices: six are
    // spent and one is left, so the extra press is refused because of the cap and not for lack of
    // coins.
    setCoins(car().TuningPrice * (c.cap + 1));
    for (int i = 0; i < c.cap; ++i) (tuning().*c.buy)();
    EXPECT_EQ(car().*c.counter, c.cap) << c.key;
    EXPECT_EQ(SecurePrefs::GetInt(c.key + car().CarName), c.cap) << c.key;
    EXPECT_EQ(wallet().getMoney(), car().TuningPrice) << c.key;
    // each level bought answers with the level it reached, in Persian digits, by its bar too
    EXPECT_TRUE(visible("Sucsess")) << c.key;
    // Only the brakes have a cap of 7 here, so the cap alone decides the expected label.
    const std::string reached = c.cap == 7 ? "۷/۷" : "۶/۶";
    EXPECT_EQ(tuning().SucsessDialog->text, reached) << c.key;
    tuning().ShowCarPower();
    // The key is turned into a std::string because comparing two C strings with == would compare
    // their addresses.
    const ui::Text* level = c.cap == 7 ? tuning().BrakeLevelTxt : c.key == std::string("Engine") ? tuning().EngineLevelTxt : tuning().SpeedLevelTxt;
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->text, reached) << c.key;
    // Hidden by hand so that seeing it again below proves that the refused press opened it.
    scene().find("Sucsess")->SetActive(false);
    (tuning().*c.buy)();  // one past the cap
    EXPECT_EQ(car().*c.counter, c.cap) << c.key;
    EXPECT_EQ(wallet().getMoney(), car().TuningPrice) << "nothing charged at the cap: " << c.key;
    EXPECT_TRUE(visible("Sucsess"));
    // The refusal has a yellow background, whereas a successful kit purchase shows green. Expected
    // texts pass through text::shape because the dialog holds Persian text in its shaped form.
    EXPECT_EQ(tuning().Background->color, (Color{1.0f, 0.92156863f, 0.015686275f, 1.0f}));
    EXPECT_EQ(tuning().HeaderDialog->text, text::shape("ارتقا ممکن نیست"));
    EXPECT_EQ(tuning().SucsessDialog->text, text::shape(c.body)) << c.key;
    scene().find("Sucsess")->SetActive(false);
  }
  // the fully-tuned markers replace the prices
  EXPECT_TRUE(tuning().EngineTuned->activeSelf());
  EXPECT_FALSE(tuning().EnginePriceTxt->gameObject().activeSelf());
  EXPECT_TRUE(tuning().BrakeTuned->activeSelf());
  EXPECT_TRUE(tuning().SpeedTuned->activeSelf());
}

// The caps are the shop's figures, not fixed numbers: a lower engine cap stops the engine there.
TEST_F(TuningTest, ALowerCapStopsTheLevelThere) {
  // Changed after the shop has opened, so the cap has to be read at the time of the press. Of the
  // three prices paid in, two are spent and the third press leaves the last one untouched.
  tuning().EngineCap = 2;
  setCoins(car().TuningPrice * 3);
  for (int i = 0; i < 3; ++i) tuning().TuningEngine();
  EXPECT_EQ(car().EngineLevel, 2);
  EXPECT_EQ(wallet().getMoney(), car().TuningPrice);
  EXPECT_TRUE(visible("Sucsess"));
  EXPECT_TRUE(tuning().EngineTuned->activeSelf());
  EXPECT_FALSE(tuning().BrakeTuned->activeSelf());
}

// The engine is at its cap and the wallet is one coin short, so both refusals would apply. The
// insufficient-funds panel must win, with the fail sound and no cap dialog.
TEST_F(TuningTest, MoneyIsCheckedBeforeTheCap) {
  // The saved level and the live counter are set together so that they agree whichever one is
  // read.
  SecurePrefs::SetInt("Engine" + car().CarName, 6);
  car().EngineLevel = 6;
  setCoins(car().TuningPrice - 1);
  const std::string before = lastSound();
  tuning().TuningEngine();
  EXPECT_TRUE(visible("Shop"));
  EXPECT_FALSE(visible("Sucsess"));
  EXPECT_EQ(lastSound(), "Fail");
  EXPECT_EQ(wallet().getMoney(), car().TuningPrice - 1);
}

TEST_F(TuningTest, BarsFollowTheFiguresAndTheEngineBarShowsRpm) {
  // Exactly three levels' worth, one each for engine, speed and brakes, which is why the wallet
  // ends at zero.
  setCoins(car().TuningPrice * 3);
  tuning().TuningPrice();
  const std::string price = tuning().EnginePriceTxt->text;
  const float rpm = tuning().EnginePower->value(), speed = tuning().MaxSpeed->value(), brake = tuning().Braak->value();
  const float torque = figures().maxEngineTorque;
  ASSERT_GT(speed, 0.0f) << "the roster drew the bars when the car arrived";
  tuning().TuningEngine();
  // The engine bar shows revolutions, so it must stay where it was although the level raises the
  // torque by 100.
  EXPECT_FLOAT_EQ(tuning().EnginePower->value(), rpm);
  EXPECT_FLOAT_EQ(figures().maxEngineTorque, torque + 100);
  tuning().TuningSpeed();
  EXPECT_FLOAT_EQ(tuning().MaxSpeed->value(), speed + 5);
  tuning().TuningBrake();
  EXPECT_FLOAT_EQ(tuning().Braak->value(), brake + 330);
  EXPECT_EQ(lastSound(), "Click");
  tuning().TuningPrice();
  EXPECT_EQ(tuning().EnginePriceTxt->text, price) << "every level costs the same";
  EXPECT_EQ(wallet().getMoney(), 0);
}

TEST_F(TuningTest, EveryPressSavesTheSetUpASecondLater) {
  // With no coins the press buys nothing, so whatever is saved afterwards comes from the delayed
  // save alone.
  setCoins(0);
  ASSERT_FALSE(Prefs::HasKey(key("_MaximumTorque")));
  tuning().TuningEngine();  // refused, and still saved
  // Half a second is too early for the save; the next 0.6 s brings the total to 1.1 s, just past
  // the one-second delay.
  run(0.5f);
  EXPECT_FALSE(Prefs::HasKey(key("_MaximumTorque")));
  run(0.6f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(key("_MaximumTorque")), figures().maxEngineTorque);
}

// The car on display carries its saved figures: a level adds to them, not to the template's.
TEST_F(TuningTest, ALevelAddsToTheSavedFigures) {
  const float templateTorque = figures().maxEngineTorque;
  // The car on display has already read its figures, so these values take effect only when
  // openShop() builds the scene again.
  Prefs::SetFloat(key("_MaximumTorque"), templateTorque + 250);
  Prefs::SetFloat(key("_MaximumSpeed"), 190);
  openShop();
  EXPECT_FLOAT_EQ(figures().maxEngineTorque, templateTorque + 250);
  setCoins(car().TuningPrice * 2);
  tuning().TuningEngine();
  tuning().TuningSpeed();
  // 250 from the saved figure plus 100 for the level makes 350 above the template, and 190 plus 5
  // makes 195. No frames run after the presses, so a bought level must reach the preferences at
  // once, without waiting for the delayed save.
  EXPECT_FLOAT_EQ(Prefs::GetFloat(key("_MaximumTorque")), templateTorque + 350);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(key("_MaximumSpeed")), 195);
}

TEST_F(TuningTest, AKitIsBoughtOnceAndItsLabelsFlipOnTime) {
  // Exactly the price, which shows that a wallet holding just enough is accepted and emptied.
  setCoins(tuning().TurboPrice);
  tuning().SetTurboCharger();
  EXPECT_EQ(wallet().getMoney(), 0);
  EXPECT_TRUE(figures().turbo);
  EXPECT_EQ(Prefs::GetInt(key("Turbo")), 1);
  EXPECT_TRUE(visible("Sucsess"));
  EXPECT_EQ(tuning().Background->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(tuning().HeaderDialog->text, text::shape("ارتقا موفقیت امیز بود"));
  EXPECT_EQ(tuning().SucsessDialog->text, text::shape("نصب توربو با موفقیت انجام شد !"));
  EXPECT_EQ(lastSound(), "Coin");
  // the price object is the buy button: it takes no second payment, and hides once the labels flip
  auto* buy = tuning().TurboTexPrice->GetComponent<ui::Button>();
  EXPECT_FALSE(buy->interactable);
  // The labels must flip between 0.65 s and 0.75 s after the purchase: the price is still active
  // at the first check and gone at the second.
  run(0.65f);
  EXPECT_TRUE(tuning().TurboTexPrice->activeSelf());
  run(0.1f);
  EXPECT_FALSE(tuning().TurboTexPrice->activeSelf());
  EXPECT_TRUE(tuning().TurboTex->activeSelf());
  EXPECT_FALSE(buy->press());

  // too few coins: the shop panel, no sound, nothing installed
  const std::size_t sounds = sound().oneShots().size();
  setCoins(tuning().NosPrice - 1);
  tuning().SetNOSByToggle();
  EXPECT_TRUE(visible("Shop"));
  EXPECT_FALSE(figures().nos);
  // A refused kit adds no sound, unlike a refused level, which plays "Fail".
  EXPECT_EQ(sound().oneShots().size(), sounds);
}

TEST_F(TuningTest, PneumaticsAndSmokeArePerCarAndNitrousSurvivesARestart) {
  // Enough for all three kits at once, so none of the purchases can fail for lack of coins.
  setCoins(tuning().PenuPrice + tuning().SmokePrice + tuning().NosPrice);
  tuning().SetPenumatic();
  tuning().SetSmoke();
  tuning().SetNOSByToggle();
  const std::string name = car().CarName;
  EXPECT_EQ(SecurePrefs::GetInt("Penu" + name), 1);
  EXPECT_EQ(SecurePrefs::GetInt("Smoke" + name), 1);
  // At 0.85 s smoke has flipped and pneumatics has not; the further 0.1 s reaches 0.95 s, past its
  // 0.9 s mark.
  run(0.85f);
  EXPECT_TRUE(tuning().SmokeTex->activeSelf());
  EXPECT_FALSE(tuning().PenuTex->activeSelf()) << "pneumatics flips last, at 0.9 s";
  run(0.1f);
  EXPECT_TRUE(tuning().PenuTex->activeSelf());

  restartGame();
  // Opens without ownAndSelect(), so the ownership, the selected car and its kits must all come
  // from what was stored before the restart.
  openShop();
  EXPECT_TRUE(figures().nos);
  EXPECT_TRUE(car().Penumatic);
  EXPECT_TRUE(car().Smoke);
  roster().nextcar();
  // Gives the next car time to arrive and restore its own state. The accessors then read that car
  // and not the one that owns the kits.
  run(3);
  EXPECT_FALSE(car().Penumatic) << "another car stays without the kit";
  EXPECT_FALSE(figures().nos);
}

}  // namespace
}  // namespace kb::testing
