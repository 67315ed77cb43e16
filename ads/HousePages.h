#pragma once
// The game's own advertisements for the house provider: cars of the roster, the workshop and the
// radio, in Persian (texts group "ads").
#include <vector>

#include "platform/services/HouseAds.h"

namespace kb::ads {

std::vector<services::HousePage> housePages();
// Makes the house provider the engine's advertising service, serving housePages(), paced as the
// configuration says (the quiet start only for a new install).
services::HouseAdService& installHouseAds(Engine& engine, bool newInstall = false);
// The tags of what the player has and needs no advertisement for: the cars it owns.
std::vector<std::string> ownedTags();
// Tells the engine's advertising service to leave those out; called before every advertisement.
void leaveOutOwned(Engine& engine);
// What a pressed house page opens in the game: "car:NAME" the garage roster on that car,
// "workshop" the workshop; anything else nothing.
void openHousePage(Engine& engine, const std::string& tag);

}  // namespace kb::ads
