#pragma once
// The house advertisement on screen: the whole window, the page's picture on a band of its
// colour at the left, the badge, title, line and button at the right (Persian reads from there),
// and the countdown at the top left that turns into the close button when it reaches zero. The
// back key (Esc) closes it early, unearned. While it shows, the game's UI under it gets no input.
#include "platform/services/HouseAds.h"

namespace kb::client {

class Fonts;

// Draws the showing advertisement, if any, in the current ImGui frame; returns whether one showed.
bool drawHouseAd(services::HouseAdService& ads, const Fonts& fonts, float width, float height, bool escape);

}  // namespace kb::client
