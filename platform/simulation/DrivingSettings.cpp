/*
 * Finds the driving settings through the engine's services, for a given engine or the current one.
 */
#include "platform/simulation/DrivingSettings.h"

#include "platform/runtime/Engine.h"

namespace kb {

DrivingSettings& DrivingSettings::of(Engine& engine) { return engine.service<DrivingSettings>(); }

DrivingSettings* DrivingSettings::current() {
  Engine* e = Engine::current();
  return e ? &of(*e) : nullptr;
}

}  // namespace kb
