/*
 * Puts a catalogue entry's dial pictures on the car: start finds the car and schedules ChangeMat,
 * which updates the car model's texture set first and then the look hub or the dial material from
 * it.
 */
#include "customization/catalogue/Killometr.h"

#include "customization/CarCustom.h"
#include "customization/catalogue/BodyVinyl.h"
#include "models/cars/CarModel.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"

namespace kb {

void Killometr::start() {
  CarScript = effectCarOf(*this);
  Invoke("ChangeMat", 0.1f);
}

void Killometr::ChangeMat() {
  auto* model = CarScript ? CarScript->GetComponent<cars::CarModel>() : nullptr;
  if (!model) return;
  cars::CarTextures& t = model->visuals.textures;
  // Each picture is replaced on its own, so an entry with just one leaves the car's other picture
  // in place.
  if (KillometrOff) t.KillometrOff = KillometrOff;
  if (KillometrOn) t.KillometrOn = KillometrOn;
  // the look hub puts the unlit dashboard up; without one the dial alone shows unlit
  if (auto* hub = CarScript->GetComponent<CarCustom>()) {
    hub->KillometrOff = t.KillometrOff;
    hub->KillometrOn = t.KillometrOn;
    hub->DashOff();
  } else if (model->visuals.materials.Killometer) {
    model->visuals.materials.Killometer->setMainTexture(t.KillometrOff);
  }
}

// [SECTION] registration

void registerKillometr(Registry& r) {
  r.add<Killometr>("Killometr").field("CarScript", &Killometr::CarScript).op("ChangeMat", &Killometr::ChangeMat);
}

}  // namespace kb
