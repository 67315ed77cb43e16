/*
 * Builds the pages that advertise the game's own cars, workshop and radio, and links them to the
 * game by string tags. The same car tag marks a page, names an owned car to leave out, and tells a
 * pressed page which car to open. Ownership is read from the stored keys at each call, so a
 * purchase counts from the next one.
 */
#include "ads/HousePages.h"

#include "content/Cars.h"
#include "content/Texts.h"
#include "core/Hooks.h"
#include "core/StoredKeys.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"

namespace kb::ads {

namespace {
const std::string& t(std::string_view name) { return content::builtinTexts().get(name); }
std::string carTag(const content::CarInfo& c) { return "car:" + c.carName; }
}  // namespace

std::vector<services::HousePage> housePages() {
  std::vector<services::HousePage> pages;
  // three cars from across the roster: the first, the middle and the last
  const content::CarTable& cars = content::builtinCars();
  const int n = cars.count();
  const uint32_t carAccents[] = {0xd1532f, 0x2f7dd1, 0x7a3fd1};
  int made = 0;
  // Roster positions count from 1: 5 cars give 1, 3 and 5, while 2 cars give 1, 1 and 2.
  for (int index : {1, (n + 1) / 2, n}) {
    const content::CarInfo* c = cars.atRoster(index);
    // Drops the repeat that a short roster yields; made > 0 keeps back() off an empty list.
    if (!c || (made > 0 && pages.back().image == c->logo)) continue;
    pages.push_back({c->displayName, t("ads.CarPageBody"), t("ads.CarPageAction"), c->logo, carAccents[made % 3], carTag(*c)});
    ++made;
  }
  pages.push_back({t("ads.WorkshopTitle"), t("ads.WorkshopBody"), t("ads.WorkshopAction"), "gear", 0xe0951c, "workshop"});
  // The empty tag matches no branch of openHousePage(), so a press on this page opens nothing.
  pages.push_back({t("ads.RadioTitle"), t("ads.RadioBody"), t("ads.RadioAction"), "play", 0x23a36b, {}});
  return pages;
}

services::HouseAdService& installHouseAds(Engine& engine, bool newInstall) {
  services::HouseAdService& house = services::installHouseAds(engine, housePages());
  const Config& c = services::config(engine);
  house.pacing.quietSeconds = newInstall ? c.adQuietSeconds : 0;
  house.pacing.interstitialGapSeconds = c.adInterstitialGapSeconds;
  return house;
}

std::vector<std::string> ownedTags() {
  std::vector<std::string> tags;
  const content::CarTable& cars = content::builtinCars();
  for (int i = 1; i <= cars.count(); ++i)
    if (const content::CarInfo* c = cars.atRoster(i); c && SecurePrefs::GetInt(keys::carOwned(c->carName)) == 1)
      tags.push_back(carTag(*c));
  return tags;
}

void leaveOutOwned(Engine& engine) { services::ads(engine).leaveOut(ownedTags()); }

void openHousePage(Engine& engine, const std::string& tag) {
  Scene* scene = engine.activeScene();
  GarageMenu* menu = scene ? scene->findObjectOfType<GarageMenu>(true) : nullptr;
  if (!menu) return;  // outside the garage the card has nothing to open
  // The four characters taken off are the prefix carTag() puts on, so the two must change
  // together.
  if (tag.rfind("car:", 0) == 0) menu->showCarForSale(tag.substr(4));
  else if (tag == "workshop") menu->openWorkshop();
}

}  // namespace kb::ads
