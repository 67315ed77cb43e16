#include "world/events/SpeedCamera.h"

#include "core/TCoin.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "world/events/Captions.h"
#include "world/events/RewardPanel.h"

namespace kb {

void SpeedCamera::start() {
  TurnOffSnap();
  TurnOffRewardPnl();
  PriceTXT = gameObject().scene().findObjectOfType<TCoin>(true);
}

void SpeedCamera::onTriggerEnter(Collider& other) {
  if (other.tag() != "Player") return;
  Pass(roadevents::playerSpeed(engine()));
}

void SpeedCamera::Pass(float kmh) {
  if (kmh < static_cast<float>(_speed)) return;
  _reward = static_cast<int32_t>(kmh) - _speed;  // whole km/h above the threshold
  if (_snap) _snap->SetActive(true);
  if (_lable) {
    _lable->text = roadevents::kSpeedCameraCaption;
    _lable->alreadyShaped = true;
  }
  if (_image) _image->sprite = _nmImage;
  if (_audioPlayer && _snapShot) _audioPlayer->PlayOneShot(_snapShot);
  if (_rewardPnl) _rewardPnl->SetActive(true);
  if (_rewardTxt) _rewardTxt->text = roadevents::bonusText(_reward);
  Invoke("TurnOffSnap", 0.1f);
  // the panel is shared with the other cameras and the near misses: the one who shows it last
  // decides when it closes
  rewardpnlManager* shared = findRewardPanel(gameObject().scene());
  if (shared && shared->_rewardPnl == _rewardPnl) {
    shared->Hold();
  } else {
    CancelInvoke("TurnOffRewardPnl");
    Invoke("TurnOffRewardPnl", 3.0f);
  }
  roadevents::pay(PriceTXT, _coin, _reward);
  if (onFlash) onFlash(gameObject().transform.position());
}

void SpeedCamera::TurnOffSnap() {
  if (_snap) _snap->SetActive(false);
}

void SpeedCamera::TurnOffRewardPnl() {
  rewardpnlManager* shared = findRewardPanel(gameObject().scene());
  if (shared && shared->_rewardPnl == _rewardPnl && shared->held()) return;  // a later event keeps it
  if (_rewardPnl) _rewardPnl->SetActive(false);
  if (_rewardTxt) _rewardTxt->text = "";
}

void SpeedCamIcon::update() {
  const GameObject* target = _player;
  if (!target)
    if (const VehicleController* car = activePlayerVehicle(engine())) target = &car->gameObject();
  if (!target) return;
  // turned about the upright only, so the sign stays standing
  Vec3 at = target->transform.position();
  at.y = gameObject().transform.position().y;
  if (glm::length(at - gameObject().transform.position()) < 1e-3f) return;
  gameObject().transform.lookAt(at);
}

}  // namespace kb
