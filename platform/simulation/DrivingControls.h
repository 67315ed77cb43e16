#pragma once
// The on-screen driving controls of the active player vehicle: gas button or gradual gas pedal,
// brake, left, right, handbrake, nitrous, gear shift, and the steering input chosen by
// `steeringMode` (touch buttons, tilt, an on-screen steering wheel, an on-screen joystick).
//
// Each control is a widget object (a RectTransform with an Image the client draws); a finger (or
// the pointer) that goes down on one holds it until it goes up, so one thumb steers while the
// other holds the gas. Scripts hold them through the operations
// (`GasDown` ... `GasUp`). The controls write the vehicle's inputs only when what they ask for
// changes, so an untouched panel never overwrites the keyboard or a script.
#include <map>
#include <memory>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/vehicle/VehicleInputs.h"

namespace kb {

class VehicleController;

enum class SteeringMode : int { Buttons = 0, Tilt = 1, Wheel = 2, Joystick = 3 };

// The screen the controls are hit-tested on, in pixels; the client sets it every frame.
void setControlScreenSize(Vec2 pixels);
Vec2 controlScreenSize();  // default 1280 × 720

class DrivingButtons : public Component {
 public:
  // [SECTION] widgets (any may be missing)
  GameObject* gasButton = nullptr;
  GameObject* gasPedal = nullptr;        // gradual: the higher up the touch, the more gas
  GameObject* brakeButton = nullptr;
  GameObject* leftButton = nullptr;
  GameObject* rightButton = nullptr;
  GameObject* handbrakeButton = nullptr;
  GameObject* nitrousButton = nullptr;
  GameObject* gearUpButton = nullptr;
  GameObject* gearDownButton = nullptr;
  GameObject* steeringWheel = nullptr;   // turned by dragging around its centre
  GameObject* joystick = nullptr;        // x steers, up is gas, down is brake

  // [SECTION] settings
  bool gradualGas = false;               // the pedal instead of the plain gas button
  float tiltSensitivity = 1.5f;          // steer per unit of tilt
  float tiltDeadZone = 0.05f;            // tilt below this steers straight
  float wheelLockDegrees = 90.0f;        // wheel turn for full lock
  float joystickDeadZone = 0.1f;         // 0..1 of the stick's reach
  SteeringMode steeringMode() const { return mode_; }
  void SetSteeringMode(int mode);        // 0 buttons, 1 tilt, 2 wheel, 3 joystick; others change nothing
  void SetGasType(int type);             // 1: the gradual pedal shows, else the plain button

  // [SECTION] operations for scripts (and bindings)
  void GasDown() { gas_ = true; }
  void GasUp() { gas_ = false; }
  void BrakeDown() { brake_ = true; }
  void BrakeUp() { brake_ = false; }
  void LeftDown() { left_ = true; }
  void LeftUp() { left_ = false; }
  void RightDown() { right_ = true; }
  void RightUp() { right_ = false; }
  void HandbrakeDown() { handbrake_ = true; }
  void HandbrakeUp() { handbrake_ = false; }
  void NitrousDown() { nitrous_ = true; }
  void NitrousUp() { nitrous_ = false; }
  void ShiftUp() { shiftUp_ = true; }
  void ShiftDown() { shiftDown_ = true; }
  void SetPedal(float amount);           // 0..1, the gradual pedal held that far
  void SetWheel(float turn);             // -1..1, the steering wheel held turned
  void SetJoystick(float x, float y);    // -1..1 each, y up
  void ReleaseAll();

  // [SECTION] what the controls ask for now
  const vehicle::VehicleInputs& wanted() const { return wanted_; }

  void update() override;

 private:
  enum class Held { None, Gas, Pedal, Brake, Left, Right, Handbrake, Nitrous, GearUp, GearDown, Wheel, Joystick };
  void readPointer();
  vehicle::VehicleInputs compose() const;

  SteeringMode mode_ = SteeringMode::Buttons;
  bool gas_ = false, brake_ = false, left_ = false, right_ = false, handbrake_ = false, nitrous_ = false;
  bool shiftUp_ = false, shiftDown_ = false;
  float pedal_ = 0.0f, wheel_ = 0.0f;
  Vec2 stick_{0.0f};
  // the fingers' holds, apart from the scripts' so that letting go of one leaves the other
  struct Grab {
    Held held = Held::None;
    float wheelGrabAngle = 0.0f;         // radians of the touch around the wheel's centre when it went down
  };
  bool touching(Held kind) const;
  std::map<int64_t, Grab> grabs_;        // by contact id
  float pointerPedal_ = 0.0f, pointerWheel_ = 0.0f;
  Vec2 pointerStick_{0.0f};
  vehicle::VehicleInputs wanted_, written_;
  VehicleController* writtenTo_ = nullptr;
  std::weak_ptr<LifeToken> writtenToken_;
};

}  // namespace kb
