#include "customization/PlateChanger.h"

#include "core/TCoin.h"
#include "core/TextPrice.h"
#include "customization/CustomizePanel.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/text/PersianText.h"

namespace kb {
void PlateChanger::SetPlateUI() {
  if (!InputTxt || !customizePanel) return;
  Component* hub = customizePanel->carCustom();
  const TypeInfo* t = hub ? engine().registry().of(*hub) : nullptr;
  const FieldInfo* f = t ? t->field("CarPlate") : nullptr;
  if (!f) return;
  const Value v = f->get(*hub);
  if (auto* s = v.get<std::string>()) InputTxt->setText(*s);
}

void PlateChanger::ChangeText() {
  TextPrice* price = Shop ? Shop->GetComponent<TextPrice>() : nullptr;
  TCoin* wallet = PriceTXT ? PriceTXT : (Shop ? Shop->GetComponent<TCoin>() : nullptr);
  if (!wallet) return;
  const std::string typed = InputTxt ? InputTxt->text() : std::string();
  if (!validPlateText(typed)) {
    // nothing charged for a text no plate can hold
    if (price) price->PlaySound(0);
    return;
  }
  if (!wallet->trySpend(Currency::Gems, PlatePrice)) {
    if (price) {
      price->OpenShop();
      price->PlaySound(0);
    }
  } else {
    // shaping a text that is shaped already leaves it as it is, so an unchanged plate stays readable
    PlateTxt = text::display(typed);
    if (Component* hub = customizePanel ? customizePanel->carCustom() : nullptr) {
      const Value arg(PlateTxt);
      engine().registry().call(*hub, "Plate", std::span<const Value>(&arg, 1));
    }
    if (price) price->PlaySound(2);
  }
  wallet->RefreshData();
}

}  // namespace kb
