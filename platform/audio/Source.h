#pragma once
// One engine-side audio source: a main clip with play/stop/pause/time, plus fire-and-forget
// one-shots that overlap on the same source. Owned by shared_ptr and registered with a Mixer
// (Mixer::createSource); the mixer holds only a weak reference, so dropping the last owner
// silences it. Every member is safe to call while the device thread mixes.
//
// Rules the game relies on:
// - play() starts the main clip from the beginning; from a pause it resumes instead, and a time
//   set while stopped is where the next play() starts. A clip that ends (not looping) stops and
//   its time returns to 0.
// - pitch is playback speed. Pitch 0 holds the position in silence and the source still counts
//   as playing (the radio pauses this way). Negative pitch is treated as 0: nothing plays backwards.
// - stop(), pause(), unPause(), time and loop concern the main clip only. One-shots follow the
//   source's volume, mute and pitch and run to their end; stopOneShots() cuts them.
// - setClip() stops the main clip and rewinds it.
#include <mutex>
#include <vector>

#include "platform/audio/Clip.h"

namespace kb::audio {

class Mixer;

class Source {
 public:
  static constexpr int kMaxOneShots = 32;   // the oldest one-shot is dropped past this many
  static constexpr float kMaxPitch = 16.0f; // higher speeds are held at this

  // [SECTION] main clip
  void setClip(ClipPtr clip);               // stops and rewinds; nullptr clears
  ClipPtr clip() const;
  void play();
  void stop();                              // main clip only; time back to 0
  void pause();                             // keeps the position; isPlaying() turns false
  void unPause();                           // resumes a paused clip; nothing otherwise
  bool isPlaying() const;                   // main clip playing (pitch 0 included)
  bool isPaused() const;
  double time() const;                      // seconds into the main clip
  void setTime(double seconds);             // clamped to 0..length; 0 without a clip

  // [SECTION] one-shots
  void playOneShot(ClipPtr clip, float volumeScale = 1.0f);  // volumeScale clamped to 0..1; nullptr ignored
  void stopOneShots();
  int oneShotCount() const;                 // one-shots still sounding

  // [SECTION] settings (clamped; NaN reads as 0)
  void setPitch(float p);                   // default 1; 0..kMaxPitch
  float pitch() const;
  void setVolume(float v);                  // default 1; 0..1
  float volume() const;
  void setMute(bool m);                     // default false
  bool mute() const;
  void setLoop(bool l);                     // default false; wraps the main clip
  bool loop() const;

 private:
  friend class Mixer;
  enum class State { Stopped, Playing, Paused };
  struct Voice {
    ClipPtr clip;
    double position = 0;                    // in the clip's frames
    float gain = 1;
  };

  // Mixer side; both take the source's lock. render adds this source's samples, scaled by its
  // gain and listenerGain, into out (interleaved, outChannels) and moves the positions.
  void render(float* out, int frames, int outChannels, int outRate, float listenerGain);
  void advance(double seconds);             // moves the positions as render would, producing nothing

  // Moves one voice by `frames` output frames (rendering when out is set); false once it ended.
  template <typename T>
  static bool mixVoice(Voice& v, const T* s, float scale, int ch, long long n, bool loop, double step,
                       float* out, int frames, int outChannels, float gain);
  static bool runVoice(Voice& v, bool loop, double step, float* out, int frames, int outChannels,
                       float gain);

  mutable std::mutex mutex_;
  Voice main_;
  State state_ = State::Stopped;
  std::vector<Voice> oneShots_;
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool loop_ = false;
};

}  // namespace kb::audio
