#pragma once
// The police car's touch count: the player's car leaving the police car's trigger shows the
// dashboard's hit image for 0.6 s and counts a touch; the third is an arrest, which fails the
// running timed mission. With no mission running an arrest does nothing but start the count anew.
#include <cstdint>
#include <functional>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace kb {

class PoliceHit : public Component {
 public:
  int32_t Hit = 0;                // touches counted
  GameObject* HitImg = nullptr;   // the dashboard's hit image, found at start
  // The police car's driver hears of the player's car running into it (false) and of the arrest
  // (true); unset: nobody listens.
  std::function<void(bool arrest)> onTouch;

  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
  void Busted();
  void SetF();                    // hides HitImg
};

// Puts the touch count on a police car whose body is `carSize` (m, full extents): a trigger a
// little larger than the body, on a child named "PoliceTrigger". Returns the count.
PoliceHit* addPoliceHit(GameObject& police, Vec3 carSize, float margin = 0.5f);

}  // namespace kb
