#pragma once
// The car's sound: the engine's hum pitched with its revolutions and louder on the throttle, and
// the police siren while it is switched on. Only the active player vehicle is heard.
#include "platform/runtime/Component.h"
#include "platform/sound/AudioSource.h"

namespace kb {

class VehicleController;

class VehicleSound : public Component {
 public:
  float idlePitch = 0.55f;    // pitch of the hum at idle revolutions
  float topPitch = 2.1f;      // pitch at the maximum revolutions
  float idleVolume = 0.25f;   // 0..1 with no throttle
  float fullVolume = 0.7f;    // 0..1 at full throttle

  void awake() override;
  void update() override;
  void onDisable() override;

 private:
  VehicleController* car_ = nullptr;
  AudioSource* engine_ = nullptr;
  AudioSource* siren_ = nullptr;
};

void registerDrive(Registry& r);

}  // namespace kb
