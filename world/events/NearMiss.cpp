#include "world/events/NearMiss.h"

#include "core/TCoin.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/Colliders.h"
#include "platform/simulation/VehicleController.h"
#include "world/events/Captions.h"
#include "world/events/RewardPanel.h"

namespace kb {

void NearMiss::start() {
  Scene& s = gameObject().scene();
  _coin = PriceTXT = s.findObjectOfType<TCoin>(true);
  _rewardPnlManager = s.findWithTag("RewardpnlManager");
  // a car spawned into a running city finds the panel at once; one made with the scene waits
  // a second for the interface to stand
  Find();
  Invoke("Find", 1.0f);
}

void NearMiss::Find() {
  if (!_rewardPnlManager) _rewardPnlManager = gameObject().scene().findWithTag("RewardpnlManager");
  if (!_rewardPnlManager) return;
  const auto* m = _rewardPnlManager->GetComponent<rewardpnlManager>();
  if (!m) return;
  _rewardPnl = m->_rewardPnl;
  _rewardTxt = m->_rewardTxt;
  _lable = m->_lable;
  _image = m->_image;
}

void NearMiss::onTriggerExit(Collider& other) {
  if (other.tag() == "Player") Pass(roadevents::playerSpeed(engine()));
  // the last exit decides: an earlier exit's reset must not clear a touch of a later pass
  CancelInvoke("Exit");
  Invoke("Exit", 3.0f);
}

void NearMiss::Pass(float kmh) {
  if (kmh < static_cast<float>(_speed) || _isCollision) return;
  _reward = static_cast<int32_t>(kmh) - _speed;
  if (_lable) {
    _lable->text = roadevents::kNearMissCaption;
    _lable->alreadyShaped = true;
  }
  if (_image) _image->sprite = _nmImage;
  if (_rewardPnl) _rewardPnl->SetActive(true);
  if (_rewardTxt) _rewardTxt->text = roadevents::bonusText(_reward);
  if (_rewardPnlManager)
    if (auto* m = _rewardPnlManager->GetComponent<rewardpnlManager>()) m->Hold();
  roadevents::pay(PriceTXT, _coin, _reward);
}

void NearMiss::Exit() {
  _isCollision = false;
  // the shared panel closes 3 s after the last event that showed it, whoever showed it
  auto* m = _rewardPnlManager ? _rewardPnlManager->GetComponent<rewardpnlManager>() : nullptr;
  if (m) {
    m->Close();
  } else if (_rewardPnl) {
    _rewardPnl->SetActive(false);
  }
}

void NearMiss::Touch() {
  _isCollision = true;
  // a reset still pending belongs to an exit before this touch: it must not forgive it
  CancelInvoke("Exit");
}

void NmC::onCollisionEnter(const Collision&) {
  if (_nearMiss) _nearMiss->Touch();
}

NearMiss* addNearMissZones(GameObject& car, Vec3 carSize, int32_t thresholdKmh, float margin) {
  Scene& s = car.scene();
  SceneBuild building(s);  // the volume is a trigger from its first step
  GameObject& zone = s.create("NearMiss", &car);
  auto* box = zone.AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = {carSize.x + 2.0f * margin, carSize.y, carSize.z + margin};
  if (const auto* vc = car.GetComponent<VehicleController>()) box->center = vc->bodyOffset;  // round the body
  auto* nm = zone.AddComponent<NearMiss>();
  nm->_speed = thresholdKmh;
  auto* sensor = car.AddComponent<NmC>();
  sensor->_nearMiss = nm;
  return nm;
}

}  // namespace kb
