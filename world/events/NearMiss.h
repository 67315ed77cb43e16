#pragma once
// Near misses round a car of the traffic.
//
//   NearMiss   a trigger zone round the watched car: the player's car leaving it at or above
//              `_speed` km/h without having touched the car is paid one coin per whole km/h
//              above it and shown on the shared reward panel. Every exit, by any car, clears
//              the touch 3 s later (counted from the last exit).
//   NmC        on the watched car: any collision of it marks the zone's pass as touched
#include <cstdint>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/ui/Widgets.h"

namespace kb {

class TCoin;

class NearMiss : public Component {
 public:
  bool _isCollision = false;            // the watched car was touched during this pass
  int32_t _speed = 60;                  // km/h, the threshold
  int32_t _reward = 0;                  // coins of the last pass
  ui::Text* _rewardTxt = nullptr;       // these four are copied from the shared panel
  ui::Text* _lable = nullptr;
  ui::Image* _image = nullptr;
  GameObject* _rewardPnl = nullptr;
  std::string _nmImage = "near_miss";   // sprite of this event on the panel
  GameObject* _rewardPnlManager = nullptr;  // the object tagged "RewardpnlManager"
  TCoin* _coin = nullptr;
  TCoin* PriceTXT = nullptr;

  void start() override;
  void onTriggerExit(Collider& other) override;
  void Pass(float kmh);                 // the player's car leaves the zone at this speed
  void Find();                          // the panel's pieces from the manager
  void Exit();
  void Touch();                         // the watched car was hit: this pass pays nothing
};

class NmC : public Component {
 public:
  NearMiss* _nearMiss = nullptr;

  void onCollisionEnter(const Collision& c) override;
};

// Puts a near-miss zone round a car whose body is `carSize` (m, full extents, centred on the
// object): a trigger `margin` metres wider on each side and a little longer, on a child named
// "NearMiss", and the touch sensor on the car. Returns the zone.
NearMiss* addNearMissZones(GameObject& car, Vec3 carSize, int32_t thresholdKmh = 60, float margin = 1.6f);

}  // namespace kb
