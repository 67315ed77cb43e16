#include "platform/services/Ads.h"

#include <algorithm>

namespace kb::services {

bool OfflineAdService::isLoaded(const std::string& placement) const {
  return std::find(loaded.begin(), loaded.end(), placement) != loaded.end();
}

void OfflineAdService::setLoaded(const std::string& placement, bool on) {
  loaded.erase(std::remove(loaded.begin(), loaded.end(), placement), loaded.end());
  if (on) loaded.push_back(placement);
}

void OfflineAdService::show(const std::string& placement) {
  if (!isLoaded(placement)) return;
  shown.push_back(placement);
  setLoaded(placement, false);
  auto ls = listeners_;
  for (auto& [id, l] : ls)
    if (l.onRewardedClosed) l.onRewardedClosed(placement, AdReward{rewardViews});
}

int OfflineAdService::addListener(AdListener listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void OfflineAdService::removeListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& p) { return p.first == id; }),
                   listeners_.end());
}

}  // namespace kb::services
