#pragma once
// What the player is doing with the keyboard, the gamepad, the fingers on the screen (the mouse
// stands in for one) and the tilt of the device, as the game reads it. The platform layer writes it once per frame,
// before the engine's frame; headless runs leave it at rest.
//
// Edges (pressed/released) last for one frame: the writer calls beginFrame() before it feeds the
// frame's events, so a key that went down and up within one frame still reads pressed once.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Math.h"

namespace kb {
class Engine;
}

namespace kb::input {

// The game's own keys; the client maps keyboard keys and gamepad buttons onto them.
enum class Key : uint8_t { Throttle, Brake, Left, Right, Handbrake, Nitrous, Camera, Back, Count };

struct Pointer {
  Vec2 position{0, 0};   // screen pixels from the top-left corner
  bool down = false;     // held now
  bool pressed = false;  // went down this frame
  bool released = false; // went up this frame
};

// One contact with the screen: a finger, or the pointer (id -1) where no finger is down.
struct Touch {
  int64_t id = -1;
  Vec2 position{0, 0};   // screen pixels from the top-left corner
  bool down = false;     // held now
  bool pressed = false;  // went down this frame
  bool released = false; // went up this frame (it goes from the list at the next frame)
};

class Input {
 public:
  // [SECTION] read by the game
  bool held(Key k) const { return keys_[index(k)].held; }
  bool pressed(Key k) const { return keys_[index(k)].pressed; }
  bool released(Key k) const { return keys_[index(k)].released; }
  bool rawHeld(int32_t code) const { return rawHeld_.count(code) != 0; }       // platform key code (SDL keycode on desktop)
  bool rawPressed(int32_t code) const { return rawPressed_.count(code) != 0; }
  float throttle() const;   // 0..1: the key, or the gamepad's trigger if pressed further
  float brake() const;      // 0..1
  float steer() const;      // -1 (left) .. 1 (right): keys and stick added, clamped
  float handbrake() const;  // 0..1
  const Pointer& pointer() const { return pointer_; }   // the interface's pointer: the mouse, or the first finger
  // Every contact now, for controls held by several thumbs at once: the fingers, or the pointer
  // as contact -1 while no finger touches the screen.
  std::vector<Touch> contacts() const;
  float tilt() const { return tilt_; }                         // -1..1, the device leaning left..right
  const std::string& textTyped() const { return text_; }       // UTF-8 typed this frame
  float scroll() const { return scroll_; }                     // wheel notches and pinch this frame; positive zooms in
  bool pointerOverUi() const { return pointerOverUi_; }        // the pointer is on a widget, not on the world

  // [SECTION] written by the platform layer
  void beginFrame();                          // clears the edges and the typed text of the last frame
  void setKey(Key k, bool down);              // the combined state of every source of this key
  void setRawKey(int32_t code, bool down);
  // Analogue values of a gamepad; each is combined with its keys (the larger one wins).
  void setAnalog(float throttle, float brake, float steer, float handbrake);
  void setPointerPosition(Vec2 pixels) { pointer_.position = pixels; }
  void setPointerDown(bool down);
  // A finger (by the platform's id) at pixels, down or lifted; a finger lifted within the frame it
  // went down still reads pressed and released once.
  void setTouch(int64_t id, Vec2 pixels, bool down);
  void setTilt(float t);                      // clamped to -1..1
  void addText(std::string_view utf8) { text_ += utf8; }
  void addScroll(float notches) { scroll_ += notches; }
  void setPointerOverUi(bool on) { pointerOverUi_ = on; }
  void reset();                               // everything at rest, as if nothing were touched

 private:
  struct KeyState {
    bool held = false, pressed = false, released = false;
  };
  static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
  std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys_{};
  std::set<int32_t> rawHeld_, rawPressed_;
  float padThrottle_ = 0, padBrake_ = 0, padSteer_ = 0, padHandbrake_ = 0;
  Pointer pointer_;
  std::vector<Touch> touches_;
  float tilt_ = 0;
  std::string text_;
  float scroll_ = 0;
  bool pointerOverUi_ = false;
};

// The engine's input, the one its components read (made on first use). At rest unless a client
// or a test writes it.
Input& of(Engine& engine);

}  // namespace kb::input
