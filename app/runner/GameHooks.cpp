/*
 * Builds the callbacks through which the runner reaches the player vehicle and tagged colliders.
 * Each one captures the engine by reference and looks the vehicle up again when called, so a
 * vehicle replaced between two script lines is picked up. The engine must therefore outlive the
 * returned hooks.
 */
#include "app/runner/GameHooks.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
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
    // The vehicle is itself the collider and is tested before the scene search, so it wins when
    // other objects share its tag.
    if (v && v->gameObject().tag == tag) return v;
    // any other tagged body of the scene (a traffic car) stands for its tag as it is
    if (Scene* s = engine.activeScene())
      for (GameObject* o : s->findAllWithTag(tag))
        if (Collider* c = o->GetComponent<Collider>()) return c;
    return nullptr;
  };
  h.place = [&engine](GameObject& at, std::string* error) {
    VehicleController* v = activePlayerVehicle(engine);
    if (!v) {
      if (error) *error = "there is no player vehicle to place";
      return false;
    }
    v->placeAt(at.transform.position(), at.transform.rotation());
    return true;
  };
  return h;
}

}  // namespace kb
