#pragma once
// The sound device: opens SDL2's default audio output and lets its thread pull mixed frames from
// a Mixer. Without a device (no sound card, a server, a CI box) open() fails with one log line
// and the game carries on silent, advancing the mixer itself.
// The mixer must outlive the open device; close() (or the destructor) stops the pulling.
namespace kb::audio {

class Mixer;

class SdlOutput {
 public:
  SdlOutput() = default;
  ~SdlOutput();
  SdlOutput(const SdlOutput&) = delete;
  SdlOutput& operator=(const SdlOutput&) = delete;

  bool open(Mixer& mixer);  // false when there is no device; an open device is closed first
  void close();             // safe when not open
  bool isOpen() const { return device_ != 0; }

 private:
  unsigned device_ = 0;     // SDL_AudioDeviceID, 0 when closed
  Mixer* mixer_ = nullptr;
};

}  // namespace kb::audio
