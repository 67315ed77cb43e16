/*
 * Gathers SDL events over a frame and hands them to two readers: ui_ for the interface and in_ for
 * the game. The order is beginFrame, then handle for each event, then endFrame. Raw keys, typed
 * text and scrolling go to in_ straight away, while pointer, touches, tilt, game keys and analog
 * values are worked out in endFrame from what was collected. Held keys, fingers and open pads live
 * on between frames; taps and presses last for one.
 */
#include "app/client/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace kb::client {

SdlInput::~SdlInput() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void SdlInput::beginFrame() {
  in_.beginFrame();
  // SDL reports changes, not states, so pointer position and button must survive the reset or a
  // resting, held mouse would seem released.
  const Vec2 pointer = ui_.pointer;
  const bool down = ui_.down;
  ui_ = UiInput{};
  ui_.pointer = pointer;
  ui_.down = down;
  tapped_.clear();
  // A lifted finger is kept until here so that the endFrame before could still report its release.
  std::erase_if(fingers_, [](const auto& f) { return !f.second.down; });
  for (auto& [id, f] : fingers_) f.tapped = false;
}

void SdlInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      const SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_BACKSPACE) ++ui_.backspaces;  // repeats count: holding it deletes on
      if (k == SDLK_LEFT) ui_.arrowX = -1;
      if (k == SDLK_RIGHT) ui_.arrowX = 1;
      if (k == SDLK_UP) ui_.arrowY = -1;
      if (k == SDLK_DOWN) ui_.arrowY = 1;
      // Auto-repeat stops here: the arrows above step on while held, the keys below act once per
      // press.
      if (e.key.repeat) break;
      held_.insert(k);
      in_.setRawKey(k, true);
      if (k == SDLK_RETURN || k == SDLK_KP_ENTER) ui_.enter = true;
      if (k == SDLK_SPACE) ui_.space = true;
      tapped_.insert(k);
      if (k == SDLK_ESCAPE) ui_.escape = true;
      // The conditional picks the member to set, so Shift+Tab does not also count as Tab.
      if (k == SDLK_TAB) ((e.key.keysym.mod & KMOD_SHIFT) ? ui_.shiftTab : ui_.tab) = true;
      if (k == SDLK_v && (e.key.keysym.mod & KMOD_CTRL)) {
        if (char* clip = SDL_GetClipboardText()) {
          ui_.paste += clip;
          SDL_free(clip);
        }
      }
      break;
    }
    case SDL_KEYUP:
      held_.erase(e.key.keysym.sym);
      in_.setRawKey(e.key.keysym.sym, false);
      break;
    case SDL_TEXTINPUT:
      ui_.text += e.text.text;
      in_.addText(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      ui_.pointer = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      ui_.pointer = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      // pressed is kept apart from down, so a click that ends within the frame is still known
      // after down has gone false.
      ui_.down = ui_.pressed = true;
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      ui_.pointer = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      ui_.down = false;
      ui_.released = true;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Finger& f = fingers_[e.tfinger.fingerId];
      // SDL gives finger positions as fractions of the window; endFrame multiplies them, so 0.5 in
      // a window 1280 wide becomes 640.
      f.at = {e.tfinger.x, e.tfinger.y};
      if (e.type == SDL_FINGERDOWN) f.down = f.tapped = true;
      if (e.type == SDL_FINGERUP) f.down = false;
      break;
    }
    case SDL_MOUSEWHEEL:
      // A flipped wheel reports opposite signs, and negating them gives the game one direction on
      // every setup.
      in_.addScroll(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
      break;
    case SDL_MULTIGESTURE:  // two fingers apart zoom in like the wheel turned forward
      if (e.mgesture.numFingers == 2) in_.addScroll(e.mgesture.dDist * 12.0f);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      break;
    default:
      break;
  }
}

bool SdlInput::pad(SDL_GameControllerButton b) const {
  for (const auto& [id, p] : pads_)
    if (SDL_GameControllerGetButton(p, b)) return true;
  return false;
}

