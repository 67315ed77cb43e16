#pragma once
// The platform services the game reaches by role, each engine its own. The executable installs
// them at start-up; until then (tests) the offline ad provider and the default configuration serve.
//   services::ads(engine()).configure(services::config(engine()).adAppId);
#include "platform/config/Config.h"
#include "platform/services/Ads.h"

namespace kb {
class Engine;
}

namespace kb::services {

AdService& ads(Engine& engine);
const Config& config(Engine& engine);
void setAds(Engine& engine, AdService* service);       // nullptr: back to the built-in offline provider
void setConfig(Engine& engine, const Config& config);
OfflineAdService& offlineAds(Engine& engine);          // the built-in provider

}  // namespace kb::services
