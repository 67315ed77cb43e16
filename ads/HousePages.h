#pragma once
// The game's own advertisements for the house provider: cars of the roster, the workshop and the
// radio, in Persian (texts group "ads").
#include <vector>

#include "platform/services/HouseAds.h"

namespace kb::ads {

std::vector<services::HousePage> housePages();
// Makes the house provider the engine's advertising service, serving housePages().
services::HouseAdService& installHouseAds(Engine& engine);

}  // namespace kb::ads
