#include "ads/EmptyTankOffer.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/simulation/VehicleController.h"

namespace kb {

void EmptyTankOffer::update() {
  VehicleController* v = activePlayerVehicle(engine());
  if (!v || !v->model() || !AskGas) return;
  const bool empty = v->model()->fuelLevel() < emptyBelow;
  if (!seenCar_) {
    // the loader restores the saved fuel shortly after the car appears: judge from the next frame
    seenCar_ = true;
    wasEmpty_ = false;
    return;
  }
  if (empty && !wasEmpty_) AskGas->SetActive(true);
  wasEmpty_ = empty;
}

}  // namespace kb
