// The garage music sequencer. A song is a key, a tempo, a chord per bar and a few patterns; the
// arrangement adds the instruments section by section (intro, groove, theme, break, second
// theme, ending) so a minute of music does not sound like one bar repeated. Every instrument is
// a few lines of synthesis written into a stereo buffer note by note; the melody gets a
// ping-pong echo, and the whole is scaled so its loudest sample is 0.8.
#include "platform/audio/Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <atomic>
#include <string>

namespace kb::audio {
namespace {

constexpr double kRate = kMusicSampleRate;
constexpr double kTwoPi = 6.283185307179586;

// [SECTION] building blocks
struct Rng {  // small and fixed, so a loop sounds the same on every machine
  std::uint32_t s;
  std::uint32_t next() { return s = s * 1664525u + 1013904223u; }
  float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }  // 0..1
  float noise() { return unit() * 2.0f - 1.0f; }
  int below(int n) { return static_cast<int>((next() >> 8) % static_cast<std::uint32_t>(n)); }
};

// Waves by table, one cycle each: the pads alone need tens of millions of oscillator steps.
constexpr int kTableSize = 4096;
using Wave = std::array<float, kTableSize + 1>;

Wave makeWave(std::initializer_list<float> harmonics) {
  Wave w{};
  for (int i = 0; i <= kTableSize; ++i) {
    double v = 0;
    int h = 1;
    for (float a : harmonics) v += a * std::sin(kTwoPi * h++ * i / kTableSize);
    w[i] = static_cast<float>(v);
  }
  return w;
}

float lookup(const Wave& w, double cycles) {
  const double x = (cycles - std::floor(cycles)) * kTableSize;
  const int i = static_cast<int>(x);
  const float f = static_cast<float>(x - i);
  return w[i] + (w[i + 1] - w[i]) * f;
}

const Wave& sineWave() {
  static const Wave& w = *new Wave(makeWave({1.0f}));  // never freed: see song()
  return w;
}
float sine(double cycles) { return lookup(sineWave(), cycles); }

const Wave& organWave() {  // the pad's soft tone
  static const Wave& w = *new Wave(makeWave({1.0f, 0.30f, 0.12f}));  // never freed: see song()
  return w;
}
const Wave& bassWave() {
  static const Wave& w = *new Wave(makeWave({1.0f, 0.25f, 0.08f}));  // never freed: see song()
  return w;
}

// exp(-t / tau) sample by sample, by multiplication
struct Decay {
  explicit Decay(double tau) : step(static_cast<float>(std::exp(-1.0 / (tau * kRate)))) {}
  float next() {
    const float v = value;
    value *= step;
    return v;
  }
  float step, value = 1.0f;
};

// A cheap tanh-like curve for the bass's drive: odd, monotonic, within -1..1.
float softClip(float x) {
  x = std::clamp(x, -3.0f, 3.0f);
  return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

double hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

struct Buffer {
  std::vector<float> left, right;
  std::vector<float> send;                 // the melody's echo send (the same into both sides)
  long long size() const { return static_cast<long long>(left.size()); }
  // The sample range [first, last) of a note starting at t seconds and lasting len, inside the buffer.
  std::pair<long long, long long> span(double t, double len) const {
    const long long a = std::max(0LL, static_cast<long long>(t * kRate));
    const long long b = std::min(size(), static_cast<long long>((t + len) * kRate));
    return {a, std::max(a, b)};
  }
};

// [SECTION] instruments
// Pad: two slightly detuned voices of a soft organ tone, one each side, slow attack and release,
// a gentle swell. Holds a chord under everything.
void pad(Buffer& b, double t, double len, double midi, float amp) {
  constexpr double kAttack = 0.45, kRelease = 0.9;
  const double f1 = hz(midi) * 1.0023, f2 = hz(midi) * 0.9977;
  auto [a, e] = b.span(t, len + kRelease);
  for (long long n = a; n < e; ++n) {
    const double x = (n - a) / kRate;
    double env = std::min(1.0, x / kAttack);
    if (x > len) env *= std::max(0.0, 1.0 - (x - len) / kRelease);
    env *= 0.85 + 0.15 * sine(x * 0.25);
    const float v1 = lookup(organWave(), f1 * x);
    const float v2 = lookup(organWave(), f2 * x);
    const float g = amp * static_cast<float>(env);
    b.left[n] += g * (0.7f * v1 + 0.3f * v2);
    b.right[n] += g * (0.3f * v1 + 0.7f * v2);
  }
}

// Bass: a round sine with its octave, lightly driven, plucked and then held.
void bass(Buffer& b, double t, double len, double midi, float amp) {
  constexpr double kRelease = 0.05;
  const double f = hz(midi);
  auto [a, e] = b.span(t, len + kRelease);
  Decay pluck(0.18);
  for (long long n = a; n < e; ++n) {
    const double x = (n - a) / kRate;
    double env = std::min(1.0, x / 0.004) * (0.55 + 0.45 * pluck.next());
    if (x > len) env *= std::max(0.0, 1.0 - (x - len) / kRelease);
    const float v = softClip(1.6f * lookup(bassWave(), f * x)) / 1.6f;
    const float g = amp * static_cast<float>(env) * v;
    b.left[n] += g;
    b.right[n] += g;
  }
}

// Kick: a sine falling from 130 Hz to 45 Hz with a short click.
void kick(Buffer& b, double t, float amp) {
  auto [a, e] = b.span(t, 0.45);
  double phase = 0;
  Decay sweep(0.03), body(0.16), click(0.002);
  for (long long n = a; n < e; ++n) {
    phase += (45.0 + 85.0 * sweep.next()) / kRate;
    const float v = sine(phase) * body.next() + 0.15f * click.next();
    b.left[n] += amp * v;
    b.right[n] += amp * v;
  }
}

// Snare: bright noise over a short 190 Hz body.
void snare(Buffer& b, double t, float amp, Rng& rng) {
  auto [a, e] = b.span(t, 0.3);
  float prev = 0;
  Decay rattle(0.07), body(0.04);
  for (long long n = a; n < e; ++n) {
    const double x = (n - a) / kRate;
    const float w = rng.noise();
    const float bright = w - 0.6f * prev;  // tilts the noise towards the highs
    prev = w;
    const float v = 0.6f * bright * rattle.next() + 0.5f * sine(190.0 * x) * body.next();
    b.left[n] += amp * v * 0.9f;
    b.right[n] += amp * v;
  }
}

// Hi-hat: high-passed noise, closed (short) or open.
void hat(Buffer& b, double t, float amp, bool open, Rng& rng) {
  const double tau = open ? 0.12 : 0.025;
  auto [a, e] = b.span(t, tau * 6);
  float p1 = 0, p2 = 0;
  Decay fade(tau);
  for (long long n = a; n < e; ++n) {
    const float w = rng.noise();
    const float v = w - 2 * p1 + p2;  // second difference: only the highs are left
    p2 = p1;
    p1 = w;
    const float g = amp * 0.25f * v * fade.next();
    b.left[n] += g * 1.1f;
    b.right[n] += g * 0.9f;
  }
}

// Melody: a soft electric-piano bell (two-operator FM whose brightness fades), sent to the echo.
void bell(Buffer& b, double t, double len, double midi, float amp) {
  constexpr double kRelease = 0.25;
  const double f = hz(midi);
  auto [a, e] = b.span(t, len + kRelease);
  Decay ring(0.7), brightness(0.25), tine(0.08);
  for (long long n = a; n < e; ++n) {
    const double x = (n - a) / kRate;
    double env = std::min(1.0, x / 0.006) * ring.next();
    if (x > len) env *= std::max(0.0, 1.0 - (x - len) / kRelease);
    const double index = 1.2 * brightness.next() + 0.15;  // radians of phase swing
    const float v = sine(f * x + index * sine(2.0 * f * x) / kTwoPi) + 0.2f * sine(4.0 * f * x) * tine.next();
    const float g = amp * static_cast<float>(env) * v;
    b.left[n] += g * 0.85f;
    b.right[n] += g;
    b.send[n] += g;
  }
}

// Ping-pong echo of the melody: left after `delay`, right after twice that, fading.
// The ping-pong echo reads its own output one delay back, so it keeps only the last delay's worth
// of each side (ring buffers), not the whole song.
void echo(Buffer& b, double delay, float feedback, float wet) {
  const long long d = static_cast<long long>(delay * kRate);
  if (d <= 0) return;
  std::vector<float> yl(static_cast<std::size_t>(d), 0.0f), yr(static_cast<std::size_t>(d), 0.0f);
  for (long long n = 0; n < b.size(); ++n) {
    const std::size_t k = static_cast<std::size_t>(n % d);  // holds sample n - d until written
    float l = 0.0f, r = 0.0f;
    if (n >= d) {
      l = b.send[static_cast<std::size_t>(n - d)] + feedback * yr[k];
      r = yl[k];
    }
    yl[k] = l;
    yr[k] = r;
    b.left[n] += wet * l;
    b.right[n] += wet * r;
  }
}

// [SECTION] songs
struct BassStep {
  int step;    // in eighths of the bar
  int length;  // eighths
  int tone;    // 0 root, 1 third, 2 fifth of the chord
  int octave;  // 0 or 1 up
};

struct Song {
  const char* name;
  double bpm;
  int root;                      // MIDI note of the tonic, bass octave
  std::array<int, 7> scale;      // semitones of the mode's seven degrees
  std::array<int, 5> pentatonic; // degrees the melody walks on
  std::vector<int> chords;       // scale degree of each bar's chord, repeated over the song
  bool sevenths;                 // the pad adds the chord's seventh
  std::vector<BassStep> bassline;
  std::array<int, 16> kicks, snares, hats;  // per sixteenth: 0 none, 1 soft, 2 full (hats: 3 open)
  float swing;                   // share of a sixteenth the off-beat sixteenths are late by
  std::uint32_t seed;
  int bars;
};

const std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
const std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
const std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};

std::vector<Song> songs() {
  std::vector<Song> s;
  // A warm minor ballad at dusk: i VI III VII.
  s.push_back(Song{"GarageSunset", 88, 33, kMinor, {0, 2, 3, 4, 6}, {0, 5, 2, 6}, false,
                   {{0, 3, 0, 0}, {3, 1, 2, 0}, {4, 2, 0, 0}, {6, 1, 0, 1}, {7, 1, 2, 0}},
                   {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0},
                   {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 1},
                   {2, 0, 1, 0, 2, 0, 1, 0, 2, 0, 1, 0, 2, 0, 3, 0},
                   0.12f, 0x5eed01u, 26});
  // A night drive in a jazzy mode with sevenths: i7 IV7 ii7 v7.
  s.push_back(Song{"GarageNight", 96, 38, kDorian, {0, 2, 3, 4, 6}, {0, 3, 1, 4}, true,
                   {{0, 1, 0, 0}, {2, 1, 0, 1}, {3, 1, 0, 0}, {4, 1, 2, 0}, {5, 1, 0, 0}, {6, 2, 0, 1}},
                   {2, 0, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0, 0},
                   {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0},
                   {2, 0, 1, 0, 2, 0, 1, 1, 2, 0, 1, 0, 2, 0, 1, 1},
                   0.18f, 0x5eed02u, 26});
  // A bright workshop groove, four on the floor: I vi IV V.
  s.push_back(Song{"GarageWorkshop", 102, 41, kMajor, {0, 1, 2, 4, 5}, {0, 5, 3, 4}, false,
                   {{0, 1, 0, 0}, {1, 1, 0, 1}, {2, 1, 0, 0}, {3, 1, 0, 1}, {4, 1, 0, 0}, {5, 1, 0, 1},
                    {6, 1, 2, 0}, {7, 1, 0, 1}},
                   {2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0},
                   {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0},
                   {1, 0, 3, 0, 1, 0, 3, 0, 1, 0, 3, 0, 1, 1, 3, 0},
                   0.0f, 0x5eed03u, 28});
  return s;
}

// The MIDI note of a scale degree (may run past 6 into the next octaves) above base.
int noteOf(const Song& s, int base, int degree) {
  const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  const int d = degree - octave * 7;
  return base + 12 * octave + s.scale[d];
}

struct MelodyNote {
  int step;    // sixteenth within the phrase
  int length;  // sixteenths
  int degree;  // scale degree above the melody's tonic
};

// A two-bar phrase: a rhythm picked from a few singable ones, pitches walking the pentatonic
// scale in small steps, landing on a chord tone on the strong beats.
std::vector<MelodyNote> phrase(const Song& s, int firstBar, Rng& rng) {
  static const auto& rhythms = *new std::vector<std::vector<std::pair<int, int>>>{
      {{0, 3}, {3, 1}, {4, 4}, {10, 2}, {12, 4}, {16, 6}, {22, 2}, {24, 8}},
      {{0, 2}, {2, 2}, {4, 2}, {6, 6}, {14, 2}, {16, 4}, {20, 4}, {24, 4}, {28, 4}},
      {{2, 2}, {4, 4}, {8, 2}, {10, 6}, {18, 2}, {20, 2}, {22, 2}, {24, 8}},
      {{0, 6}, {6, 2}, {8, 4}, {12, 4}, {16, 2}, {18, 2}, {20, 4}, {24, 6}, {30, 2}},
  };
  const auto& rhythm = rhythms[rng.below(static_cast<int>(rhythms.size()))];
  std::vector<MelodyNote> notes;
  int pos = rng.below(3) + 1;  // index into the pentatonic, around the middle
  for (const auto& [step, length] : rhythm) {
    pos = std::clamp(pos + rng.below(5) - 2, 0, 9);
    int degree = s.pentatonic[pos % 5] + 7 * (pos / 5);
    if (step % 8 == 0) {  // strong beat: the nearest tone of the bar's chord
      const int bar = firstBar + step / 16;
      const int chord = s.chords[bar % s.chords.size()];
      int best = degree, bestDistance = 99;
      for (int octave = 0; octave < 2; ++octave)
        for (int k = 0; k < 3; ++k) {
          const int c = chord + 2 * k + 7 * octave;
          if (std::abs(c - degree) < bestDistance) {
            bestDistance = std::abs(c - degree);
            best = c;
          }
        }
      degree = best;
    }
    notes.push_back({step, length, degree});
  }
  return notes;
}

// nullptr when stop was raised before the end
ClipPtr render(const Song& s, const std::atomic<bool>* stop = nullptr) {
  const double beat = 60.0 / s.bpm;
  const double bar = 4 * beat;
  const double sixteenth = beat / 4;
  constexpr double kTail = 4.0;  // the last chord rings out; the garage player cuts the last 3 s
  const double total = s.bars * bar + kTail;
  Buffer b;
  const std::size_t n = static_cast<std::size_t>(total * kRate);
  b.left.assign(n, 0.0f);
  b.right.assign(n, 0.0f);
  b.send.assign(n, 0.0f);
  Rng noise{s.seed * 7u + 1u};
  Rng tune{s.seed};

  auto at = [&](int barIndex, int step) {
    const double swing = (step % 2 == 1) ? s.swing * sixteenth : 0.0;
    return barIndex * bar + step * sixteenth + swing;
  };
  const int melodyBase = s.root + 36;
  const std::vector<MelodyNote> themeA = phrase(s, 0, tune);
  const std::vector<MelodyNote> themeA2 = phrase(s, 2, tune);
  const std::vector<MelodyNote> themeB = phrase(s, 0, tune);
  const std::vector<MelodyNote> themeB2 = phrase(s, 2, tune);

  const int ending = s.bars - 2;  // the last two bars hold the home chord
  for (int i = 0; i < s.bars; ++i) {
    if (stop && stop->load(std::memory_order_relaxed)) return nullptr;
    // sections: intro 0-3, groove 4-7, theme 8-15, break 16-17, second theme 18.., ending
    const bool intro = i < 4, breakdown = i == 16 || i == 17, end = i >= ending;
    const int chord = end ? 0 : s.chords[i % s.chords.size()];
    const double t = i * bar;

    // pad: one chord per bar (the ending holds it over both bars)
    if (i <= ending) {
      const double len = end ? 2 * bar : bar;
      const int tones = s.sevenths ? 4 : 3;
      for (int k = 0; k < tones; ++k)
        pad(b, t, len, noteOf(s, s.root + 24, chord + 2 * k), breakdown ? 0.075f : 0.055f);
      if (!intro) pad(b, t, len, noteOf(s, s.root + 12, chord), 0.04f);
    }

    // bass
    if (!intro && !end) {
      for (const BassStep& st : s.bassline) {
        const int degree = chord + 2 * st.tone;
        const double len = st.length * 2 * sixteenth * 0.92;
        bass(b, at(i, st.step * 2), len, noteOf(s, s.root, degree) + 12 * st.octave, breakdown ? 0.22f : 0.30f);
      }
    } else if (i == ending) {
      bass(b, t, 2 * bar, s.root, 0.30f);
    }

    // drums
    if (end) {
      if (i == ending) {
        kick(b, t, 0.55f);
        hat(b, t, 0.5f, true, noise);
      }
    } else {
      for (int st = 0; st < 16; ++st) {
        const double when = at(i, st);
        if (i >= 2 && s.hats[st] && !breakdown) hat(b, when, s.hats[st] == 1 ? 0.35f : 0.6f, s.hats[st] == 3, noise);
        if (intro) continue;
        if (s.kicks[st] && (!breakdown || st == 0)) kick(b, when, s.kicks[st] == 1 ? 0.35f : 0.6f);
        if (i >= 8 && !breakdown && s.snares[st]) snare(b, when, s.snares[st] == 1 ? 0.12f : 0.26f, noise);
      }
      if (i == 15 || i == ending - 1)  // a small fill into the next section
        for (int st = 12; st < 16; ++st) snare(b, at(i, st), 0.10f + 0.04f * (st - 12), noise);
    }

    // melody: the first theme over bars 8-15, the second over 18 to the ending, two-bar phrases
    const bool first = i >= 8 && i < 16, second = i >= 18 && i < ending;
    if ((first || second) && (i % 2 == 0)) {
      const int k = (first ? i - 8 : i - 18) / 2;  // which phrase of the section
      const std::vector<MelodyNote>& ph = first ? (k % 2 == 0 ? themeA : themeA2) : (k % 2 == 0 ? themeB : themeB2);
      const int lift = second && k >= 2 ? 7 : 0;  // the second theme climbs an octave halfway
      for (const MelodyNote& m : ph) {
        const int barIndex = i + m.step / 16;
        if (barIndex >= ending) break;
        bell(b, at(barIndex, m.step % 16), m.length * sixteenth * 0.9,
             noteOf(s, melodyBase, m.degree + lift), 0.16f);
      }
    }
    if (i == ending) bell(b, t, 2 * bar, melodyBase, 0.16f);
  }
  echo(b, 3 * sixteenth, 0.35f, 0.30f);

  // level: the kicks' peaks would leave the music quiet if scaled to the loudest sample, so the
  // mix is brought to a steady loudness and its few peaks rounded off below 0.8
  double energy = 0;
  for (std::size_t k = 0; k < n; ++k) energy += b.left[k] * b.left[k] + b.right[k] * b.right[k];
  const float rms = static_cast<float>(std::sqrt(energy / (2.0 * n))) + 1e-9f;
  const float gain = 0.16f / rms;
  constexpr float kCeiling = 0.8f;
  const std::size_t fadeIn = static_cast<std::size_t>(0.01 * kRate), fadeOut = static_cast<std::size_t>(1.0 * kRate);
  // kept as 16-bit samples: a minute of stereo music is 7.7 MB so, twice that as floats
  auto clip = std::make_shared<Clip>();
  clip->name = s.name;
  clip->sampleRate = kMusicSampleRate;
  clip->channels = 2;
  clip->pcm.resize(2 * n);
  auto pcm = [](float v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); };
  for (std::size_t k = 0; k < n; ++k) {
    float g = gain;
    if (k < fadeIn) g *= static_cast<float>(k) / fadeIn;
    if (k + fadeOut > n) g *= static_cast<float>(n - k) / fadeOut;
    clip->pcm[2 * k] = pcm(kCeiling * softClip(b.left[k] * g / kCeiling));
    clip->pcm[2 * k + 1] = pcm(kCeiling * softClip(b.right[k] * g / kCeiling));
  }
  return clip;
}

}  // namespace

