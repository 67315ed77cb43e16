#include "scenes/CarTemplates.h"

#include <algorithm>
#include <cmath>

#include "customization/CarCustom.h"
#include "customization/catalogue/CarCatalogue.h"
#include "customization/paint/ColorPreview.h"
#include "customization/stickers/Sticker.h"
#include "drive/VehicleSound.h"
#include "models/cars/CarBuilder.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "platform/simulation/VehicleLook.h"
#include "tuning/DashboardInputs.h"
#include "tuning/ItemProperty.h"

namespace kb {
namespace {

// The instruments the car builder put on the dashboard, fed from the car.
void dashboard(GameObject& root) {
  auto* d = root.AddComponent<DashboardInputs>();
  d->Clock = root.findDeep("DashboadrClock");
  d->turboGauge = root.findDeep("TurboGauge");
  d->NOSGauge = root.findDeep("NOSGauge");
  auto* needles = root.AddComponent<TurboNeddle>();
  needles->BoostNeedle = root.findDeep("BoostNeedle");
  needles->NoSNeedle = root.findDeep("NoSNeedle");
  auto* g = root.AddComponent<DashboardGauges>();
  g->dashboard = d;
  g->SpeedNeedle = root.findDeep("SpeedNeedle");
  g->RpmNeedle = root.findDeep("RpmNeedle");
  g->GearText = root.findDeep("GearText");
  g->AbsLight = root.findDeep("AbsLight");
  g->EspLight = root.findDeep("EspLight");
  g->ParkLight = root.findDeep("ParkLight");
  g->HeadlightLight = root.findDeep("HeadlightLight");
  g->LeftIndicator = root.findDeep("LeftIndicator");
  g->RightIndicator = root.findDeep("RightIndicator");
  g->Interior = root.findChild("Interior");
  g->InteriorLow = root.findChild("InteriorLow");
  if (auto* vc = root.GetComponent<VehicleController>()) {
    // the dial's scale: the car's top speed and its engine's limit, in round figures
    g->speedScale = std::max(160.0f, std::ceil(vc->initialFigures.maxSpeed / 40.0f) * 40.0f);
    g->rpmScale = std::max(6000.0f, std::ceil(vc->initialFigures.maxEngineRPM / 1000.0f) * 1000.0f);
  }
}

}  // namespace

void ensureCarTemplates(Resources& res, const content::CarTable& table) {
  for (const content::CarInfo& car : table.realCars()) {
    if (res.hasTemplate(car.templateName)) continue;
    res.registerTemplate(car.templateName, [car](Scene& s, GameObject* parent) -> GameObject& {
      GameObject& root = cars::buildCar(s, parent, car);
      auto* vc = root.AddComponent<VehicleController>();
      vc->initialFigures = car.figures;
      if (auto* model = root.GetComponent<cars::CarModel>()) {
        vc->bodyOffset = model->visuals.hullCentre;
        vc->wheelModels = model->visuals.parts.wheels;
      }
      root.AddComponent<VehicleLook>();  // lamps, smoke, flames and dents drawn from the model
      root.AddComponent<VehicleSound>();
      auto* item = root.AddComponent<ItemProperty>();
      item->CarName = car.carName;
      item->CarLogo = car.logo;
      item->OP = car.price;
      item->PayWithGem = car.payWithGem;
      item->TuningPrice = car.tuningPrice;
      item->Siren = car.siren;
      item->SirenRoof = car.sirenRoof;
      item->Smoke = car.smoke;
      item->Penumatic = car.penumatic;
      if (auto* model = root.GetComponent<cars::CarModel>()) item->ContentPos = model->visuals.parts.contentPos;
      dashboard(root);
      attachCarCustom(root, car);  // the look hub: materials, slot flags, plates, dirt, spacers
      customization::attachCatalogue(root, car);  // the workshop's part slots, fitting the stored parts
      attachPaint(root);  // the stored paint, in the garage and in the city
      attachStickers(root, car.carName);  // the stored stickers, laid as decals on the body and glass
      return root;
    });
  }
}

}  // namespace kb
