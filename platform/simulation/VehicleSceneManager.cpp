#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"

namespace kb {

VehicleController* VehicleSceneManager::activePlayerVehicle() const {
  const auto token = activeToken_.lock();
  return token && token->alive ? active_ : nullptr;
}

void VehicleSceneManager::RegisterPlayerVehicle(VehicleController* v) {
  active_ = v;
  activeToken_ = v ? std::weak_ptr<LifeToken>(v->lifeToken()) : std::weak_ptr<LifeToken>();
}

void VehicleSceneManager::DeRegisterPlayerVehicle() { RegisterPlayerVehicle(nullptr); }

VehicleSceneManager* VehicleSceneManager::find(const Scene& scene) {
  return scene.findObjectOfType<VehicleSceneManager>(true);
}

VehicleSceneManager& VehicleSceneManager::of(Scene& scene) {
  if (VehicleSceneManager* m = find(scene)) return *m;
  return *scene.create("VehicleSceneManager").AddComponent<VehicleSceneManager>();
}

VehicleController* activePlayerVehicle(Engine& engine) {
  Scene* s = engine.activeScene();
  if (!s) return nullptr;
  const VehicleSceneManager* m = VehicleSceneManager::find(*s);
  return m ? m->activePlayerVehicle() : nullptr;
}

}  // namespace kb
