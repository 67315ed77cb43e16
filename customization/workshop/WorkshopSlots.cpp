/*
 * Keeps object pointers in vectors parallel to the catalogue's slot lists: index i in both means
 * the same slot, which is how a name leads to its object.
 */
#include "customization/workshop/WorkshopSlots.h"

#include "platform/runtime/GameObject.h"

namespace kb {

// Built on the first call and then kept, so every instance shares one order.
const std::vector<const content::CatalogueSlot*>& WorkshopSlots::buttonSlots() {
  static const auto list = content::builtinCatalogue().buttonSlots();
  return list;
}

const std::vector<const content::CatalogueSlot*>& WorkshopSlots::panelSlots() {
  static const auto list = content::builtinCatalogue().panelSlots();
  return list;
}

WorkshopSlots::WorkshopSlots() : buttons_(buttonSlots().size(), nullptr), panels_(panelSlots().size(), nullptr) {}

GameObject* WorkshopSlots::button(std::string_view name) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttonSlots()[i]->button == name) return buttons_[i];
  return nullptr;
}

GameObject* WorkshopSlots::panel(std::string_view name) const {
  for (std::size_t i = 0; i < panels_.size(); ++i)
    if (panelSlots()[i]->panel == name) return panels_[i];
  return nullptr;
}

// Panels already set are kept, so calling this again only retries the missing ones.
void WorkshopSlots::findPanels(GameObject& root) {
  for (std::size_t i = 0; i < panels_.size(); ++i)
    if (!panels_[i]) panels_[i] = root.findDeep(panelSlots()[i]->panel);
}

}  // namespace kb
