#pragma once
// The garage's advertisements (GarageAds.cpp): a native advertisement card beside the main menu
// ("NativeAdPanel", hidden until one has loaded) and the scene-change interstitial
// ("InterstititalScene") shown when the player sets off for the city.
#include "scenes/garage/Garage.h"

namespace kb::build::garage {

void garageAds(Garage& g, GameObject& mainMenu, GameObject& startGame);

}  // namespace kb::build::garage
