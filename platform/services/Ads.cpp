/*
 * Plays the part of an advertising provider in memory. A placement marked as loaded can be shown
 * once; showing uses it up and tells the listeners that it closed. Native advertisements run
 * separately: create, set a handler, load, read the content, release. Handlers are called directly
 * inside show and loadNative, so they may change the lists being walked, and both paths guard
 * against that.
 */
#include "platform/services/Ads.h"

#include <algorithm>

namespace kb::services {

bool OfflineAdService::isLoaded(const std::string& placement) const {
  return std::find(loaded.begin(), loaded.end(), placement) != loaded.end();
}

void OfflineAdService::setLoaded(const std::string& placement, bool on) {
  // Removing first keeps a placement in the list at most once, even when it is set twice.
  loaded.erase(std::remove(loaded.begin(), loaded.end(), placement), loaded.end());
  if (on) loaded.push_back(placement);
}

void OfflineAdService::show(const std::string& placement) {
  if (!isLoaded(placement)) return;
  shown.push_back(placement);
  // Used up before the listeners hear of it, so a listener that shows the same placement again
  // gets nothing unless it was loaded anew.
  setLoaded(placement, false);
  deliverClosed(placement, rewardViews);
}

void OfflineAdService::deliverClosed(const std::string& placement, bool rewarded) {
  auto ls = listeners_;  // a listener may remove itself (or another) while being told
  for (auto& [id, l] : ls) {
    // The copy keeps the loop valid, while this look at the live list skips listeners removed
    // meanwhile. Listeners added meanwhile are not told.
    const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(), [&](auto& p) { return p.first == id; });
    if (stillThere && l.onRewardedClosed) l.onRewardedClosed(placement, AdReward{rewarded});
  }
}

int OfflineAdService::addListener(AdListener listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  // Listeners and native advertisements draw from one counter, so an id never belongs to both.
  return nextId_++;
}

void OfflineAdService::removeListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& p) { return p.first == id; }),
                   listeners_.end());
}

int OfflineAdService::createNative(const std::string&) {
  natives_.push_back(Native{nextId_, {}, false});
  return nextId_++;
}

void OfflineAdService::onNativeLoaded(int id, std::function<void()> fn) {
  for (Native& n : natives_)
    if (n.id == id) n.loaded = std::move(fn);
}

void OfflineAdService::loadNative(int id) {
  if (!nativeFill) return;
  for (Native& n : natives_)
    if (n.id == id) {
      n.done = true;
      if (n.loaded) {
        auto fn = n.loaded;  // the handler may release the advertisement
        fn();
      }
      // Leaving at once matters: the handler may have changed natives_, which would make the
      // loop's position invalid.
      return;
    }
}

// Reads nativeFill at the time of the call, so changing it later also changes what an already
// loaded advertisement offers.
std::optional<NativeAdContent> OfflineAdService::nativeContent(int id) const {
  for (const Native& n : natives_)
    if (n.id == id && n.done) return nativeFill;
  return std::nullopt;
}

void OfflineAdService::releaseNative(int id) {
  natives_.erase(std::remove_if(natives_.begin(), natives_.end(), [id](const Native& n) { return n.id == id; }), natives_.end());
}

}  // namespace kb::services
