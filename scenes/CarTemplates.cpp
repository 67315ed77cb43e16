#include "scenes/CarTemplates.h"

#include "drive/VehicleSound.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "platform/simulation/VehicleLook.h"
#include "scenes/cars/CarBuilder.h"
#include "tuning/ItemProperty.h"

namespace kb {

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
      return root;
    });
  }
}

}  // namespace kb