float SdlInput::axis(SDL_GameControllerAxis a) const {
  float best = 0;
  for (const auto& [id, p] : pads_) {
    const float v = static_cast<float>(SDL_GameControllerGetAxis(p, a)) / 32767.0f;
    // With several pads the strongest deflection wins; values are not added up.
    if (std::abs(v) > std::abs(best)) best = v;
  }
  const float dead = 0.15f;  // worn sticks rest a little off centre
  if (std::abs(best) < dead) return 0;
  // Rescales what lies beyond the dead zone so that output starts at zero without a jump: 0.575
  // becomes (0.575 - 0.15) / 0.85 = 0.5. The clamp catches -32768, which divides to slightly less
  // than -1.
  return std::clamp((best - std::copysign(dead, best)) / (1 - dead), -1.0f, 1.0f);
}

void SdlInput::endFrame(Vec2 windowSize, double seconds, bool uiHoldsKeyboard) {
  using input::Key;
  ui_.time = seconds;
  // A press and release within one frame still counts once.
  if (ui_.pressed && !ui_.down) {
    in_.setPointerDown(true);
    in_.setPointerDown(false);
  } else {
    in_.setPointerDown(ui_.down);
  }
  in_.setPointerPosition(ui_.pointer);
  for (const auto& [id, f] : fingers_) {
    const Vec2 at = f.at * windowSize;
    // For a finger already lifted, the next line then sends the release, giving press and release
    // in order.
    if (f.tapped) in_.setTouch(static_cast<int64_t>(id), at, true);  // a tap within the frame still presses
    in_.setTouch(static_cast<int64_t>(id), at, f.down);
  }
  // Maps the pointer across the window to -1..1: x = 960 of 1280 gives 0.5. The width test
  // prevents a division by zero.
  if (windowSize.x > 0 && ui_.pointer.x >= 0) in_.setTilt(ui_.pointer.x / windowSize.x * 2 - 1);

  const bool keys = !uiHoldsKeyboard;
  // A key tapped within one frame (down and up between two frames) still reaches the game as one press.
  auto feed = [&](Key k, std::initializer_list<SDL_Keycode> codes, bool padHeld) {
    bool now = padHeld, tapped = false;
    for (SDL_Keycode c : codes) {
      now = now || key(c);
      tapped = tapped || tapped_.count(c) != 0;
    }
    // While the interface has the keyboard, keys are fed as released, not skipped, so one held
    // before does not stick. This covers the pad buttons too, since now already includes them.
    if (!keys) now = tapped = false;
    // A key released and pressed again within the frame ends up held, so it takes the other branch
    // and is simply down.
    if (tapped && !now) {
      in_.setKey(k, true);
      in_.setKey(k, false);
    } else {
      in_.setKey(k, now);
    }
  };
  feed(Key::Throttle, {SDLK_UP, SDLK_w}, false);
  feed(Key::Brake, {SDLK_DOWN, SDLK_s}, false);
  feed(Key::Left, {SDLK_LEFT, SDLK_a}, false);
  feed(Key::Right, {SDLK_RIGHT, SDLK_d}, false);
  feed(Key::Handbrake, {SDLK_SPACE}, pad(SDL_CONTROLLER_BUTTON_A));
  feed(Key::Nitrous, {SDLK_LSHIFT, SDLK_RSHIFT}, pad(SDL_CONTROLLER_BUTTON_X));
  feed(Key::Camera, {SDLK_c}, pad(SDL_CONTROLLER_BUTTON_Y));
  feed(Key::Back, {SDLK_ESCAPE}, pad(SDL_CONTROLLER_BUTTON_B));
  // Triggers count from zero upwards, so negative readings are cut off; the stick keeps its sign
  // for left and right.
  in_.setAnalog(std::max(0.0f, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)), std::max(0.0f, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT)),
                axis(SDL_CONTROLLER_AXIS_LEFTX), 0.0f);
}

}  // namespace kb::client
