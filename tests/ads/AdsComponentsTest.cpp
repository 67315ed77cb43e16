// The advertisement components inside the game: the rewarded offer keeps one listener for as long
// as it lives and grants a reward once, only for its own placement; the interstitials log the
// provider's errors; the native card fills itself when its advertisement loads; the trial's clock.
#include <gtest/gtest.h>

#include "ads/Interstitial.h"
#include "ads/NativeAds.h"
#include "ads/RewardedScene.h"
#include "core/TCoin.h"
#include "missions/TestTimer.h"
#include "missions/TimerCountDown.h"
#include "platform/log/Log.h"
#include "platform/services/HouseAds.h"
#include "platform/services/Services.h"
#include "platform/text/PersianText.h"
#include "tests/core/GameFixture.h"

namespace kb::testing {
namespace {

// Fixture whose helpers look everything up through engine() at each call, so wallet() after a
// scene change gives the coin purse of the scene now active. References taken earlier still point
// into the old scene.
class AdsTest : public GameFixture {
 protected:
  // A scene with a wallet and the rewarded offer (and whatever else the test adds).
  RewardedScene& offerScene(std::function<void(Scene&)> more = {}) {
    loadTestScene([more](Scene& s) {
      s.create("Wallet").AddComponent<TCoin>();
      s.create("RewardedScene").AddComponent<RewardedScene>();
      if (more) more(s);
    });
    frames(2);
    return *engine().activeScene()->findObjectOfType<RewardedScene>();
  }
  TCoin& wallet() { return *engine().activeScene()->findObjectOfType<TCoin>(); }
  const Config& config() { return services::config(engine()); }
  services::HouseAdService& house() { return services::houseAds(engine()); }
};

TEST_F(AdsTest, TheOfferListensOnlyWhileItLives) {
  // Counted before the offer exists, so the checks below compare differences and don't depend on
  // who else listens.
  const std::size_t before = house().listenerCount();
  RewardedScene& rs = offerScene();
  EXPECT_GT(rs.listener, 0);
  EXPECT_EQ(house().listenerCount(), before + 1);
  rs.Request();
  EXPECT_EQ(house().listenerCount(), before + 1) << "asking again registers nobody new";

  // a view that closes after the scene has gone reaches nobody
  rs.ADBtn(2);
  frames(130);
  ASSERT_NE(house().showing(), nullptr);
  // From here rs belongs to a scene that has been replaced and must not be touched. The view it
  // opened is still showing, which is the case under test.
  engine().loadSceneNow(9);
  EXPECT_EQ(house().listenerCount(), before) << "the old offer's listener left with it";
  frames(1);
  EXPECT_EQ(house().listenerCount(), before + 1) << "and the new offer's came in";
  // Eight seconds at 60 frames a second. The close has to succeed, or the unchanged balance below
  // would prove nothing.
  frames(8 * 60);
  ASSERT_TRUE(house().close());
  const int32_t coins = SecurePrefs::GetInt(keys::Coins);
  frames(2);
  EXPECT_EQ(SecurePrefs::GetInt(keys::Coins), coins) << "the new offer had asked for nothing";
}

TEST_F(AdsTest, ARewardIsGrantedOnceAndOnlyForTheRewardedPlacement) {
  services::OfflineAdService offline;
  // Installed before the scene is built, so the offer registers with this service. It is a local
  // object, so the engine must let go of it before the test returns; the checks in between are
  // EXPECTs because a failing ASSERT would skip that last line.
  services::setAds(engine(), &offline);
  RewardedScene& rs = offerScene();
  const int32_t coins = wallet().getMoney();
  // Reward 2 is worth 300 coins. It stays pending through the two deliveries that earn nothing, is
  // paid by the third and cleared, so the fourth adds nothing: 300 in all, not 600.
  rs.RewardNum = 2;
  offline.deliverClosed(config().adInterstitialPlacement, true);
  EXPECT_EQ(wallet().getMoney(), coins) << "an interstitial's close earns nothing";
  offline.deliverClosed(config().adRewardedPlacement, false);
  EXPECT_EQ(wallet().getMoney(), coins) << "an unearned view earns nothing";
  offline.deliverClosed(config().adRewardedPlacement, true);
  offline.deliverClosed(config().adRewardedPlacement, true);
  EXPECT_EQ(wallet().getMoney(), coins + 300);
  EXPECT_EQ(SecurePrefs::GetInt(keys::Coins), coins + 300);
  services::setAds(engine(), nullptr);
}

// Every reward clears the pending number, so none of them can be granted again by a repeated
// notification (fuel, the pneumatics, the repair and the trial included).
TEST_F(AdsTest, EveryRewardClearsThePendingNumber) {
  RewardedScene& rs = offerScene([](Scene& s) {
    GameObject& holder = s.create("TrialHolder");
    s.find("RewardedScene")->GetComponent<RewardedScene>()->PanelM = &holder;
  });
  for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
    rs.RewardNum = n;
    // Called directly, without a provider's delivery, so only the clearing of the number is
    // tested.
    rs.Reward();
    EXPECT_EQ(rs.RewardNum, RewardedScene::kNone) << "reward " << n;
  }
  frames(1);
}

TEST_F(AdsTest, ASecondTrialRestartsTheFirst) {
  // The trial reward builds its clock from the template of this name, so it has to be registered
  // before Reward() is called.
  engine().resources().registerTemplate("TimerTest", [](Scene& s, GameObject* parent) -> GameObject& {
    GameObject& o = s.create("TimerTest", parent);
    o.AddComponent<TestTimer>();
    return o;
  });
  GameObject* holder = nullptr;
  RewardedScene& rs = offerScene([&holder](Scene& s) { holder = &s.create("TrialHolder"); });
  rs.PanelM = holder;
  rs.RewardNum = 6;
  rs.Reward();
  // Thirty seconds take the first clock from 90 to about 60. After the second reward and one frame
  // a restarted clock reads about 89.98, which the 89.9 limit tells apart from one that simply ran
  // on.
  frames(60 * 30);
  rs.RewardNum = 6;
  rs.Reward();
  frames(1);
  ASSERT_EQ(holder->children().size(), 1u);
  auto* t = holder->children()[0]->GetComponent<TestTimer>();
  EXPECT_GT(t->timeValue, 89.9f);
  frames(60 * 91);
  EXPECT_TRUE(holder->children().empty()) << "the countdown removes itself when it runs out";
}

TEST_F(AdsTest, TheTrialClockNeverGoesBelowZero) {
  // Seconds are cut down, not rounded: 59.99 gives 00:59 and never 01:00, 125 splits into 2
  // minutes and 5 seconds, and a negative time shows as zero.
  const struct {
    float seconds;
    const char* shown;
  } cases[] = {{90, "01:30"}, {125, "02:05"}, {59.99f, "00:59"}, {0.4f, "00:00"}, {-3, "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(TimerCountDown::format(c.seconds), c.shown) << c.seconds;
}

TEST_F(AdsTest, InterstitialsLogTheProvidersErrors) {
  log::clear();
  house().pacing = {};  // the fixture's fresh stores are a new install: no quiet start here
  house().fill = false;
  loadTestScene([](Scene& s) {
    s.create("A").AddComponent<InterstitialAd>();
    s.create("B").AddComponent<InterstititalScene>();
  });
  // Taken after the load but before any frame, since the components configure the service while
  // frames run.
  const std::size_t configured = house().configuredIds().size();
  frames(90);
  EXPECT_EQ(house().configuredIds().size(), configured + 1) << "only the first configures the service";
  EXPECT_EQ(house().configuredIds().back(), config().adInterstitialAppId);
  EXPECT_TRUE(log::contains("placement: " + config().adInterstitialPlacement + " error: no fill"));
  EXPECT_TRUE(log::contains("placement: " + config().adInterstitialScenePlacement + " error: no fill"));

  house().fill = true;
  loadTestScene([](Scene& s) { s.create("A").AddComponent<InterstitialAd>(); });
  InterstitialAd& ad = *engine().activeScene()->findObjectOfType<InterstitialAd>();
  frames(1);
  ad.Show();
  EXPECT_EQ(house().showing(), nullptr) << "not loaded yet";
  frames(80);
  ad.Show();
  ASSERT_NE(house().showing(), nullptr);
  EXPECT_EQ(house().showing()->placement, config().adInterstitialPlacement);
  house().closeEarly();
}

TEST_F(AdsTest, TheNativeCardFillsItselfWhenItsAdvertisementLoads) {
  log::clear();
  loadTestScene([](Scene& s) {
    GameObject& card = s.create("Card");
    GameObject& host = s.create("NativeAds");
    // The component sits on a host of its own, which stays active while the card it fills starts
    // hidden.
    auto* n = host.AddComponent<NativeAds>();
    n->AdPanel = &card;
    n->HeadLineTxt = card.AddComponent<ui::Text>();
    n->myImage = s.create("Picture", &card).AddComponent<ui::Image>();
    card.SetActive(false);
  });
  NativeAds& n = *engine().activeScene()->findObjectOfType<NativeAds>();
  // 60 frames make 1.0 s, short of the 1.5 s needed; the 40 after them bring it to about 1.67 s.
  frames(60);
  EXPECT_FALSE(n.AdPanel->activeInHierarchy()) << "0.3 s to ask, 1.2 s to load";
  frames(40);
  ASSERT_TRUE(n.AdPanel->activeInHierarchy());
  const std::string headline = house().nativeContent(n.native)->headline;
  // The label holds the shaped headline and is flagged so, while the log keeps the raw one.
  EXPECT_EQ(n.HeadLineTxt->text, text::shape(headline));
  EXPECT_TRUE(n.HeadLineTxt->alreadyShaped);
  EXPECT_EQ(n.myImage->sprite, house().nativeContent(n.native)->image);
  EXPECT_TRUE(log::contains("Native ad headline: " + headline));
  const int clicks = house().nativeClicks();
  n.ClickAd();
  EXPECT_EQ(house().nativeClicks(), clicks + 1);
}

}  // namespace
}  // namespace kb::testing
