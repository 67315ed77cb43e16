#include "world/events/PoliceHit.h"

#include "core/Hooks.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/Colliders.h"
#include "platform/simulation/VehicleController.h"
#include "tuning/DashboardInputs.h"

namespace kb {

void PoliceHit::start() {
  // every car carries a dashboard: the one that counts is the player's
  const DashboardInputs* dash = nullptr;
  if (const VehicleController* car = activePlayerVehicle(engine())) dash = car->gameObject().GetComponent<DashboardInputs>();
  if (!dash) dash = gameObject().scene().findObjectOfType<DashboardInputs>(true);
  if (dash) HitImg = dash->HitImg;
}

void PoliceHit::onTriggerEnter(Collider& other) {
  if (other.tag() == "Player" && onTouch) onTouch(false);
}

void PoliceHit::onTriggerExit(Collider& other) {
  if (other.tag() != "Player") return;
  if (HitImg) HitImg->SetActive(true);
  Hit += 1;
  if (Hit == 3) Busted();
  Invoke("SetF", 0.6f);
}

void PoliceHit::Busted() {
  // the police know the running mission only by what it lets them do
  if (RunningMission* m = gameObject().scene().findObjectOfType<RunningMission>(); m && m->missionRunning()) m->loseMission();
  Hit = 0;
  Invoke("SetF", 0.3f);
  if (onTouch) onTouch(true);
}

void PoliceHit::SetF() {
  if (HitImg) HitImg->SetActive(false);
}

PoliceHit* addPoliceHit(GameObject& police, Vec3 carSize, float margin) {
  SceneBuild building(police.scene());  // the volume is a trigger from its first step
  GameObject& zone = police.scene().create("PoliceTrigger", &police);
  auto* box = zone.AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = carSize + Vec3(2.0f * margin);
  if (const auto* vc = police.GetComponent<VehicleController>()) box->center = vc->bodyOffset;
  return zone.AddComponent<PoliceHit>();
}

}  // namespace kb
