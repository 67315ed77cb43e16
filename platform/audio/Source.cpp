/*
 * Plays a source's clips by moving fractional positions through their frames and adding
 * interpolated samples to the output buffer. render() and advance() both work out a step in clip
 * frames, pass each active voice to runVoice() and drop what it reports as ended; mixVoice() does
 * the sample work when there is something to hear. Settings, state and positions share one mutex,
 * held for a whole render, so a change made by the game takes effect between two buffers, not in
 * the middle of one.
 */
#include "platform/audio/Source.h"

#include <algorithm>
#include <cmath>

namespace kb::audio {
namespace {

float clampOr0(float v, float lo, float hi) {
  // NaN fails every ordered comparison, so std::clamp would hand it back and it would spread into
  // the positions and the output. Infinities are clamped to a bound.
  if (!(v == v)) return 0.0f;  // NaN
  return std::clamp(v, lo, hi);
}

bool usable(const ClipPtr& c) { return c && c->valid(); }

}  // namespace

// [SECTION] main clip

void Source::setClip(ClipPtr clip) {
  std::lock_guard lock(mutex_);
  main_.clip = std::move(clip);
  main_.position = 0;
  state_ = State::Stopped;
}

ClipPtr Source::clip() const {
  std::lock_guard lock(mutex_);
  return main_.clip;
}

void Source::play() {
  std::lock_guard lock(mutex_);
  if (!usable(main_.clip)) return;
  // A paused clip resumes; a playing one restarts; a stopped one starts where setTime put it.
  if (state_ == State::Playing) main_.position = 0;
  state_ = State::Playing;
}

void Source::stop() {
  std::lock_guard lock(mutex_);
  state_ = State::Stopped;
  main_.position = 0;
}

void Source::pause() {
  std::lock_guard lock(mutex_);
  if (state_ == State::Playing) state_ = State::Paused;
}

void Source::unPause() {
  std::lock_guard lock(mutex_);
  if (state_ == State::Paused) state_ = State::Playing;
}

bool Source::isPlaying() const {
  std::lock_guard lock(mutex_);
  return state_ == State::Playing;
}

bool Source::isPaused() const {
  std::lock_guard lock(mutex_);
  return state_ == State::Paused;
}

double Source::time() const {
  std::lock_guard lock(mutex_);
  if (!usable(main_.clip)) return 0.0;
  // The position counts clip frames, so the clip's own rate gives the seconds whatever the pitch:
  // 48000 frames of a 32000 Hz clip read as 1.5.
  return main_.position / main_.clip->sampleRate;
}

void Source::setTime(double seconds) {
  std::lock_guard lock(mutex_);
  if (!usable(main_.clip) || !std::isfinite(seconds)) {
    main_.position = 0;
    return;
  }
  const double frames = static_cast<double>(main_.clip->frames());
  // A time past the end lands on the frame count itself, one beyond the last frame: the next
  // render ends a one-way clip at once and wraps a looping one to its start.
  main_.position = std::clamp(seconds * main_.clip->sampleRate, 0.0, frames);
}

// [SECTION] one-shots

void Source::playOneShot(ClipPtr clip, float volumeScale) {
  if (!usable(clip)) return;
  std::lock_guard lock(mutex_);
  // New voices go to the back and removals keep the order, so the front one is the oldest.
  if (static_cast<int>(oneShots_.size()) >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
  oneShots_.push_back(Voice{std::move(clip), 0.0, clampOr0(volumeScale, 0.0f, 1.0f)});
}

void Source::stopOneShots() {
  std::lock_guard lock(mutex_);
  oneShots_.clear();
}

int Source::oneShotCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(oneShots_.size());
}

// [SECTION] settings

void Source::setPitch(float p) {
  std::lock_guard lock(mutex_);
  pitch_ = clampOr0(p, 0.0f, kMaxPitch);
}

float Source::pitch() const {
  std::lock_guard lock(mutex_);
  return pitch_;
}

void Source::setVolume(float v) {
  std::lock_guard lock(mutex_);
  volume_ = clampOr0(v, 0.0f, 1.0f);
}

float Source::volume() const {
  std::lock_guard lock(mutex_);
  return volume_;
}

void Source::setMute(bool m) {
  std::lock_guard lock(mutex_);
  mute_ = m;
}

bool Source::mute() const {
  std::lock_guard lock(mutex_);
  return mute_;
}

void Source::setLoop(bool l) {
  std::lock_guard lock(mutex_);
  loop_ = l;
}

bool Source::loop() const {
  std::lock_guard lock(mutex_);
  return loop_;
}

// [SECTION] mixing

// One voice's frames mixed into out, reading samples of type T scaled by scale (1 for floats);
// false when a one-way voice reached its end.
template <typename T>
bool Source::mixVoice(Voice& v, const T* s, float scale, int ch, long long n, bool loop, double step,
                      float* out, int frames, int outChannels, float gain) {
  const double len = static_cast<double>(n);
  gain *= scale;
  for (int i = 0; i < frames; ++i) {
    if (v.position >= len) {
      if (!loop) return false;
      // One step can be longer than the clip, so subtracting the length once might not be enough:
      // position 350 in a clip of 100 frames becomes 50.
      v.position = std::fmod(v.position, len);
    }
    const long long i0 = static_cast<long long>(v.position);
    const float frac = static_cast<float>(v.position - static_cast<double>(i0));
    long long i1 = i0 + 1;
    // Past the last frame a looping clip reads its first frame; a one-way clip fades to silence.
    const bool wrap = i1 >= n;
    // Index 0 keeps the read below in range for a one-way clip too, whose weight k1 is then zero.
    // With 100 frames and position 99.25, a one-way clip gives 0.75 of frame 99; a loop adds 0.25
    // of frame 0.
    if (wrap) i1 = 0;
    const float k1 = wrap && !loop ? 0.0f : frac;
    const float k0 = 1.0f - frac;
    float left = s[i0 * ch] * k0 + s[i1 * ch] * k1;
    float right = left;
    if (ch == 2) right = s[i0 * ch + 1] * k0 + s[i1 * ch + 1] * k1;
    if (outChannels == 2) {
      out[2 * i] += gain * left;
      out[2 * i + 1] += gain * right;
    } else {
      out[i] += gain * (ch == 2 ? 0.5f * (left + right) : left);
    }
    v.position += step;
  }
  return true;
}

bool Source::runVoice(Voice& v, bool loop, double step, float* out, int frames, int outChannels,
                      float gain) {
  const Clip& c = *v.clip;
  const long long n = c.frames();
  if (n <= 0) return false;
  const double len = static_cast<double>(n);

  if (out == nullptr || gain <= 0.0f || step <= 0.0) {
    // Silent or held: only the position moves, in one step so long runs stay exact.
    v.position += step * frames;
  } else if (c.samples.empty()) {
    if (!mixVoice(v, c.pcm.data(), Clip::kPcmScale, c.channels, n, loop, step, out, frames, outChannels, gain))
      return false;
  } else if (!mixVoice(v, c.samples.data(), 1.0f, c.channels, n, loop, step, out, frames, outChannels, gain)) {
    return false;
  }
  // mixVoice() tests the position before each frame, so the step after the last one can leave it
  // at or past the end. Testing again here ends the voice in this buffer, not the next, and covers
  // the silent branch.
  if (v.position >= len) {
    if (!loop) return false;
    v.position = std::fmod(v.position, len);
  }
  return true;
}

void Source::render(float* out, int frames, int outChannels, int outRate, float listenerGain) {
  std::lock_guard lock(mutex_);
  // Muting gives a gain of zero instead of skipping the voices, so positions keep moving and
  // unmuting is heard where the clip would have been by then.
  const float gain = mute_ ? 0.0f : listenerGain * volume_;
  // Clip frames per output frame: at pitch 1.5, a 32000 Hz clip on a 48000 Hz output moves 1.5 *
  // 32000 / 48000 = 1 frame.
  auto step = [&](const Clip& c) { return static_cast<double>(pitch_) * c.sampleRate / outRate; };

  if (state_ == State::Playing) {
    if (!usable(main_.clip) ||
        !runVoice(main_, loop_, step(*main_.clip), out, frames, outChannels, gain)) {
      state_ = State::Stopped;
      main_.position = 0;
    }
  }
  std::erase_if(oneShots_, [&](Voice& v) {
    return !runVoice(v, false, step(*v.clip), out, frames, outChannels, gain * v.gain);
  });
}

void Source::advance(double seconds) {
  // The same motion as render() over seconds * rate output frames, at a notional 1 Hz output.
  std::lock_guard lock(mutex_);
  // The whole time span becomes one step of one frame: 0.5 s at pitch 1.5 moves a 44100 Hz clip by
  // 33075 frames.
  auto step = [&](const Clip& c) { return static_cast<double>(pitch_) * c.sampleRate * seconds; };
  if (state_ == State::Playing) {
    if (!usable(main_.clip) || !runVoice(main_, loop_, step(*main_.clip), nullptr, 1, 2, 0.0f)) {
      state_ = State::Stopped;
      main_.position = 0;
    }
  }
  std::erase_if(oneShots_,
                [&](Voice& v) { return !runVoice(v, false, step(*v.clip), nullptr, 1, 2, 0.0f); });
}

}  // namespace kb::audio
