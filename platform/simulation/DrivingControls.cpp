/*
 * Turns touches and script calls on the on-screen controls into inputs for the active player
 * vehicle. Each update first matches contacts to widgets, then composes finger and script holds
 * into one wanted state, and finally writes that state to the car if it differs from what was last
 * written. Finger holds live in grabs_ and script holds in separate flags, so releasing one leaves
 * the other. Gear shifts are one-shot requests that bypass the comparison.
 */
#include "platform/simulation/DrivingControls.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/runtime/GameObject.h"
#include "platform/simulation/VehicleController.h"
#include "platform/ui/Layout.h"

namespace kb {

namespace {
Vec2 gScreen{1280.0f, 720.0f};

// Gear requests are left out: they are passed on separately and must not count as a change of the
// held inputs.
bool operator==(const vehicle::VehicleInputs& a, const vehicle::VehicleInputs& b) {
  return a.throttle == b.throttle && a.brake == b.brake && a.steer == b.steer && a.handbrake == b.handbrake &&
         a.boost == b.boost;
}

bool shown(const GameObject* o) { return o && !o->destroyed() && o->activeInHierarchy(); }

// Rescales what lies beyond the zone so the output starts at 0 instead of jumping: with zone 0.1,
// -0.55 gives -(0.45 / 0.9) = -0.5, and 1 stays 1.
float deadZone(float v, float zone) {
  const float a = std::abs(v);
  if (a <= zone) return 0.0f;
  return std::copysign((a - zone) / (1.0f - zone), v);
}
}  // namespace

void setControlScreenSize(Vec2 pixels) { gScreen = pixels; }
Vec2 controlScreenSize() { return gScreen; }

// [SECTION] settings and operations
void DrivingButtons::SetSteeringMode(int mode) {
  // Checked before the cast, so mode_ always holds one of the four modes compose handles.
  if (mode < 0 || mode > 3) return;
  mode_ = static_cast<SteeringMode>(mode);
}

void DrivingButtons::SetGasType(int type) {
  gradualGas = type == 1;
  if (gasButton) gasButton->SetActive(!gradualGas);
  if (gasPedal) gasPedal->SetActive(gradualGas);
}

void DrivingButtons::SetPedal(float amount) { pedal_ = std::clamp(amount, 0.0f, 1.0f); }
void DrivingButtons::SetWheel(float turn) { wheel_ = std::clamp(turn, -1.0f, 1.0f); }
void DrivingButtons::SetJoystick(float x, float y) { stick_ = glm::clamp(Vec2(x, y), Vec2(-1.0f), Vec2(1.0f)); }

// Lets go of the scripts' holds only; fingers in grabs_ and a pending shift stay.
void DrivingButtons::ReleaseAll() {
  gas_ = brake_ = left_ = right_ = handbrake_ = nitrous_ = false;
  pedal_ = wheel_ = 0.0f;
  stick_ = Vec2(0.0f);
}

// [SECTION] the pointer
bool DrivingButtons::touching(Held kind) const {
  return std::any_of(grabs_.begin(), grabs_.end(), [kind](const auto& g) { return g.second.held == kind; });
}

void DrivingButtons::readPointer() {
  const std::vector<input::Touch> contacts = input::of(engine()).contacts();
  // a contact gone from the list (the last frame's lift, or the pointer replaced by fingers) lets go
  std::erase_if(grabs_, [&](const auto& g) {
    return std::none_of(contacts.begin(), contacts.end(), [&](const input::Touch& t) { return t.id == g.first; });
  });
  for (const input::Touch& p : contacts) {
    // Only a fresh press can take a control, so a finger sliding onto one from elsewhere does not.
    if (!p.pressed) continue;
    Grab grab;
    // Order matters where widgets overlap: the first shown one under the touch wins.
    const std::pair<GameObject*, Held> controls[] = {
        {gasButton, Held::Gas},         {gasPedal, Held::Pedal},         {brakeButton, Held::Brake},
        {leftButton, Held::Left},       {rightButton, Held::Right},      {handbrakeButton, Held::Handbrake},
        {nitrousButton, Held::Nitrous}, {gearUpButton, Held::GearUp},    {gearDownButton, Held::GearDown},
        {steeringWheel, Held::Wheel},   {joystick, Held::Joystick}};
    for (const auto& [o, kind] : controls) {
      if (!shown(o) || !ui::rectOf(*o, gScreen).contains(p.position)) continue;
      if (kind == Held::Pedal && !gradualGas) continue;
      if (kind == Held::Gas && gradualGas) continue;
      grab.held = kind;
      // Latched at the press, so holding the button asks for one shift, not one per frame.
      if (kind == Held::GearUp) shiftUp_ = true;
      if (kind == Held::GearDown) shiftDown_ = true;
      if (kind == Held::Wheel) {
        const Vec2 d = p.position - ui::rectOf(*o, gScreen).center();
        // Angle from the top of the wheel, clockwise: a touch straight above the centre gives 0,
        // one to the right gives a quarter turn.
        grab.wheelGrabAngle = std::atan2(d.x, -d.y);
      }
      break;
    }
    grabs_[p.id] = grab;  // a contact down outside every control holds nothing
  }
  // Lifts come after presses, so a contact that is pressed and already up in the same list leaves
  // no hold, while its latched gear shift still counts.
  for (const input::Touch& p : contacts)
    if (!p.down) grabs_.erase(p.id);

  // Rebuilt from the contacts each frame, so a lifted finger or a hidden widget falls back to
  // zero.
  pointerPedal_ = pointerWheel_ = 0.0f;
  pointerStick_ = Vec2(0.0f);
  for (const input::Touch& p : contacts) {
    const auto g = grabs_.find(p.id);
    if (g == grabs_.end()) continue;
    if (g->second.held == Held::Pedal && shown(gasPedal)) {
      const ui::ScreenRect r = ui::rectOf(*gasPedal, gScreen);
      // Measured up from the bottom edge: for a pedal from y 500 to 700, a touch at 550 gives 150
      // / 200 = 0.75. A finger that slides off the ends stays at 0 or 1.
      pointerPedal_ = std::clamp((r.max.y - p.position.y) / std::max(1.0f, r.size().y), 0.0f, 1.0f);
    } else if (g->second.held == Held::Wheel && shown(steeringWheel)) {
      const Vec2 d = p.position - ui::rectOf(*steeringWheel, gScreen).center();
      float turn = std::atan2(d.x, -d.y) - g->second.wheelGrabAngle;  // clockwise on screen (y down) is positive
      // Takes the short way round where atan2 jumps: from 170 to -170 degrees is -340, which wraps
      // to 20, or about 0.22 of a 90 degree lock.
      turn = std::remainder(turn, 2.0f * glm::pi<float>());
      pointerWheel_ = std::clamp(glm::degrees(turn) / std::max(1.0f, wheelLockDegrees), -1.0f, 1.0f);
    } else if (g->second.held == Held::Joystick && shown(joystick)) {
      const ui::ScreenRect r = ui::rectOf(*joystick, gScreen);
      const Vec2 half = glm::max(r.size() * 0.5f, Vec2(1.0f));
      const Vec2 d = (p.position - r.center()) / half;
      // The y flip makes up positive, as SetJoystick expects.
      pointerStick_ = glm::clamp(Vec2(d.x, -d.y), Vec2(-1.0f), Vec2(1.0f));
    }
  }
}

// [SECTION] what the controls ask for
vehicle::VehicleInputs DrivingButtons::compose() const {
  auto held = [this](bool script, Held kind) { return script || touching(kind); };
  vehicle::VehicleInputs in;
  if (gradualGas)
    in.throttle = std::max(pedal_, pointerPedal_);
  else
    in.throttle = held(gas_, Held::Gas) ? 1.0f : 0.0f;
  in.brake = held(brake_, Held::Brake) ? 1.0f : 0.0f;
  in.handbrake = held(handbrake_, Held::Handbrake) ? 1.0f : 0.0f;
  in.boost = held(nitrous_, Held::Nitrous);
  switch (mode_) {
    case SteeringMode::Buttons:
      // Left and right held together cancel to straight.
      in.steer = (held(right_, Held::Right) ? 1.0f : 0.0f) - (held(left_, Held::Left) ? 1.0f : 0.0f);
      break;
    // With the default settings a tilt of 0.62 gives 0.57 / 0.95 = 0.6, times 1.5 = 0.9; a full
    // tilt is cut from 1.5 to 1.
    case SteeringMode::Tilt:
      // on the desktop the client feeds the mouse's horizontal position as the tilt
      in.steer = std::clamp(deadZone(input::of(engine()).tilt(), tiltDeadZone) * tiltSensitivity, -1.0f, 1.0f);
      break;
    case SteeringMode::Wheel:
      // A finger on the wheel overrides the script's value, even at zero turn; once it lifts, the
      // script's value returns.
      in.steer = touching(Held::Wheel) ? pointerWheel_ : wheel_;
      break;
    case SteeringMode::Joystick: {
      const Vec2 s = touching(Held::Joystick) ? pointerStick_ : stick_;
      in.steer = deadZone(s.x, joystickDeadZone);
      const float y = deadZone(s.y, joystickDeadZone);
      // max lets the stick add to the gas and brake controls without weakening them.
      in.throttle = std::max(in.throttle, std::max(0.0f, y));
      in.brake = std::max(in.brake, std::max(0.0f, -y));
      break;
    }
  }
  return in;
}

void DrivingButtons::update() {
  readPointer();
  wanted_ = compose();
  VehicleController* car = activePlayerVehicle(engine());
  if (!car) {
    writtenTo_ = nullptr;
    // Shifts asked for with no car are dropped, so they do not reach the next one.
    shiftUp_ = shiftDown_ = false;
    return;
  }
  // The address alone is not enough, since a new car may be made where a destroyed one stood; the
  // expired token tells them apart.
  if (car != writtenTo_ || writtenToken_.expired()) {
    // a new car starts from rest as far as these controls know: they write what is held now
    writtenTo_ = car;
    writtenToken_ = car->lifeToken();
    written_ = vehicle::VehicleInputs{};
  }
  vehicle::VehicleInputs& in = car->inputs();
  // Compared with the last write, not with the car's current inputs, so values set by others stay
  // until these controls change. Copying field by field leaves the car's gear requests untouched.
  if (!(wanted_ == written_)) {
    in.throttle = wanted_.throttle;
    in.brake = wanted_.brake;
    in.steer = wanted_.steer;
    in.handbrake = wanted_.handbrake;
    in.boost = wanted_.boost;
    written_ = wanted_;
  }
  // the controller keeps a request for one physics step and then clears it
  if (shiftUp_) in.gearUp = true;
  if (shiftDown_) in.gearDown = true;
  shiftUp_ = shiftDown_ = false;
}

}  // namespace kb