namespace {
// The tables the renderers read are made once and never freed (here and the waves and rhythms
// above): a static destroyed at exit would otherwise go while a renderer still reads it.
const Song& song(int index) {
  static const std::vector<Song>& all = *new std::vector<Song>(songs());
  const int count = static_cast<int>(all.size());
  return all[static_cast<std::size_t>(((index % count) + count) % count)];
}
}  // namespace

ClipPtr makeGarageLoop(int index) { return render(song(index)); }

// One worker renders the loops one after another: a loop's working buffers are several times the
// loop itself (about 36 MB for a minute), so rendering all at once would triple the game's peak
// memory, and the garage plays the first loop while the others render.
GarageLoopRendering::GarageLoopRendering() : clips_(kGarageLoopCount), done_(kGarageLoopCount) {
  workers_.emplace_back([this] {
    for (int i = 0; i < kGarageLoopCount && !stop_; ++i) {
      clips_[static_cast<std::size_t>(i)] = render(song(i), &stop_);
      done_[static_cast<std::size_t>(i)].store(true, std::memory_order_release);
    }
  });
}

GarageLoopRendering::~GarageLoopRendering() {
  stop_ = true;
  join();
}

void GarageLoopRendering::join() {
  std::call_once(joined_, [this] {
    for (std::thread& t : workers_) t.join();
  });
}

const std::vector<ClipPtr>& GarageLoopRendering::wait() {
  join();
  return clips_;
}

std::vector<ClipPtr> GarageLoopRendering::ready() const {
  std::vector<ClipPtr> out;
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (done_[i].load(std::memory_order_acquire) && clips_[i]) out.push_back(clips_[i]);
  return out;
}

namespace {
// The process's one rendering, started by the first call. Its end at exit stops and joins the
// renderers, so quitting while the music still renders ends cleanly.
GarageLoopRendering& rendering() {
  static GarageLoopRendering r;
  return r;
}
}  // namespace

void prepareGarageLoops() { (void)rendering(); }

const std::vector<ClipPtr>& garageLoops() { return rendering().wait(); }

std::vector<ClipPtr> garageLoopsReady() { return rendering().ready(); }

}  // namespace kb::audio
