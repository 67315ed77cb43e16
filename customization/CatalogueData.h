#pragma once
// The workshop's part catalogues as the content data describes them (content/catalogue.json,
// embedded at build time): one slot per workshop panel, each with the mount markers it fits its
// entry at and its entries in browsing order. Entry 0 of a slot is the stock part.
//
// Every entry is a car part template named slot + index ("Spoiler3"); its instances are
// "Spoiler3(Clone)", which is the name the ownership key is made from.
//
// A bad catalogue is not worked around: the loader throws CatalogueError naming the file and the
// key path ("catalogue.json: slots[2].entries[1].price: expected a whole number").
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kb::customization {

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

struct CatalogueSlot {
  std::string slot;                 // "Spoiler": names the slot object, the entries' templates and the saved key
  std::string flag;                 // the car's slot flag it needs; empty: every car has the slot
  std::string panel;                // the workshop panel ("SpoilerScript")
  std::string title;                // Persian, the panel's heading
  std::vector<std::string> mounts;  // mount marker names, in fitting order
  bool multi = false;               // one choice per mount marker (else one choice fitted at every marker)
  std::vector<CatalogueEntry> entries;

  std::string objectName() const { return slot + "Parts"; }  // the slot object on the car
  std::string templateName(std::size_t i) const { return slot + std::to_string(i); }
};

struct Catalogue {
  std::vector<CatalogueSlot> slots;
  const CatalogueSlot* find(std::string_view slot) const;  // nullptr when there is none
};

Catalogue loadCatalogue(std::string_view jsonText, std::string_view fileName = "catalogue.json");
const Catalogue& builtinCatalogue();  // the embedded file, loaded once

}  // namespace kb::customization
