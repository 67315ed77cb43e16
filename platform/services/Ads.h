#pragma once
// The advertising service as the game sees it: configure, prepare and show interstitial and
// rewarded advertisements per placement, and a listener for its four notifications. The
// provider behind it is chosen by the client; headless runs use the offline provider.
#include <functional>
#include <string>
#include <vector>

namespace kb::services {

struct AdReward {
  bool rewarded = false;  // the view earned the reward
};

struct AdListener {
  std::function<void(const std::string& placement, const std::string& reason)> onError;
  std::function<void(const std::string& placement)> onInterstitialLoaded;
  std::function<void(const std::string& placement)> onRewardedLoaded;
  std::function<void(const std::string& placement, const AdReward& reward)> onRewardedClosed;
};

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void configure(const std::string& appId) = 0;
  virtual void prepareInterstitial(const std::string& placement) = 0;
  virtual void prepareRewarded(const std::string& placement) = 0;
  virtual bool isLoaded(const std::string& placement) const = 0;
  virtual void show(const std::string& placement) = 0;
  virtual int addListener(AdListener listener) = 0;  // returns an id
  virtual void removeListener(int id) = 0;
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

  void setLoaded(const std::string& placement, bool loaded);
  bool rewardViews = true;  // a rewarded view ends with the reward
  std::vector<std::string> configuredIds, prepared, shown, loaded;

 private:
  std::vector<std::pair<int, AdListener>> listeners_;
  int nextId_ = 1;
};

}  // namespace kb::services
