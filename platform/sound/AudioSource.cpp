/*
 * Carries the settings of sound components to the mixer. Each AudioSource owns one mixer source,
 * made in awake() or by the first call that plays something, and sync() copies the public fields
 * to it every update and before each start. The listener switches the whole mixer, and SoundSystem
 * moves it forward after the frame's updates unless a device does so.
 */
#include "platform/sound/AudioSource.h"

#include "platform/runtime/Registry.h"

namespace kb {

void AudioSource::awake() {
  source_ = SoundSystem::of(engine()).mixer().createSource();
  sync();
  if (clip) source_->setClip(clip);
  if (playOnAwake && clip) Play();
}

// The clip is left out here: a changed clip reaches the mixer at the next Play().
void AudioSource::sync() {
  if (!source_) return;
  source_->setLoop(loop);
  source_->setVolume(volume);
  source_->setPitch(pitch);
  source_->setMute(mute);
}

void AudioSource::Play() {
  // Play() may be called before awake() has made the source, or after onDestroy() dropped it.
  if (!source_) source_ = SoundSystem::of(engine()).mixer().createSource();
  sync();
  if (source_->clip() != clip) source_->setClip(clip);
  source_->play();
  ++playCount_;
}

void AudioSource::Stop() {
  if (source_) source_->stop();
}

void AudioSource::Pause() {
  if (source_) source_->pause();
}

void AudioSource::UnPause() {
  if (source_) source_->unPause();
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
  // A null clip must leave here, because its name is read below.
  if (!c) return;
  if (!source_) source_ = SoundSystem::of(engine()).mixer().createSource();
  sync();
  source_->playOneShot(c, volumeScale);
  oneShots_.push_back(c->name);
  // The 33rd name pushes out the oldest, so the list stays at 32.
  if (oneShots_.size() > 32) oneShots_.erase(oneShots_.begin());
}

bool AudioSource::isPlaying() const {
  // the settings of this frame count at once: a clip changed since the last update has not started
  return source_ && source_->clip() == clip && source_->isPlaying();
}

double AudioSource::time() const { return source_ ? source_->time() : 0.0; }

void AudioSource::setTime(double seconds) {
  if (source_) source_->setTime(seconds);
}

void AudioSource::update() { sync(); }

void AudioSource::onDisable() {
  if (source_) source_->stop();
}

void AudioSource::onDestroy() { source_.reset(); }

void AudioListener::onEnable() { SoundSystem::of(engine()).mixer().setListenerEnabled(true); }
void AudioListener::onDisable() { SoundSystem::of(engine()).mixer().setListenerEnabled(false); }

void SoundSystem::afterUpdate(Engine& e) {
  // Unscaled time keeps sound at its own pace when game time is slowed or stopped.
  if (!deviceDriven) mixer_.advance(e.time().unscaledDeltaTime);
}

void registerSound(Registry& r) {
  r.add<AudioSource>("AudioSource")
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("mute", &AudioSource::mute)
      .property("isPlaying", &AudioSource::isPlaying)
      .property("time", &AudioSource::time)
      .op("Play", &AudioSource::Play)
      .op("Stop", &AudioSource::Stop)
      .op("Pause", &AudioSource::Pause)
      .op("UnPause", &AudioSource::UnPause);
  r.add<AudioListener>("AudioListener");
}

}  // namespace kb
