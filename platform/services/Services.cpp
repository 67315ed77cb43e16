/*
 * Keeps one Installed record per engine, which all the accessors read or write; ads() falls back
 * to the record's offline provider while no service is set.
 */
#include "platform/services/Services.h"

#include "platform/runtime/Engine.h"

namespace kb::services {
namespace {
struct Installed {
  AdService* ads = nullptr;  // not owned
  OfflineAdService offline;
  Config config;
};
Installed& of(Engine& e) { return e.service<Installed>(); }
}  // namespace

OfflineAdService& offlineAds(Engine& e) { return of(e).offline; }
AdService& ads(Engine& e) {
  Installed& s = of(e);
  return s.ads ? *s.ads : s.offline;
}
// The caller keeps ownership, so the service must outlive its use here.
void setAds(Engine& e, AdService* service) { of(e).ads = service; }
const Config& config(Engine& e) { return of(e).config; }
void setConfig(Engine& e, const Config& c) { of(e).config = c; }

}  // namespace kb::services
