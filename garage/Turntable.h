#pragma once
// The showroom's turntable: turns its object (and the car on it) slowly about the vertical axis.
#include "platform/runtime/Component.h"

namespace kb {

class Turntable : public Component {
 public:
  float degreesPerSecond = 10.0f;  // scaled time; 0 stands still
  float angle = 0.0f;              // degrees about +Y, now
  void update() override;
};

}  // namespace kb
