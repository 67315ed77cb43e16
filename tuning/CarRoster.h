#pragma once
// What a car's record and the tuning shop need of the garage roster: the car on display and the
// roster's display operations. The roster (garage/selectplayer) implements it, so the car record
// and the shops do not depend on the garage module.
#include <string>

#include "platform/runtime/Component.h"

namespace kb {

class CarRoster : public Component {
 public:
  virtual GameObject* spawnedCar() const = 0;           // the car on the turntable, or nullptr
  virtual void Lock() = 0;                              // Buy button only
  virtual void UnLocked() = 0;                          // Select button only
  virtual void ShowPrice(int price, bool gem) = 0;      // price figure and currency icon
  virtual void SetCarName(std::string logo, std::string name) = 0;
  virtual void Loadin() = 0;                            // saved suspension and kits onto the car; power bars
};

}  // namespace kb
