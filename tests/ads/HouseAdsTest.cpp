// The house provider behaves like a network one: loads take time and can fail, the close button
// waits for the countdown, closes report earned or not, and notifications arrive a tick later,
// never from inside the call that caused them.
#include <gtest/gtest.h>

#include "platform/services/HouseAds.h"

namespace kb::services {
namespace {

// Each test drives the service by hand: it asks for an advertisement, steps the clock with
// advance(), and compares what the service reports with its state. Heard turns the listener
// callbacks into lines of text, so one comparison checks which events came, in what order and how
// often. Time passes only through advance(), so a test must step past the load before show() has
// anything to show, and once more after a close before the log changes.
struct Heard {
  std::vector<std::string> log;
  AdListener listener() {
    AdListener l;
    // The callbacks capture this Heard by address, so it must stay alive and unmoved for as long
    // as the service may call them.
    l.onError = [this](const std::string& p, const std::string& r) { log.push_back("error " + p + " " + r); };
    l.onInterstitialLoaded = [this](const std::string& p) { log.push_back("interstitial " + p); };
    l.onRewardedLoaded = [this](const std::string& p) { log.push_back("rewarded " + p); };
    l.onRewardedClosed = [this](const std::string& p, const AdReward& r) {
      log.push_back("closed " + p + (r.rewarded ? " earned" : " unearned"));
    };
    return l;
  }
};

std::vector<HousePage> twoPages() {
  return {{"A", "a", "go", "car", 0x112233, "car:A"}, {"B", "b", "go", "gear", 0x445566, {}}};
}

TEST(HouseAds, LoadsTakeTimeAndFailWithoutFill) {
  HouseAdService ads(twoPages());
  Heard h;
  ads.addListener(h.listener());
  ads.prepareRewarded("R");
  ads.prepareInterstitial("I");
  // 1.0 s and then 0.3 s more bracket the load time: nothing at 1.0 s, both loaded by 1.3 s. The
  // other tests count on 1.2 s being enough.
  ads.advance(1.0);
  EXPECT_FALSE(ads.isLoaded("R"));
  EXPECT_TRUE(h.log.empty());
  ads.advance(0.3);
  EXPECT_TRUE(ads.isLoaded("R"));
  EXPECT_TRUE(ads.isLoaded("I"));
  EXPECT_EQ(h.log, (std::vector<std::string>{"interstitial I", "rewarded R"}));

  // asking again while loaded keeps the advertisement; without fill a new load fails
  ads.prepareRewarded("R");
  EXPECT_TRUE(ads.isLoaded("R"));
  ads.fill = false;
  ads.prepareRewarded("other");
  ads.advance(1.3);
  EXPECT_FALSE(ads.isLoaded("other"));
  EXPECT_EQ(h.log.back(), "error other no fill");

  // Without pages the reason differs from the "no fill" above, although fill is untouched here.
  HouseAdService empty;
  Heard e;
  empty.addListener(e.listener());
  empty.prepareRewarded("R");
  empty.advance(2);
  EXPECT_FALSE(empty.isLoaded("R"));
  EXPECT_EQ(e.log, (std::vector<std::string>{"error R no pages"}));
}

// Interstitials the player did not ask for are paced: none in the quiet start, none within the gap
// after one showed (at load or at show: both report no fill); rewarded views are never capped.
TEST(HouseAds, InterstitialsArePacedAndRewardedViewsAreNot) {
  HouseAdService ads(twoPages());
  ads.pacing = {60, 100};
  Heard h;
  ads.addListener(h.listener());
  ads.prepareInterstitial("I");
  ads.prepareRewarded("R");
  ads.advance(1.3);
  EXPECT_FALSE(ads.isLoaded("I"));
  EXPECT_TRUE(ads.isLoaded("R"));
  EXPECT_EQ(h.log, (std::vector<std::string>{"error I no fill", "rewarded R"}));
  ads.show("R");
  ASSERT_NE(ads.showing(), nullptr);
  ads.closeEarly();

  ads.advance(60);  // past the quiet start
  ads.prepareInterstitial("I");
  ads.prepareInterstitial("J");
  ads.advance(1.3);
  ASSERT_TRUE(ads.isLoaded("I"));
  ASSERT_TRUE(ads.isLoaded("J"));
  ads.show("I");
  ASSERT_NE(ads.showing(), nullptr);
  ads.closeEarly();
  ads.advance(0.1);
  h.log.clear();
  ads.show("J");  // loaded before the other showed, shown within the gap
  EXPECT_EQ(ads.showing(), nullptr);
  ads.advance(0.1);
  EXPECT_EQ(h.log, (std::vector<std::string>{"error J no fill"}));
  ads.advance(100);
  ads.prepareInterstitial("J");
  ads.advance(1.3);
  ads.show("J");
  EXPECT_NE(ads.showing(), nullptr) << "the gap is over";
}

// A page the game asked to leave out (a car the player owns) is never served; with every page
// left out the provider has no fill.
TEST(HouseAds, LeftOutPagesAreNeverServed) {
  HouseAdService ads(twoPages());
  Heard h;
  ads.addListener(h.listener());
  ads.leaveOut({"car:A"});
  for (int i = 0; i < 4; ++i) {
    ads.prepareRewarded("R");
    ads.advance(1.3);
    ads.show("R");
    ASSERT_NE(ads.showingPage(), nullptr);
    EXPECT_EQ(ads.showingPage()->title, "B");
    ads.closeEarly();
  }
  HouseAdService one({twoPages()[0]});
  one.addListener(h.listener());
  one.leaveOut({"car:A"});
  h.log.clear();
  one.prepareRewarded("R");
  one.advance(1.3);
  one.show("R");
  EXPECT_EQ(one.showing(), nullptr);
  const int native = one.createNative("N");
  one.loadNative(native);
  one.advance(1.3);
  EXPECT_FALSE(one.nativeContent(native));
  EXPECT_EQ(h.log, (std::vector<std::string>{"rewarded R", "error R no fill", "error N no fill"}));
}

TEST(HouseAds, ClosesReportWhetherTheViewEarned) {
  const struct {
    const char* name;
    double watched;
    bool early, earn, twice;
    std::vector<std::string> heard;
  } cases[] = {
      {"watched through", 8, false, true, false, {"closed R earned"}},
      {"closed early", 3, true, true, false, {"closed R unearned"}},
      {"provider says no", 8, false, false, false, {"closed R unearned"}},
      {"reported twice", 8, false, true, true, {"closed R earned", "closed R earned"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HouseAdService ads(twoPages());
    ads.earn = c.earn;
    ads.closedTwice = c.twice;
    ads.prepareRewarded("R");
    ads.advance(1.2);
    // Listening starts after the load, so "rewarded R" stays out of the log and the exact
    // comparisons below see closes only.
    Heard h;
    ads.addListener(h.listener());
    ads.show("R");
    ASSERT_NE(ads.showing(), nullptr);
    EXPECT_FALSE(ads.isLoaded("R")) << "a shown advertisement is used up";
    // A view of 8 s is tried at 7.5 s and one of 3 s at 2.5 s. Both fall inside the countdown, so
    // close() must refuse and leave the advertisement showing.
    ads.advance(c.watched - 0.5);
    EXPECT_FALSE(ads.close()) << "the close button waits for the countdown";
    EXPECT_GT(ads.showing()->secondsLeft(), 0);
    ads.advance(0.5);
    if (c.early)
      EXPECT_TRUE(ads.closeEarly());
    else
      EXPECT_TRUE(ads.close());
    EXPECT_EQ(ads.showing(), nullptr);
    EXPECT_TRUE(h.log.empty()) << "told on the next tick, not inside close()";
    ads.advance(0.016);
    EXPECT_EQ(h.log, c.heard);
  }
}

TEST(HouseAds, ShowsOneLoadedAdvertisementAtATimeAndTurnsThePages) {
  HouseAdService ads(twoPages());
  ads.show("R");
  EXPECT_EQ(ads.showing(), nullptr) << "nothing loaded, nothing shown";
  ads.prepareRewarded("R");
  ads.prepareInterstitial("I");
  ads.advance(1.2);
  ads.show("R");
  ads.show("I");
  ASSERT_NE(ads.showing(), nullptr);
  EXPECT_EQ(ads.showing()->placement, "R");
  EXPECT_EQ(ads.showingPage()->title, "A");
  EXPECT_TRUE(ads.isLoaded("I")) << "still waiting for its turn";
  ads.closeEarly();
  ads.show("I");
  EXPECT_EQ(ads.showing()->kind, AdKind::Interstitial);
  EXPECT_EQ(ads.showingPage()->title, "B");
  EXPECT_DOUBLE_EQ(ads.showing()->countdown, ads.interstitialSeconds);
}

TEST(HouseAds, ARemovedListenerIsNotToldWhatWasQueuedForIt) {
  HouseAdService ads(twoPages());
  Heard a, b;
  const int ida = ads.addListener(a.listener());
  ads.addListener(b.listener());
  ads.prepareRewarded("R");
  ads.advance(1.2);
  ads.show("R");
  ads.advance(8);
  ads.close();
  ads.removeListener(ida);  // its component went with the scene before the notification came
  ads.advance(0.016);
  // The load was reported before the removal; the close was still queued, so only b hears it.
  EXPECT_EQ(a.log, (std::vector<std::string>{"rewarded R"}));
  EXPECT_EQ(b.log, (std::vector<std::string>{"rewarded R", "closed R earned"}));
  EXPECT_EQ(ads.listenerCount(), 1u);
}

TEST(HouseAds, NativeAdvertisementsLoadTheirPageAndCountClicks) {
  HouseAdService ads(twoPages());
  const int id = ads.createNative("N");
  int told = 0;
  ads.onNativeLoaded(id, [&] { ++told; });
  ads.loadNative(id);
  ads.advance(1.0);
  EXPECT_FALSE(ads.nativeContent(id));
  ads.advance(0.3);
  EXPECT_EQ(told, 1);
  ASSERT_TRUE(ads.nativeContent(id));
  EXPECT_EQ(ads.nativeContent(id)->headline, "A");
  EXPECT_EQ(ads.nativeContent(id)->image, "car");
  ads.recordNativeClick(id);
  // An id that was not created here must leave the count alone.
  ads.recordNativeClick(999);
  EXPECT_EQ(ads.nativeClicks(), 1);

  // one released while loading is never told
  const int gone = ads.createNative("N");
  ads.onNativeLoaded(gone, [&] { ++told; });
  ads.loadNative(gone);
  ads.releaseNative(gone);
  // 2 s is well past the load time, so a late notification would have raised told to 2.
  ads.advance(2);
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace kb::services
