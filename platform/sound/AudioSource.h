#pragma once
// Sound components: AudioSource plays clips through the engine's mixer, AudioListener switches
// all sound on and off. Headless runs mix nothing but keep the same times and states.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Engine.h"

namespace kb {

using AudioClip = audio::ClipPtr;

class AudioSource : public Component {
 public:
  AudioClip clip;               // the main clip
  bool playOnAwake = false;
  bool loop = false;
  float volume = 1.0f;          // 0..1
  float pitch = 1.0f;           // playback speed; 0 holds the position in silence
  bool mute = false;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(const AudioClip& c, float volumeScale = 1.0f);
  bool isPlaying() const;
  double time() const;
  void setTime(double seconds);
  // The names of the one-shots started on this source, oldest first (the last 32), for checks.
  const std::vector<std::string>& oneShots() const { return oneShots_; }
  int playCount() const { return playCount_; }  // how often Play was called

  void awake() override;
  void update() override;       // carries the component's settings to the mixer's source
  void onDisable() override;
  void onDestroy() override;

 private:
  void sync();
  std::shared_ptr<audio::Source> source_;
  std::vector<std::string> oneShots_;
  int playCount_ = 0;
};

class AudioListener : public Component {
 public:
  void onEnable() override;
  void onDisable() override;
};

// The engine's sound: one mixer, advanced every frame (headless) or pulled by the device.
class SoundSystem : public EngineSystem {
 public:
  static SoundSystem& of(Engine& engine) { return engine.service<SoundSystem>(); }  // made on first use
  audio::Mixer& mixer() { return mixer_; }
  bool deviceDriven = false;    // a sound device pulls the mixer; frames do not advance it
  void afterUpdate(Engine& e) override;

 private:
  audio::Mixer mixer_;
};

void registerSound(Registry& r);

}  // namespace kb
