/*
 * Keeps the garage music going by polling: start plays a random clip, and each update takes in
 * newly made clips, then calls PlayTrack again when the current clip has ended or is close to its
 * end.
 */
#include "media/GarageMusicPlayer.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

namespace kb {

void GarageMusicPlayer::awake() {
  if (!_source) _source = gameObject().GetComponent<AudioSource>();
  if (!_source) _source = gameObject().AddComponent<AudioSource>();
}

void GarageMusicPlayer::start() { PlayTrack(); }

void GarageMusicPlayer::PlayTrack() {
  if (!_source) return;
  std::vector<const AudioClip*> playable;  // an empty clip in the list would only be skipped every frame
  for (const AudioClip& c : _musics)
    if (c && c->length() > 0) playable.push_back(&c);
  if (playable.empty()) return;
  // Each draw is independent, so the same clip can come twice in a row.
  _source->clip = *playable[engine().random().Range(0, static_cast<int>(playable.size()))];
  _source->loop = false;
  _source->Play();
}

void GarageMusicPlayer::update() {
  if (pending) {
    std::vector<AudioClip> made = pending();
    if (made.size() > _musics.size()) {
      // With no clips yet, start played nothing, so the first batch has to start the music; later
      // batches only widen the choice.
      const bool first = _musics.empty();
      _musics = std::move(made);
      if (first) PlayTrack();
    }
    if (static_cast<int>(_musics.size()) >= expected) pending = nullptr;
  }
  if (!_source || _musics.empty()) return;
  const AudioClip& c = _source->clip;
  const double length = c ? c->length() : 0.0;
  if (length <= 0) return;  // an empty clip in the list: nothing to play, nothing to replace
  const bool ended = !_source->isPlaying();
  // A 20 s clip is replaced from 17 s on.
  if (ended || (length > kLeadOut && _source->time() >= length - kLeadOut)) PlayTrack();
}

}  // namespace kb
