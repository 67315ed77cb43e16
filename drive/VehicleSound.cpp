/*
 * Plays a looping engine hum and a siren from the state of the vehicle model on the same object.
 * awake creates both sources, and update starts, stops and tunes them, so awake has to come first.
 * registerDrive also registers the car loader and the gauges.
 */
#include "drive/VehicleSound.h"

#include <algorithm>

#include "drive/DriveGauges.h"
#include "drive/Loadplayer.h"
#include "platform/audio/Generated.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"
#include "platform/simulation/VehicleController.h"

namespace kb {
namespace {
// The clips are made once and shared by every car.
const AudioClip& engineHum() {
  static const AudioClip clip = audio::makeEngineHum(1.0, 55.0);
  return clip;
}
const AudioClip& sirenWail() {
  static const AudioClip clip = audio::makeSiren(2.0);
  return clip;
}
}  // namespace

void VehicleSound::awake() {
  car_ = gameObject().GetComponent<VehicleController>();
  GameObject& o = gameObject();
  engine_ = o.AddComponent<AudioSource>();
  engine_->clip = engineHum();
  engine_->loop = true;
  // Silent until update has worked out a volume.
  engine_->volume = 0.0f;
  siren_ = o.AddComponent<AudioSource>();
  siren_->clip = sirenWail();
  siren_->loop = true;
  siren_->volume = 0.6f;
}

void VehicleSound::update() {
  if (!car_ || !car_->model() || !engine_) return;
  vehicle::VehicleModel& m = *car_->model();
  // Any other car is stopped here, even with its engine running or its siren on.
  const bool heard = activePlayerVehicle(engine()) == car_;
  const bool running = heard && m.engineRunning();
  // Play and Stop are called only when the state changes, not every frame.
  if (running != engine_->isPlaying()) running ? engine_->Play() : engine_->Stop();
  if (running) {
    // The floor of 1 covers a maximum at or below the minimum. Between 800 and 6800, 3800 rpm give
    // rev 0.5 and, with the default pitches, 0.55 + 1.55 * 0.5 = 1.325.
    const float span = std::max(1.0f, m.figures().maxEngineRPM - m.figures().minEngineRPM);
    const float rev = std::clamp((m.engineRPM() - m.figures().minEngineRPM) / span, 0.0f, 1.0f);
    engine_->pitch = idlePitch + (topPitch - idlePitch) * rev;
    const float throttle = std::clamp(car_->inputs().throttle, 0.0f, 1.0f);
    // Half of rev counts as a least throttle, so a fast engine stays audible off the pedal: rev
    // 0.5 without throttle gives 0.25 + 0.45 * 0.25, about 0.36.
    engine_->volume = idleVolume + (fullVolume - idleVolume) * std::max(throttle, rev * 0.5f);
  }
  const bool wail = heard && m.siren().on();
  if (wail != siren_->isPlaying()) wail ? siren_->Play() : siren_->Stop();
}

// The clips loop and would not end by themselves; the next update after enabling restarts
// whichever is due.
void VehicleSound::onDisable() {
  if (engine_) engine_->Stop();
  if (siren_) siren_->Stop();
}

void registerDrive(Registry& r) {
  r
      .add<VehicleSound>("VehicleSound")
      .field("idlePitch", &VehicleSound::idlePitch)
      .field("topPitch", &VehicleSound::topPitch)
      .field("idleVolume", &VehicleSound::idleVolume)
      .field("fullVolume", &VehicleSound::fullVolume);
  registerLoadplayer(r);
  registerDriveGauges(r);
}

}  // namespace kb
