/*
 * Finds the car a catalogue entry acts on and changes that car's materials to match the entry. The
 * change is made on the material objects held by the car model, so whatever draws with them shows
 * it, and nothing here puts the old texture back.
 */
#include "customization/catalogue/BodyVinyl.h"

#include "customization/catalogue/Fittings.h"
#include "models/cars/CarModel.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"

namespace kb {

GameObject* effectCarOf(const Component& entry) {
  // A fitted entry hangs under one of the car's mount markers: its own car comes first, so an
  // entry on a city car never reaches for another car of the scene.
  if (GameObject* car = carOf(entry)) return car;
  // Reached by an entry that is not on a car, and may still give null when the scene has no object
  // with the tag; callers check for that.
  return entry.gameObject().scene().findWithTag("Car");
}

cars::CarModel* carModelOf(const Component& entry) {
  GameObject* car = effectCarOf(entry);
  return car ? car->GetComponent<cars::CarModel>() : nullptr;
}

void BodyVinyl::start() {
  CarScript = effectCarOf(*this);
  Invoke("ChangeMat", 0.1f);
}

void BodyVinyl::ChangeMat() {
  auto* model = CarScript ? CarScript->GetComponent<cars::CarModel>() : nullptr;
  if (!model) return;
  cars::CarMaterials& m = model->visuals.materials;
  // Gives null when MainMat is missing, and the effects below then set an empty texture instead of
  // skipping the change.
  auto picture = [this]() { return MainMat ? MainMat->sharedTexture("_BaseMap") : nullptr; };
  if (Body) {
    if (m.BodyMat) m.BodyMat->setMainTexture(picture());
  } else if (Glass) {
    // Outer and inner glass get the same picture, and either one may be absent.
    for (auto& g : {m.GlassMat, m.GlassMatIn})
      if (g) g->setMainTexture(NullGlass ? nullptr : picture());
  } else if (Dashboard) {
    if (m.DashboardMat) {
      m.DashboardMat->setMainTexture(picture());
      if (MainMat) m.DashboardMat->setMainColor(MainMat->mainColor());
    }
  } else if (Lastic) {
    if (m.LasticMat) m.LasticMat->setMainTexture(picture());
  }
}

// [SECTION] registration

void registerBodyVinyl(Registry& r) {
  // MainMat has no registered name, so the source material has to be set from C++.
  r.add<BodyVinyl>("BodyVinyl")
      .field("CarScript", &BodyVinyl::CarScript)
      .field("Body", &BodyVinyl::Body)
      .field("Glass", &BodyVinyl::Glass)
      .field("Dashboard", &BodyVinyl::Dashboard)
      .field("Lastic", &BodyVinyl::Lastic)
      .field("NullGlass", &BodyVinyl::NullGlass)
      .op("ChangeMat", &BodyVinyl::ChangeMat);
}

}  // namespace kb
