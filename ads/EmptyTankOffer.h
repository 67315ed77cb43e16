#pragma once
// Opens the emergency-fuel offer when the player's tank runs dry, once each time it empties.
#include "platform/runtime/Component.h"

namespace kb {

class EmptyTankOffer : public Component {
 public:
  GameObject* AskGas = nullptr;
  float emptyBelow = 0.05f;  // litres counted as an empty tank

  void update() override;

 private:
  bool wasEmpty_ = true;  // a car that starts empty is offered fuel once it has loaded
  bool seenCar_ = false;
};

}  // namespace kb
