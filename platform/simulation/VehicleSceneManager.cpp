/*
 * Keeps track of a scene's player vehicle and of one hidden reference copy of a vehicle. Both are
 * held as raw pointers paired with weak life tokens, and a stored pointer is handed out again only
 * while its token still locks and reads alive. The free function at the end walks from engine to
 * active scene to manager and yields nullptr when either is absent.
 */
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
  // Registering null leaves an empty token, which never locks, so the lookup then gives nullptr.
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

VehicleController* VehicleSceneManager::referenceVehicle(VehicleController& like) {
  const auto made = referenceToken_.lock();
  const auto of = referenceOf_.lock();
  // Comparing tokens rather than addresses keeps a new vehicle at a reused address from matching
  // the old copy.
  if (made && made->alive && of && of == like.lifeToken()) return reference_;
  // Asking for another vehicle destroys the previous copy, so callers must not keep its pointer.
  if (made && made->alive) reference_->gameObject().scene().destroy(reference_->gameObject());
  Scene& s = gameObject().scene();
  GameObject* o = nullptr;
  {
    SceneBuild building(s);  // the figures are in place before it wakes
    o = &s.create(like.gameObject().name + " (Reference)", &gameObject());
    auto* vc = o->AddComponent<VehicleController>();
    vc->initialFigures = like.initialFigures;
    vc->registerAsPlayer = false;
    vc->setKinematic(true);
    o->transform.localPosition = Vec3(0.0f, -1000.0f, 0.0f);
    reference_ = vc;
  }
  o->SetActive(false);  // out of the world; only its figures are read
  referenceToken_ = reference_->lifeToken();
  referenceOf_ = like.lifeToken();
  return reference_;
}

VehicleController* activePlayerVehicle(Engine& engine) {
  Scene* s = engine.activeScene();
  if (!s) return nullptr;
  const VehicleSceneManager* m = VehicleSceneManager::find(*s);
  return m ? m->activePlayerVehicle() : nullptr;
}

}  // namespace kb
