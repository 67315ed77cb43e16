#pragma once
// The catalogue on a car: the slot objects with their slot components, and the templates of the
// catalogue entries they fit. One call from where the car templates are made:
//
//   customization::attachCatalogue(root, car);   // root: the car object, car: its table row
//
// Slots the car's flags do not offer are left off; the slots without a flag are on every car.
// The rims and tyres slots take over the drawing of the first four wheels.
#include "content/CarInfo.h"
#include "content/Catalogue.h"

namespace kb {
class GameObject;
class Resources;
}  // namespace kb

namespace kb::customization {

using content::Catalogue;
using content::CatalogueEntry;
using content::CatalogueSlot;
using content::builtinCatalogue;

void attachCatalogue(GameObject& root, const content::CarInfo& car, const Catalogue& catalogue = builtinCatalogue());

// One template per entry ("Spoiler3"), built for the car model and marker it is fitted at.
void ensureCatalogueTemplates(Resources& res, const Catalogue& catalogue = builtinCatalogue());

// The car's tags whose slots fit the stored choices; any other car (traffic, police, opponents)
// shows the stock parts and never reads the player's choices.
bool fitsStoredParts(const GameObject& car);

}  // namespace kb::customization
