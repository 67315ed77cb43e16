/*
 * Requests one native advertisement, fills a panel of the game with it and passes presses on. The
 * service keeps the advertisement and this component holds its id, so loading, reading, clicking
 * and releasing all go through that id.
 */
#include "ads/NativeAds.h"

#include "ads/HousePages.h"
#include "platform/log/Log.h"
#include "platform/runtime/GameObject.h"
#include "platform/services/Services.h"
#include "platform/text/PersianText.h"

namespace kb {

void NativeAds::start() { Invoke("RequestNative", 0.3f); }

void NativeAds::RequestNative() {
  services::AdService& ads = services::ads(engine());
  if (placement.empty()) placement = services::config(engine()).adNativePlacement;
  // The old advertisement is given back first, since its id is overwritten below and could not be
  // released later.
  if (native) ads.releaseNative(native);
  ads::leaveOutOwned(engine());
  native = ads.createNative(placement);
  std::weak_ptr<LifeToken> alive = lifeToken();
  // Registered before loadNative(), so a load that completes at once is not missed; the life token
  // stops the callback once the component is gone.
  ads.onNativeLoaded(native, [this, alive] {
    if (auto t = alive.lock(); t && t->alive) onLoaded();
  });
  ads.loadNative(native);
}

void NativeAds::onLoaded() {
  std::optional<services::NativeAdContent> c = services::ads(engine()).nativeContent(native);
  if (!c) return;
  if (AdPanel) AdPanel->SetActive(true);
  auto put = [](ui::Text* t, const std::string& s) {
    if (!t) return;
    // Shaped here and flagged as such, so the widget need not shape it again.
    t->text = text::shape(s);
    t->alreadyShaped = true;
  };
  put(HeadLineTxt, c->headline);
  put(DescriptionTxt, c->description);
  put(CallToActionTxt, c->callToAction);
  IconTexture2D = c->image;
  mySprite = c->image;
  if (myImage) myImage->sprite = mySprite;
  log::line("Native ad headline: " + c->headline);
}

void NativeAds::ClickAd() {
  if (!native) return;
  services::AdService& ads = services::ads(engine());
  ads.recordNativeClick(native);
  // our own pages open what they show (a network's would open the advertiser's page)
  if (std::optional<services::NativeAdContent> c = ads.nativeContent(native)) ads::openHousePage(engine(), c->tag);
}

void NativeAds::onDestroy() {
  if (native) services::ads(engine()).releaseNative(native);
  native = 0;
}

}  // namespace kb
