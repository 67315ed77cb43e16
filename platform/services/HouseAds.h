#pragma once
// The house-advertisement provider: full-screen advertisements of our own, for the desktop game
// and for tests, behind the same interface a phone provider plugs into. It knows nothing of the
// game: it is handed the pages to show (see HousePage) and serves them in turn.
//
// Behaviour, as a network provider's:
//   - prepare asks for an advertisement; it loads loadSeconds later (real time), or fails with
//     an error notification when fill is off or there are no pages;
//   - show puts a loaded advertisement on screen; the placement must be prepared again for the
//     next one;
//   - the close button becomes available countdown seconds after the advertisement appeared;
//     a close then reports the view as earned (while earn is on); a close before that
//     (closeEarly, the phone's back key) reports it not earned;
//   - every notification is delivered in the engine's next afterUpdate, never from inside the
//     call that caused it (the client closes an advertisement while it draws);
//   - interstitials are paced as networks pace them (see AdPacing): a capped placement reports
//     no fill, at load or at show;
//   - pages whose tag the game asked to leave out are never served.
// A script drives the switches below: fill, earn, and closedTwice (the closed notification
// delivered twice, as some providers do).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/services/Ads.h"

namespace kb::services {

struct HousePage {
  std::string title;          // texts in logical order; the drawing shapes them
  std::string body;
  std::string callToAction;
  std::string image;          // sprite name of the picture
  uint32_t accent = 0x2f7dd1; // 0xRRGGBB of the page's band and button
  std::string tag;            // what the page advertises, for leaveOut ("car:Nasim"); may be empty
};

enum class AdKind { Interstitial, Rewarded };

// How often full-screen advertisements the player did not ask for may show (rewarded ones are
// the player's choice and are never capped). Seconds of real time; 0 turns a cap off.
struct AdPacing {
  double quietSeconds = 0;           // none this long after the provider starts
  double interstitialGapSeconds = 0; // at least this long from one interstitial to the next
};

struct ShowingAd {
  std::string placement;
  AdKind kind = AdKind::Interstitial;
  int page = 0;               // index into pages()
  double elapsed = 0;         // seconds on screen
  double countdown = 0;       // seconds until the close button is available
  bool canClose() const { return elapsed >= countdown; }
  int secondsLeft() const;    // whole seconds shown on the countdown, 0 once closable
};

class HouseAdService : public AdService, public EngineSystem {
 public:
  explicit HouseAdService(std::vector<HousePage> pages = {});

  // [SECTION] switches (scripts and tests)
  bool fill = true;                   // advertisements load; off: every load fails
  bool earn = true;                   // a view closed after its countdown earns the reward
  bool closedTwice = false;           // the closed notification is delivered twice
  double loadSeconds = 1.2;           // how long a load takes
  double interstitialSeconds = 5;     // countdown of an interstitial
  double rewardedSeconds = 8;         // countdown of a rewarded advertisement
  AdPacing pacing;                    // off unless set (the game sets it from its configuration)
  bool interstitialCapped() const;    // an interstitial would report no fill now
  double clock() const { return clock_; }  // s of real time since the provider started

  void setPages(std::vector<HousePage> pages) { pages_ = std::move(pages); }
  const std::vector<HousePage>& pages() const { return pages_; }
  const ShowingAd* showing() const { return showing_ ? &*showing_ : nullptr; }
  const HousePage* showingPage() const;
  bool close();       // the close button: false (and nothing happens) while the countdown runs
  bool closeEarly();  // the back key: ends the view unearned; false when nothing shows
  void clickShowing();  // the page's button was pressed (counted, the view goes on)
  int clicks() const { return clicks_; }
  std::size_t listenerCount() const { return listeners_.size(); }
  int nativeClicks() const { return nativeClicks_; }
  const std::vector<std::string>& configuredIds() const { return configured_; }

  // [SECTION] AdService
  void configure(const std::string& appId) override { configured_.push_back(appId); }
  void prepareInterstitial(const std::string& placement) override { prepare(placement, AdKind::Interstitial); }
  void prepareRewarded(const std::string& placement) override { prepare(placement, AdKind::Rewarded); }
  bool isLoaded(const std::string& placement) const override;
  void show(const std::string& placement) override;
  void leaveOut(std::vector<std::string> tags) override { leftOut_ = std::move(tags); }
  int addListener(AdListener listener) override;
  void removeListener(int id) override;
  int createNative(const std::string& placement) override;
  void onNativeLoaded(int id, std::function<void()> loaded) override;
  void loadNative(int id) override;
  std::optional<NativeAdContent> nativeContent(int id) const override;
  void recordNativeClick(int id) override;
  void releaseNative(int id) override;

  // [SECTION] EngineSystem: loads and countdowns run on the real clock
  void afterUpdate(Engine& e) override { advance(e.time().unscaledDeltaTime); }
  void advance(double seconds);  // loads that finish, the countdown, then the queued notifications

 private:
  enum class State { Idle, Loading, Loaded };
  struct Slot {
    AdKind kind = AdKind::Interstitial;
    State state = State::Idle;
    double left = 0;  // seconds of loading left
  };
  struct Native {
    std::string placement;
    std::function<void()> loaded;
    bool loading = false;
    double left = 0;
    int page = -1;  // the page it shows once loaded
  };
  void prepare(const std::string& placement, AdKind kind);
  void finishView(bool earned);
  int nextPage();  // -1 when every page is left out
  bool servable(const HousePage& p) const;
  void queueError(const std::string& placement, const std::string& reason);

  std::vector<HousePage> pages_;
  std::map<std::string, Slot> slots_;
  std::map<int, Native> natives_;
  std::optional<ShowingAd> showing_;
  std::vector<std::pair<int, AdListener>> listeners_;
  std::deque<std::function<void()>> queued_;  // notifications for the next afterUpdate
  std::vector<std::string> configured_;
  std::vector<std::string> leftOut_;
  double clock_ = 0;                     // s of real time since the provider started
  double lastInterstitial_ = -1e18;      // when the last interstitial showed
  int nextId_ = 1;
  int pageTurn_ = 0;
  int clicks_ = 0;
  int nativeClicks_ = 0;
};

// The house provider of this engine, made on first use; install() also makes it the engine's
// advertising service and ticks it every frame.
HouseAdService& houseAds(Engine& engine);
HouseAdService& installHouseAds(Engine& engine, std::vector<HousePage> pages);
bool houseAdsInstalled(Engine& engine);

}  // namespace kb::services
