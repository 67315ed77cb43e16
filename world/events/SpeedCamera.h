#pragma once
// Speed cameras and their signs.
//
//   SpeedCamera   the player's car entering the camera's volume at or above `_speed` km/h is
//                 paid one coin per whole km/h above it, with a flash, the shutter and the
//                 reward panel; slower passes and other cars are ignored
//   SpeedCamIcon  the camera's sign turns about its upright axis to face the player
#include <cstdint>
#include <functional>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/Widgets.h"

namespace kb {

class TCoin;

class SpeedCamera : public Component {
 public:
  int32_t _speed = 80;                  // km/h, the threshold
  int32_t _reward = 0;                  // coins of the last pass
  GameObject* _snap = nullptr;          // the flash, shown for 0.1 s
  AudioSource* _audioPlayer = nullptr;
  AudioClip _snapShot;                  // the shutter
  ui::Text* _rewardTxt = nullptr;
  GameObject* _rewardPnl = nullptr;
  TCoin* _coin = nullptr;               // the wallet display to redraw
  ui::Text* _lable = nullptr;
  ui::Image* _image = nullptr;
  std::string _nmImage;                 // sprite of this event on the panel
  TCoin* PriceTXT = nullptr;            // the scene's wallet, found at start
  // Told of every flash, with the camera's position (the patrolling police hear of it); unset:
  // nobody listens.
  std::function<void(const Vec3& where)> onFlash;

  void start() override;
  void onTriggerEnter(Collider& other) override;
  void Pass(float kmh);                 // the check and the payout at this speed
  void TurnOffSnap();
  void TurnOffRewardPnl();
};

class SpeedCamIcon : public Component {
 public:
  GameObject* _player = nullptr;        // the object to face; the active player vehicle when unset

  void update() override;
};

}  // namespace kb
