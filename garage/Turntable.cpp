/*
 * Adds up an angle from frame time and writes it as the object's whole local rotation, replacing
 * any tilt.
 */
#include "garage/Turntable.h"

#include <cmath>

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

namespace kb {

void Turntable::update() {
  if (degreesPerSecond == 0.0f) return;
  // Wraps at a full turn: 359.5 plus 1 gives 0.5.
  angle = std::fmod(angle + degreesPerSecond * engine().time().deltaTime, 360.0f);
  gameObject().transform.localRotation = quatFromEuler({0, angle, 0});
}

}  // namespace kb
