#pragma once
// The garage's background music: clips played in random order on one source for as long as the
// garage is open. A new clip starts 3 s before the current one ends (the garage loops end in a
// ring-out that this cuts); a clip of 3 s or less plays to its end instead, since it would
// otherwise be replaced every frame. With no clips nothing plays. The garage's own loops are made
// while the garage opens: the player takes them as they are ready and starts on the first.
#include <functional>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/sound/AudioSource.h"

namespace kb {

class GarageMusicPlayer : public Component {
 public:
  static constexpr double kLeadOut = 3.0;  // seconds of a clip's end cut by the next one

  std::vector<AudioClip> _musics;          // the garage music
  AudioSource* _source = nullptr;          // plays it; one is added to the object when unset
  // The clips made so far, asked each frame until it hands over `expected` of them; unset when
  // _musics is complete from the start.
  std::function<std::vector<AudioClip>()> pending;
  int expected = 0;

  void PlayTrack();                        // a clip chosen uniformly at random (the last one too), from its start
  int clipCount() const { return static_cast<int>(_musics.size()); }

  void awake() override;
  void start() override;
  void update() override;
};

}  // namespace kb
