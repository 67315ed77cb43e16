#pragma once
// The platform services the game reaches by role. The executable installs them at start-up;
// until then (tests) the offline ad provider and the default configuration serve.
#include "platform/config/Config.h"
#include "platform/services/Ads.h"

namespace kb::services {

AdService& ads();
const Config& config();
void setAds(AdService* service);       // nullptr: back to the built-in offline provider
void setConfig(const Config& config);
OfflineAdService& offlineAds();        // the built-in provider

}  // namespace kb::services
