/*
 * Turns key, pad, pointer and touch events into state that stays stable for a frame. The setters
 * compare each new state with the stored one and latch pressed or released on a change, and
 * beginFrame() drops those edges. Held states, analogue values and tilt persist until written
 * again.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/runtime/Engine.h"

namespace kb::input {

namespace {
float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

float Input::throttle() const { return std::max(held(Key::Throttle) ? 1.0f : 0.0f, padThrottle_); }
float Input::brake() const { return std::max(held(Key::Brake) ? 1.0f : 0.0f, padBrake_); }
float Input::handbrake() const { return std::max(held(Key::Handbrake) ? 1.0f : 0.0f, padHandbrake_); }

float Input::steer() const {
  // Both keys cancel to 0; Left with the stick at 0.4 gives -1 + 0.4 = -0.6.
  const float keys = (held(Key::Right) ? 1.0f : 0.0f) - (held(Key::Left) ? 1.0f : 0.0f);
  return std::clamp(keys + padSteer_, -1.0f, 1.0f);
}

void Input::beginFrame() {
  for (auto& k : keys_) k.pressed = k.released = false;
  rawPressed_.clear();
  pointer_.pressed = pointer_.released = false;
  std::erase_if(touches_, [](const Touch& t) { return !t.down; });
  for (Touch& t : touches_) t.pressed = t.released = false;
  text_.clear();
  scroll_ = 0;
}

void Input::setKey(Key k, bool down) {
  KeyState& s = keys_[index(k)];
  if (down && !s.held) s.pressed = true;
  if (!down && s.held) s.released = true;
  s.held = down;
}

void Input::setRawKey(int32_t code, bool down) {
  if (down) {
    // insert().second is true only for a code not yet held, so key repeat adds no press.
    if (rawHeld_.insert(code).second) rawPressed_.insert(code);
  } else {
    rawHeld_.erase(code);
  }
}

void Input::setAnalog(float throttle, float brake, float steer, float handbrake) {
  padThrottle_ = unit(throttle);
  padBrake_ = unit(brake);
  padSteer_ = std::clamp(steer, -1.0f, 1.0f);
  padHandbrake_ = unit(handbrake);
}

void Input::setPointerDown(bool down) {
  if (down && !pointer_.down) pointer_.pressed = true;
  if (!down && pointer_.down) pointer_.released = true;
  pointer_.down = down;
}

void Input::setTouch(int64_t id, Vec2 pixels, bool down) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
  if (it == touches_.end()) {
    if (!down) return;  // never seen down: nothing to lift
    // Added as not down, so the edge test below sees a change and sets pressed.
    touches_.push_back({id, pixels, false, false, false});
    it = touches_.end() - 1;
  }
  it->position = pixels;
  if (down && !it->down) it->pressed = true;
  if (!down && it->down) it->released = true;
  it->down = down;
}

std::vector<Touch> Input::contacts() const {
  // A finger lifted this frame is still listed, so the pointer takes over only after the next
  // beginFrame().
  if (!touches_.empty()) return touches_;
  return {Touch{-1, pointer_.position, pointer_.down, pointer_.pressed, pointer_.released}};
}

void Input::setTilt(float t) { tilt_ = std::clamp(t, -1.0f, 1.0f); }

// Held keys drop without a released edge.
void Input::reset() { *this = Input(); }

Input& of(Engine& engine) { return engine.service<Input>(); }

}  // namespace kb::input
