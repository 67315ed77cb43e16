#pragma once
// The input devices feeding kb::input and the UI: keyboard (arrows or WASD throttle, brake and
// steer, Space handbrake, Shift nitrous, C camera, Esc back), the mouse as the touch pointer and
// its horizontal position as the tilt, the fingers of a touch screen (every one a contact of its
// own, so one thumb steers while another holds the gas; the interface takes the mouse events SDL
// makes of the first), SDL game controllers (right trigger throttle, left trigger brake, left
// stick steer, A handbrake, X nitrous, Y camera, B back).
#include <SDL.h>

#include <map>
#include <set>

#include "app/client/UiRenderer.h"
#include "platform/input/Input.h"

namespace kb::client {

class SdlInput {
 public:
  explicit SdlInput(input::Input& target) : in_(target) {}
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void beginFrame();                      // before the frame's events
  void handle(const SDL_Event& e);
  // After the events: the game keys from every source. While the UI holds the keyboard (a field
  // being typed in, an open list) the game sees no keys, so typing "w" does not drive the car.
  void endFrame(Vec2 windowSize, double seconds, bool uiHoldsKeyboard);
  const UiInput& ui() const { return ui_; }

 private:
  bool key(SDL_Keycode k) const { return held_.count(k) != 0; }
  bool pad(SDL_GameControllerButton b) const;
  float axis(SDL_GameControllerAxis a) const;  // -1..1 (triggers 0..1)

  input::Input& in_;
  UiInput ui_;
  std::set<SDL_Keycode> held_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::set<SDL_Keycode> tapped_;  // went down this frame
  struct Finger {
    Vec2 at{0, 0};                 // 0..1 of the window, as SDL hands it over
    bool down = false;
    bool tapped = false;           // went down this frame
  };
  std::map<SDL_FingerID, Finger> fingers_;
};

}  // namespace kb::client
