#include "platform/audio/Generated.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace kb::audio {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

int framesFor(double seconds) {
  if (!(seconds > 0.0)) seconds = 0.05;
  return std::max(1, static_cast<int>(std::lround(std::min(seconds, 30.0) * kRate)));
}

// A frequency close to hz that completes a whole number of cycles in n frames, so the clip loops.
double wholeCycles(double hz, int n) {
  const double k = std::max(1.0, std::round(hz * n / kRate));
  return k * kRate / n;
}

// Fixed-seed noise: the same clip on every run and every machine.
struct Noise {
  std::uint32_t state = 0x2545F491u;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Scales to the given peak and fades the last few milliseconds so a one-way clip ends at silence.
ClipPtr finish(std::string name, std::vector<float> s, float peak, bool oneWay) {
  float top = 0.0f;
  for (float v : s) top = std::max(top, std::abs(v));
  const float k = top > 0.0f ? peak / top : 0.0f;
  for (float& v : s) v *= k;
  if (oneWay) {
    const int fade = std::min<int>(static_cast<int>(s.size()), kRate / 200);  // 5 ms
    for (int i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / fade;
    const int in = std::min<int>(static_cast<int>(s.size()), kRate / 1000);   // 1 ms
    for (int i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / in;
  }
  auto c = std::make_shared<Clip>();
  c->name = std::move(name);
  c->sampleRate = kRate;
  c->channels = 1;
  c->samples = std::move(s);
  return c;
}

std::vector<float> render(int n, const std::function<double(double t, int i)>& f) {
  std::vector<float> s(n);
  for (int i = 0; i < n; ++i) s[i] = static_cast<float>(f(static_cast<double>(i) / kRate, i));
  return s;
}

}  // namespace

ClipPtr makeEngineHum(double seconds, double baseHz) {
  const int n = framesFor(seconds);
  if (!(baseHz > 0.0)) baseHz = 55.0;
  const double f = wholeCycles(baseHz, n);
  const double beat = wholeCycles(baseHz / 2.0, n);  // the uneven firing of a four-stroke
  auto s = render(n, [&](double t, int) {
    const double w = kTwoPi * f * t;
    const double tone = std::sin(w) + 0.6 * std::sin(2 * w) + 0.35 * std::sin(3 * w) +
                        0.2 * std::sin(4 * w + 0.5) + 0.1 * std::sin(6 * w);
    return tone * (0.8 + 0.2 * std::sin(kTwoPi * beat * t));
  });
  return finish("EngineHum", std::move(s), 0.5f, false);
}

ClipPtr makeSiren(double seconds) {
  const int n = framesFor(seconds);
  const double T = static_cast<double>(n) / kRate;
  const double centre = wholeCycles(950.0, n);
  const double depth = 400.0;
  // The phase of a tone swept by depth * sin: it returns to a whole cycle at the clip's end.
  auto s = render(n, [&](double t, int) {
    const double phase = kTwoPi * centre * t - depth * T * (std::cos(kTwoPi * t / T) - 1.0);
    const double x = std::sin(phase);
    return x + 0.25 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
  });
  return finish("Siren", std::move(s), 0.5f, false);
}

ClipPtr makeHorn(double seconds) {
  const int n = framesFor(seconds);
  const double lo = wholeCycles(400.0, n);
  const double hi = wholeCycles(500.0, n);
  auto s = render(n, [&](double t, int) {
    // Two reeds driven hard: the soft saturation gives the brassy edge.
    const double x = std::sin(kTwoPi * lo * t) + 0.8 * std::sin(kTwoPi * hi * t);
    return std::tanh(2.2 * x);
  });
  return finish("Horn", std::move(s), 0.5f, false);
}

ClipPtr makeClick() {
  const int n = framesFor(0.025);
  auto s = render(n, [](double t, int) {
    return std::sin(kTwoPi * 1800.0 * t) * std::exp(-t * 260.0) +
           0.3 * std::sin(kTwoPi * 3600.0 * t) * std::exp(-t * 500.0);
  });
  return finish("Click", std::move(s), 0.6f, true);
}

ClipPtr makeShutter() {
  const int n = framesFor(0.16);
  Noise noise;
  double low = 0.0;
  auto s = render(n, [&](double t, int) {
    // Two clacks (curtain open, curtain close) of band-limited noise.
    low += 0.35 * (noise.next() - low);
    const double clack = std::exp(-t * 90.0) + 0.8 * (t > 0.08 ? std::exp(-(t - 0.08) * 110.0) : 0.0);
    return low * clack + 0.2 * std::sin(kTwoPi * 900.0 * t) * clack;
  });
  return finish("Shutter", std::move(s), 0.6f, true);
}

ClipPtr makeCoin() {
  const int n = framesFor(0.4);
  auto s = render(n, [](double t, int) {
    // B5 then E6, the familiar bright pickup interval.
    const double f = t < 0.075 ? 987.77 : 1318.51;
    const double start = t < 0.075 ? 0.0 : 0.075;
    const double env = std::exp(-(t - start) * (t < 0.075 ? 8.0 : 9.0));
    const double w = kTwoPi * f * t;
    return env * (std::sin(w) + 0.3 * std::sin(3 * w) + 0.12 * std::sin(5 * w));
  });
  return finish("Coin", std::move(s), 0.5f, true);
}

ClipPtr makeFail() {
  const int n = framesFor(0.42);
  double phase = 0.0;
  auto s = render(n, [&](double t, int) {
    // Two falling notes, a soft sawtooth (few partials) so it buzzes without hurting.
    const double f = t < 0.18 ? 233.0 - 40.0 * t : 175.0 - 60.0 * (t - 0.18);
    phase += kTwoPi * f / kRate;
    const double note = t < 0.18 ? t : t - 0.18;
    const double env = std::min(1.0, note * 200.0) * std::exp(-note * 6.0) *
                       (t < 0.18 ? std::min(1.0, (0.18 - t) * 200.0) : 1.0);
    double saw = 0.0;
    for (int k = 1; k <= 6; ++k) saw += std::sin(k * phase) / k;
    return env * saw;
  });
  return finish("Fail", std::move(s), 0.5f, true);
}

ClipPtr makeWhoosh() {
  const int n = framesFor(0.5);
  Noise noise;
  double low = 0.0;
  double band = 0.0;
  auto s = render(n, [&](double t, int) {
    // Noise through a low-pass whose corner rises and falls with the swell.
    const double swell = std::sin(kPi * t / 0.5);
    const double a = 0.02 + 0.25 * swell * swell;
    low += a * (noise.next() - low);
    band += 0.5 * (low - band);
    return (low - 0.6 * band) * swell * swell;
  });
  return finish("Whoosh", std::move(s), 0.5f, true);
}

}  // namespace kb::audio
