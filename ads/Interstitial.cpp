/*
 * Loads an interstitial ahead of time and shows it on request. Both start methods settle the
 * placement and go through prepare(); Show() then acts only on what has loaded, and onDestroy()
 * gives the listener back.
 */
#include "ads/Interstitial.h"

#include "ads/HousePages.h"
#include "platform/log/Log.h"
#include "platform/services/Services.h"

namespace kb {

void InterstitialAd::start() {
  const Config& c = services::config(engine());
  if (appId.empty()) appId = c.adInterstitialAppId;
  if (placement.empty()) placement = c.adInterstitialPlacement;
  prepare(true);
}

void InterstititalScene::start() {
  if (placement.empty()) placement = services::config(engine()).adInterstitialScenePlacement;
  prepare(false);
}

void InterstitialAd::prepare(bool configure) {
  services::AdService& ads = services::ads(engine());
  if (configure) ads.configure(appId);
  ads::leaveOutOwned(engine());
  ads.prepareInterstitial(placement);
  // A second prepare() asks for the placement again but must not add a second listener, which
  // would log each error twice.
  if (listener) return;
  services::AdListener l;
  // Captured by copy, so the callback never touches this component.
  const std::string mine = placement;
  l.onError = [mine](const std::string& p, const std::string& reason) {
    if (p == mine) log::line("placement: " + p + " error: " + reason);
  };
  listener = ads.addListener(std::move(l));
}

void InterstitialAd::Show() {
  services::AdService& ads = services::ads(engine());
  ads::leaveOutOwned(engine());  // a car bought since the load is not advertised either
  if (ads.isLoaded(placement)) ads.show(placement);
}

void InterstitialAd::onDestroy() {
  if (listener) services::ads(engine()).removeListener(listener);
  listener = 0;
}

}  // namespace kb
