// The automation runner's words for the house advertisements: whether they load, earn and
// report twice, how interstitials are paced, closing the one that shows, and checking that one shows.
#include "ads/ScriptCommands.h"

#include "ads/HousePages.h"
#include "platform/runtime/Registry.h"
#include "platform/services/HouseAds.h"

namespace kb {

namespace {

services::HouseAdService& houseAdsOf(Engine& e) {
  if (!services::houseAdsInstalled(e)) return ads::installHouseAds(e);
  return services::houseAds(e);
}

// ad-fill, ad-earn and ad-twice: a switch of the house provider, on or off.
ScriptCommand onOff(const char* name, bool services::HouseAdService::*flag) {
  const std::string word = name;
  return {word, word + " on|off", 1, 1, [word, flag](ScriptStep& s, ScriptArgs a) {
            if (a[0] != "on" && a[0] != "off") return ScriptResult::error(word + " takes on or off");
            houseAdsOf(s.engine).*flag = a[0] == "on";
            return ScriptResult::ok();
          }};
}

// ad-pacing QUIET GAP: seconds from now without interstitials, and between two of them (0: no cap).
ScriptResult adPacing(ScriptStep& s, ScriptArgs a) {
  const std::optional<double> quiet = script::parseNumber(a[0]), gap = script::parseNumber(a[1]);
  if (!quiet || !gap || *quiet < 0 || *gap < 0)
    return ScriptResult::error("ad-pacing takes two numbers of seconds, 0 or more");
  services::HouseAdService& house = houseAdsOf(s.engine);
  house.pacing = {house.clock() + *quiet, *gap};
  return ScriptResult::ok();
}

ScriptResult adClose(ScriptStep& s, ScriptArgs) {
  services::HouseAdService& house = houseAdsOf(s.engine);
  const services::ShowingAd* a = house.showing();
  if (!a) return ScriptResult::error("ad-close: no advertisement is showing");
  if (!a->canClose())
    return ScriptResult::error("ad-close: the close button is not available for " + std::to_string(a->secondsLeft()) +
                               " s more (ad-close-early closes it unearned)");
  house.close();
  return ScriptResult::ok();
}

ScriptResult adCloseEarly(ScriptStep& s, ScriptArgs) {
  if (!houseAdsOf(s.engine).closeEarly()) return ScriptResult::error("ad-close-early: no advertisement is showing");
  return ScriptResult::ok();
}

ScriptResult adExpect(ScriptStep& s, ScriptArgs a) {
  if (a[0] != "showing" && a[0] != "none") return ScriptResult::error("ad-expect takes showing or none");
  const bool showing = houseAdsOf(s.engine).showing() != nullptr;
  if (showing != (a[0] == "showing"))
    return ScriptResult::failed(std::string("an advertisement is ") + (showing ? "showing" : "not showing") + ", expected " + a[0]);
  return ScriptResult::ok();
}

}  // namespace

void registerAdCommands(Registry& r) {
  r.addCommand(onOff("ad-fill", &services::HouseAdService::fill));
  r.addCommand(onOff("ad-earn", &services::HouseAdService::earn));
  r.addCommand(onOff("ad-twice", &services::HouseAdService::closedTwice));
  r.addCommand({"ad-pacing", "ad-pacing QUIET GAP", 2, 2, adPacing});
  r.addCommand({"ad-close", "ad-close", 0, 0, adClose});
  r.addCommand({"ad-close-early", "ad-close-early", 0, 0, adCloseEarly});
  r.addCommand({"ad-expect", "ad-expect showing|none", 1, 1, adExpect});
}

}  // namespace kb
