#include "customization/Register.h"

#include "customization/CarCustom.h"
#include "customization/catalogue/BodyVinyl.h"
#include "customization/catalogue/BuyItem.h"
#include "customization/catalogue/CatalogueSlots.h"
#include "customization/catalogue/CustomizeBtns.h"
#include "customization/catalogue/Fittings.h"
#include "customization/catalogue/Killometr.h"
#include "customization/catalogue/RandomParts.h"
#include "customization/catalogue/UnderLight.h"
#include "customization/paint/ColorPreview.h"
#include "customization/paint/GetClr.h"
#include "customization/paint/RandomColors.h"
#include "customization/plates/PlateChanger.h"
#include "customization/stickers/BuySticker.h"
#include "customization/stickers/Move.h"
#include "customization/stickers/OrderManager.h"
#include "customization/stickers/Sticker.h"
#include "customization/workshop/CameraMovment.h"
#include "customization/workshop/CustomizePanel.h"
#include "customization/workshop/WheelTransformSlider.h"

namespace kb {

// Each source registers its own types beside them (a `register…` function at its end).
void registerCustomization(Registry& r) {
  // the part catalogue: the slots, the entries' price and ownership, the catalogue buttons, the
  // fittings that keep fitted parts in place, random parts
  registerCatalogueSlots(r);
  registerBuyItem(r);
  registerCustomizeBtns(r);
  registerFittings(r);
  registerRandomParts(r);
  // the look hub, the plates and the plate hider
  registerCarCustom(r);
  // the workshop screen, its panels and the entries that change the car's materials
  registerCustomizePanel(r);
  registerWheelTransformSlider(r);
  registerPlateChanger(r);
  registerCameraMovment(r);
  registerColorPreview(r);
  registerBodyVinyl(r);
  registerGetClr(r);
  registerUnderLight(r);
  registerKillometr(r);
  registerRandomColors(r);
  // the stickers
  registerSticker(r);
  registerMove(r);
  registerOrderManager(r);
  registerBuySticker(r);
}

}  // namespace kb
