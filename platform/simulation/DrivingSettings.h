#pragma once
// The engine's driving settings: one set for every vehicle the engine runs, spawned ones included.
// A VehicleController hands them to its model when it wakes and again every physics step, so a
// change reaches the cars already on the road at their next step.
namespace kb {

class Engine;

struct DrivingSettings {
  bool automaticGear = true;  // false: the gearbox stays in its gear until the driver shifts

  static DrivingSettings& of(Engine& engine);  // made on first use
  static DrivingSettings* current();           // of Engine::current(); nullptr with no engine
};

}  // namespace kb
