#include "app/runner/GameHooks.h"

#include "platform/simulation/VehicleController.h"

namespace kb {

RunnerHooks gameRunnerHooks(Engine& engine) {
  RunnerHooks h;
  h.vehicle = [&engine]() -> Component* { return activePlayerVehicle(engine); };
  h.drive = [&engine](float throttle, float brake, float steer, float handbrake, std::string* error) {
    VehicleController* v = activePlayerVehicle(engine);
    if (!v) {
      if (error) *error = "there is no player vehicle to drive";
      return false;
    }
    v->setScriptInputs(throttle, brake, steer, handbrake);
    return true;
  };
  h.colliderForTag = [&engine](const std::string& tag) -> Collider* {
    VehicleController* v = activePlayerVehicle(engine);
    if (v && v->gameObject().tag == tag) return v;
    return nullptr;
  };
  return h;
}

}  // namespace kb
