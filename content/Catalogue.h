#pragma once
// The workshop's slots as the content data describes them (content/catalogue.json, embedded at
// build time): the one table every part of the game reads a slot from. One slot per workshop
// panel, each with the car's flag it needs, its panel and grid button, the part shape its entries
// are made with, the mount markers it fits its entry at and its entries in browsing order. Entry 0
// of a slot is the stock part.
//
// Every entry is a car part template named slot + index ("Spoiler3"); its instances are
// "Spoiler3(Clone)", which is the name the ownership key is made from.
//
// A bad catalogue is not worked around: the loader throws CatalogueError naming the file and the
// key path ("catalogue.json: slots[2].entries[1].price: expected a whole number").
#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kb::content {

class CatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CatalogueEntry {
  std::string name;         // Persian, logical order
  int price = 0;            // coins, or gems with payWithGem
  bool payWithGem = false;
  bool hasEx = false;       // the price display is repeated 1 s and 2 s after the entry wakes
};

// A mount marker the car model does not make itself: placed in the frame of one it makes.
struct MountPlace {
  std::string near;                   // the marker it is placed from ("HoodPos")
  std::array<float, 3> offset{};      // m, in that marker's frame
};

struct CatalogueSlot {
  std::string slot;                 // "Spoiler": names the slot object, the entries' templates and the saved key
  std::string flag;                 // the car's slot flag it needs; empty: every car has the slot
  std::string panel;                // the workshop panel ("SpoilerScript")
  std::string button;               // the workshop grid's button that opens the panel ("SpoilerBtn"); empty: none
  std::string title;                // Persian, the panel's heading
  std::string shape;                // the part shape its entries are made with ("spoiler"); empty: nothing drawn
  std::vector<std::string> mounts;  // mount marker names, in fitting order
  std::map<std::string, MountPlace> places;  // markers of `mounts` the car model does not make, by name
  bool multi = false;               // one choice per mount marker (else one choice fitted at every marker)
  std::vector<CatalogueEntry> entries;

  std::string objectName() const { return slot + "Parts"; }  // the slot object on the car
  std::string templateName(std::size_t i) const { return slot + std::to_string(i); }
};

struct Catalogue {
  std::vector<CatalogueSlot> slots;
  const CatalogueSlot* find(std::string_view slot) const;  // nullptr when there is none
  const CatalogueSlot* byPanel(std::string_view panel) const;
  // The slots with a grid button, in the grid's order: those with a flag first, then the others,
  // each group in the table's order.
  std::vector<const CatalogueSlot*> buttonSlots() const;
  // The slot panels in the same order: the slots with a flag first, then the others.
  std::vector<const CatalogueSlot*> panelSlots() const;
};

Catalogue loadCatalogue(std::string_view jsonText, std::string_view fileName = "catalogue.json");
const Catalogue& builtinCatalogue();  // the embedded file, loaded once

}  // namespace kb::content
