/*
 * Runs a timed wash as two halves: Wash saves the car's control flag and takes control away, and
 * Done, invoked by name, gives it back. Both work on car_, the car picked when the wash began. The
 * trigger callbacks keep inside_ current even during a wash, and Done reads it to decide whether
 * the button returns.
 */
#include "world/CarWash.h"

#include "core/Hooks.h"
#include "drive/Loadplayer.h"
#include "platform/graphics/Animation.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "world/GasStation.h"

namespace kb {

GameObject* CarWash::spawnedCar() const {
  Scene& s = gameObject().scene();
  if (auto* l = s.findObjectOfType<Loadplayer>(); l && l->CarLoaded) return l->CarLoaded.get();
  if (VehicleController* v = activePlayerVehicle(engine())) return &v->gameObject();
  return nullptr;
}

CarLook* CarWash::carLook() const {
  return car_ ? car_->GetComponent<CarLook>() : nullptr;
}

void CarWash::Wash() {
  // A second run would save canControl as already false, and Done would then leave the car without
  // control.
  if (washing_) return;
  GameObject* car = spawnedCar();
  washing_ = true;
  car_ = car;
  auto* vc = car ? car->GetComponent<VehicleController>() : nullptr;
  show(EnterCarWash, false);
  show(Controlls, false);
  if (CarLook* look = carLook()) look->washStarted();
  if (vc && CarPos) vc->placeAt(CarPos->transform.position(), CarPos->transform.rotation());
  // held under the brushes: a pedal still pressed when the controls went cannot drive it out
  if (vc) {
    couldDrive_ = vc->canControl;
    vc->canControl = false;
  }
  show(Water, true);
  if (Carwash) Carwash->SetTrigger("Forward");
  Invoke("Done", kWashSeconds);
}

void CarWash::Done() {
  washing_ = false;
  // The car may be gone by now, so it is tested again; the HUD is restored either way.
  if (car_)
    if (auto* vc = car_->GetComponent<VehicleController>()) vc->canControl = couldDrive_;
  show(Water, false);
  show(Controlls, true);
  show(EnterCarWash, inside_);
  if (CarLook* look = carLook()) look->washBody();
}

void CarWash::onTriggerEnter(Collider& other) {
  if (!playerVehicleOf(other)) return;
  inside_ = true;
  // During a wash just the flag changes, and Done shows the button from it.
  if (!washing_) show(EnterCarWash, true);
}

void CarWash::onTriggerExit(Collider& other) {
  if (!playerVehicleOf(other)) return;
  inside_ = false;
  if (!washing_) show(EnterCarWash, false);
}

void registerCarWash(Registry& r) {
  r.add<CarWash>("CarWash")
      .field("EnterCarWash", &CarWash::EnterCarWash)
      .field("Controlls", &CarWash::Controlls)
      .field("CarPos", &CarWash::CarPos)
      .field("Water", &CarWash::Water)
      .field("Carwash", &CarWash::Carwash)
      .property("washing", &CarWash::washing)
      .op("Wash", &CarWash::Wash)
      .op("Done", &CarWash::Done);
}

}  // namespace kb
