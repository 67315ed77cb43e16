#include "platform/services/Services.h"

namespace kb::services {
namespace {
AdService* current = nullptr;
Config& configStore() {
  static Config c;
  return c;
}
}  // namespace

OfflineAdService& offlineAds() {
  static OfflineAdService s;
  return s;
}

AdService& ads() { return current ? *current : offlineAds(); }
void setAds(AdService* service) { current = service; }
const Config& config() { return configStore(); }
void setConfig(const Config& c) { configStore() = c; }

}  // namespace kb::services
