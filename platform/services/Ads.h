#pragma once
// The advertising service as the game sees it: configure, prepare and show interstitial and
// rewarded advertisements per placement, a listener for its four notifications, and native
// advertisements that fill a panel of the game's own. The provider behind it is chosen by the
// client; the built-in offline provider loads nothing unless a test tells it to.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kb::services {

struct AdReward {
  bool rewarded = false;  // the view earned the reward
};

// Notifications arrive on the main thread, between the frame's updates and its delayed calls.
struct AdListener {
  std::function<void(const std::string& placement, const std::string& reason)> onError;
  std::function<void(const std::string& placement)> onInterstitialLoaded;
  std::function<void(const std::string& placement)> onRewardedLoaded;
  std::function<void(const std::string& placement, const AdReward& reward)> onRewardedClosed;
};

// What a native advertisement offers the panel that shows it.
struct NativeAdContent {
  std::string headline;
  std::string description;
  std::string callToAction;
  std::string image;  // sprite name of its picture
  std::string tag;    // what it advertises, when the provider knows (the house pages' tags)
};

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void configure(const std::string& appId) = 0;
  virtual void prepareInterstitial(const std::string& placement) = 0;
  virtual void prepareRewarded(const std::string& placement) = 0;
  virtual bool isLoaded(const std::string& placement) const = 0;
  virtual void show(const std::string& placement) = 0;  // does nothing unless loaded
  // Content the game asks the provider not to advertise (its house pages' tags: a car the player
  // owns). A provider without such a setting ignores it.
  virtual void leaveOut(std::vector<std::string> /*tags*/) {}
  virtual int addListener(AdListener listener) = 0;     // returns an id
  virtual void removeListener(int id) = 0;

  // [SECTION] native advertisements, by the id createNative hands out
  virtual int createNative(const std::string& placement) = 0;
  virtual void onNativeLoaded(int id, std::function<void()> loaded) = 0;  // replaces an earlier one
  virtual void loadNative(int id) = 0;
  virtual std::optional<NativeAdContent> nativeContent(int id) const = 0;  // nothing until loaded
  virtual void recordNativeClick(int id) = 0;
  virtual void releaseNative(int id) = 0;  // its loaded notification is never delivered after this
};

// Offline provider: remembers what was asked, loads nothing unless told to (tests and the
// runner can make a placement "loaded" and decide how a rewarded view ends).
class OfflineAdService : public AdService {
 public:
  void configure(const std::string& appId) override { configuredIds.push_back(appId); }
  void prepareInterstitial(const std::string& placement) override { prepared.push_back(placement); }
  void prepareRewarded(const std::string& placement) override { prepared.push_back(placement); }
  bool isLoaded(const std::string& placement) const override;
  void show(const std::string& placement) override;
  int addListener(AdListener listener) override;
  void removeListener(int id) override;
  int createNative(const std::string& placement) override;
  void onNativeLoaded(int id, std::function<void()> loaded) override;
  void loadNative(int id) override;  // loads at once when nativeFill holds content
  std::optional<NativeAdContent> nativeContent(int id) const override;
  void recordNativeClick(int id) override { nativeClicks.push_back(id); }
  void releaseNative(int id) override;

  void setLoaded(const std::string& placement, bool loaded);
  // Every listener's closed notification for placement, as a provider would deliver it.
  void deliverClosed(const std::string& placement, bool rewarded);
  std::size_t listenerCount() const { return listeners_.size(); }
  bool rewardViews = true;  // a rewarded view ends with the reward
  std::optional<NativeAdContent> nativeFill;
  std::vector<std::string> configuredIds, prepared, shown, loaded;
  std::vector<int> nativeClicks;

 private:
  struct Native {
    int id = 0;
    std::function<void()> loaded;
    bool done = false;
  };
  std::vector<std::pair<int, AdListener>> listeners_;
  std::vector<Native> natives_;
  int nextId_ = 1;
};

}  // namespace kb::services
