#pragma once
// The city's rewarded offers (Offers.cpp): the offers button and menu, the offer panels "AskGas",
// "AskPenu", "AskRepair", "AskSuspension", "AskEngine", "AskCarWash" (each: watch an
// advertisement or pay instead), the advertisement cover and notices, the trial's countdown
// holder, the pay-with-advertisement button of each gas station's panel, and the object
// "RewardedScene" that runs them.
#include <string>

#include "platform/runtime/Scene.h"

namespace kb::ui {
class Button;
}

namespace kb::build::cityhud {

// Builds everything above on the canvas; call it after the HUD, the gas stations and the
// pneumatics panel exist (it wires itself to them).
void offers(Scene& s, GameObject& canvas);
// Opens the offer panel `name` ("AskCarWash" from the wash's entry button); false when absent.
bool openOffer(Scene& s, const std::string& name);
// Makes a button open an offer panel instead of whatever it did.
void bindOffer(ui::Button& b, const std::string& name);

}  // namespace kb::build::cityhud
