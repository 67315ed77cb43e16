/*
 * Moves plate text between the workshop's input field and the car's look hub, charging gems on the
 * way back. A purchase runs in a fixed order: find the wallet, check the text, take the gems, then
 * shape the text and hand it to the hub.
 */
#include "customization/plates/PlateChanger.h"

#include "core/TCoin.h"
#include "core/TextPrice.h"
#include "customization/CarCustom.h"
#include "customization/workshop/CustomizePanel.h"
#include "platform/runtime/Registry.h"
#include "platform/text/PersianText.h"

namespace kb {
void PlateChanger::showCarPlate() {
  if (!InputTxt || !customizePanel) return;
  if (CarCustom* hub = customizePanel->carCustom()) InputTxt->setText(hub->CarPlate);
}

void PlateChanger::ChangeText() {
  TextPrice* price = Shop ? Shop->GetComponent<TextPrice>() : nullptr;
  // PriceTXT wins over a wallet on Shop; with neither, the purchase ends without a sound.
  TCoin* wallet = PriceTXT ? PriceTXT : (Shop ? Shop->GetComponent<TCoin>() : nullptr);
  if (!wallet) return;
  const std::string typed = InputTxt ? InputTxt->text() : std::string();
  if (!validPlateText(typed)) {
    // nothing charged for a text no plate can hold
    if (price) price->PlaySound(0);
    return;
  }
  // A failed spend opens the shop and leaves both PlateTxt and the car's plate as they were.
  if (!wallet->trySpend(Currency::Gems, PlatePrice)) {
    if (price) {
      price->OpenShop();
      price->PlaySound(0);
    }
  } else {
    // shaping a text that is shaped already leaves it as it is, so an unchanged plate stays readable
    PlateTxt = text::display(typed);
    if (CarCustom* hub = customizePanel ? customizePanel->carCustom() : nullptr) hub->setPlateText(PlateTxt);
    if (price) price->PlaySound(2);
  }
  // Reached after a paid and a refused purchase alike, but not after invalid text.
  wallet->RefreshData();
}

// [SECTION] registration

void registerPlateChanger(Registry& r) {
  r.add<PlateChanger>("PlateChanger")
      .field("customizePanel", &PlateChanger::customizePanel)
      .field("InputTxt", &PlateChanger::InputTxt)
      .field("PlateTxt", &PlateChanger::PlateTxt)
      .field("PlatePrice", &PlateChanger::PlatePrice)
      .field("Shop", &PlateChanger::Shop)
      .field("PriceTXT", &PlateChanger::PriceTXT)
      .op("SetPlateUI", &PlateChanger::showCarPlate)
      .op("ChangeText", &PlateChanger::ChangeText);
}

}  // namespace kb
