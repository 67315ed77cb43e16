#pragma once
// The workshop's slot lookup: the grid button and the panel of every catalogue slot that has
// them, kept in the catalogue's order (slots with a flag first, as the grid shows them) and found
// by the names the catalogue gives them ("SpoilerBtn", "SpoilerScript"). A new slot in the
// catalogue is a new button and panel here, with no code to change.
#include <cstddef>
#include <string_view>
#include <vector>

#include "content/Catalogue.h"

namespace kb {

class GameObject;

class WorkshopSlots {
 public:
  WorkshopSlots();

  // The slots with a grid button, in the grid's order; and every slot, in the same order.
  static const std::vector<const content::CatalogueSlot*>& buttonSlots();
  static const std::vector<const content::CatalogueSlot*>& panelSlots();

  GameObject* button(std::string_view name) const;  // nullptr when absent or no slot's button
  GameObject* panel(std::string_view name) const;   // nullptr when absent or no slot's panel
  GameObject*& buttonAt(std::size_t i) { return buttons_[i]; }  // by buttonSlots() index
  GameObject*& panelAt(std::size_t i) { return panels_[i]; }    // by panelSlots() index
  const std::vector<GameObject*>& buttons() const { return buttons_; }
  const std::vector<GameObject*>& panels() const { return panels_; }

  void findPanels(GameObject& root);  // the panels not set yet, looked up by name below root

 private:
  std::vector<GameObject*> buttons_;
  std::vector<GameObject*> panels_;
};

}  // namespace kb
