/*
 * Checks how a mixer turns the clips of its sources into output samples and how playback time
 * moves. Each test makes sources from a mixer, gives them small clips built in memory, and then
 * drives them with mix(), which yields samples, or advance(), which only moves time. The results
 * are read back as sample values, positions, play states and one-shot counts. The mixer does not
 * keep a source alive, so a test must hold on to the source for as long as it should sound.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/audio/Mixer.h"

namespace kb::audio {
namespace {

// A mono clip holding one value: the mixed output then shows the gain directly.
ClipPtr constant(float value, double seconds, int rate = 44100) {
  auto c = std::make_shared<Clip>();
  c->name = "dc";
  c->sampleRate = rate;
  c->channels = 1;
  // Rounded, not truncated, so a product that lands just under a whole number does not lose a
  // frame: 0.1 s at 44100 Hz gives 4410 frames.
  c->samples.assign(static_cast<std::size_t>(std::lround(seconds * rate)), value);
  return c;
}

// A mono ramp 0, 1/n, 2/n ...: linear interpolation reproduces it exactly, so any output sample
// tells where in the clip the mixer was reading.
ClipPtr ramp(int frames, int rate) {
  auto c = std::make_shared<Clip>();
  c->name = "ramp";
  c->sampleRate = rate;
  c->channels = 1;
  // Dividing by the frame count keeps the last sample just below 1: a ramp of 100 frames ends at
  // 0.99.
  for (int i = 0; i < frames; ++i) c->samples.push_back(static_cast<float>(i) / frames);
  return c;
}

std::vector<float> mixFrames(Mixer& m, int frames) {
  // Filled with -7, a value no clip here can produce, so a sample that mix() skips or adds to
  // instead of overwriting stands out, also where silence is expected.
  std::vector<float> out(static_cast<std::size_t>(frames) * m.channels(), -7.0f);
  m.mix(out.data(), frames);
  return out;
}

float peak(const std::vector<float>& v) {
  float p = 0;
  for (float x : v) p = std::max(p, std::abs(x));
  return p;
}

// A clip kept as 16-bit samples (the long music) mixes as its float original, to the 16-bit step,
// and ends where the original ends.
TEST(Source, ACompactClipMixesAsItsFloatOriginal) {
  Mixer m;
  ClipPtr original = ramp(3000, 44100);
  // Compacts a copy, since the float original is still needed for the reference mix.
  auto compact = std::make_shared<Clip>(*original);
  compact->compact();
  ASSERT_TRUE(compact->samples.empty());
  ASSERT_EQ(compact->frames(), original->frames());
  auto a = m.createSource();
  a->setClip(original);
  // A pitch of 0.7 puts most reads between two frames, so interpolation is compared too. The 3000
  // frames last about 4286 output frames, and the remaining 700 or so of the 5000 compare the
  // silence after the end.
  a->setPitch(0.7f);
  a->play();
  const std::vector<float> fromFloats = mixFrames(m, 5000);
  a->stop();
  auto b = m.createSource();
  b->setClip(compact);
  b->setPitch(0.7f);
  b->play();
  const std::vector<float> fromPcm = mixFrames(m, 5000);
  ASSERT_EQ(fromFloats.size(), fromPcm.size());
  for (std::size_t i = 0; i < fromPcm.size(); ++i) ASSERT_NEAR(fromPcm[i], fromFloats[i], 2.0f / 32767) << i;
  EXPECT_FALSE(b->isPlaying()) << "5000 frames at 0.7 pass the 3000-frame clip's end";
}

// 4410 frames are 0.1 s at the mixer's default rate, which is the position held. Both ways of
// moving time are tried against it, since either could let the clip creep on.
TEST(Source, PitchZeroHoldsThePositionInSilenceAndStillPlays) {
  Mixer m;
  auto s = m.createSource();
  s->setClip(constant(0.5f, 1.0));
  s->play();
  EXPECT_NEAR(peak(mixFrames(m, 4410)), 0.5f, 1e-6);
  const double held = s->time();
  EXPECT_NEAR(held, 0.1, 1e-6);

  for (float p : {0.0f, -1.0f, std::nanf("")}) {  // negative and NaN speeds hold like 0
    s->setPitch(p);
    EXPECT_EQ(peak(mixFrames(m, 4410)), 0.0f) << p;
    m.advance(0.5);
    EXPECT_DOUBLE_EQ(s->time(), held) << p;
    EXPECT_TRUE(s->isPlaying()) << p;
  }
  // Playback goes on from the held 0.1 s to 0.2 s; the time spent on hold is not caught up.
  s->setPitch(1.0f);
  m.advance(0.1);
  EXPECT_NEAR(s->time(), 0.2, 1e-6);
}

TEST(Source, PlayPauseStopAndSetTimeFollowTheEngineRules) {
  Mixer m;
  auto s = m.createSource();
  s->play();  // no clip: nothing to play
  EXPECT_FALSE(s->isPlaying());

  s->setClip(constant(0.5f, 2.0));
  s->setTime(0.5);  // set while stopped: the next play starts there
  s->play();
  EXPECT_NEAR(s->time(), 0.5, 1e-9);
  m.advance(0.25);
  s->pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  // The position stays at 0.5 + 0.25 = 0.75 s, however long the pause lasts.
  m.advance(1.0);
  EXPECT_NEAR(s->time(), 0.75, 1e-9);
  EXPECT_EQ(peak(mixFrames(m, 100)), 0.0f);
  s->play();  // from a pause, play resumes
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.75, 1e-3);
  s->play();  // while playing, play restarts
  EXPECT_DOUBLE_EQ(s->time(), 0.0);

  m.advance(0.3);
  s->setTime(99.0);  // clamped to the length; the clip then ends
  EXPECT_NEAR(s->time(), 2.0, 1e-9);
  m.advance(0.01);
  EXPECT_FALSE(s->isPlaying());

  // The clip has run out, so play begins at 0 again. Unlike pause, stop gives up the position.
  s->play();
  m.advance(0.3);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0.0);
  s->play();
  m.advance(0.3);
  s->setClip(constant(0.1f, 1.0));  // a new clip stops and rewinds
  EXPECT_FALSE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0.0);
  s->unPause();  // only a paused clip resumes
  EXPECT_FALSE(s->isPlaying());
}

TEST(Source, OneShotsOverlapAndSumAndOutliveStop) {
  Mixer m;
  auto s = m.createSource();
  const auto shot = constant(0.25f, 0.1);
  s->playOneShot(shot);
  m.advance(0.05);
  s->playOneShot(shot, 0.5f);
  // The first shot is 0.05 s into its 0.1 s, so both sound: 0.25 at full volume plus 0.25 * 0.5.
  auto out = mixFrames(m, 100);
  EXPECT_NEAR(out[0], 0.25f + 0.125f, 1e-6);
  EXPECT_NEAR(out[1], out[0], 1e-6);  // mono lands on both channels
  EXPECT_EQ(s->oneShotCount(), 2);
  EXPECT_FALSE(s->isPlaying());  // one-shots are not the main clip

  s->stop();  // stop concerns the main clip only
  // The first shot is now past 0.11 s and over; the second is at about 0.06 s and still sounds.
  m.advance(0.06);
  EXPECT_EQ(s->oneShotCount(), 1);  // the first has ended
  EXPECT_NEAR(mixFrames(m, 10)[0], 0.125f, 1e-6);
  s->stopOneShots();
  EXPECT_EQ(s->oneShotCount(), 0);
  EXPECT_EQ(peak(mixFrames(m, 10)), 0.0f);

  // Shots beyond the limit do not raise the count, so rapid triggers cannot pile up without end.
  for (int i = 0; i < Source::kMaxOneShots + 5; ++i) s->playOneShot(shot);
  EXPECT_EQ(s->oneShotCount(), Source::kMaxOneShots);
  s->playOneShot(nullptr);
  EXPECT_EQ(s->oneShotCount(), Source::kMaxOneShots);
}

TEST(Source, LoopWrapsAndAOneWayClipEnds) {
  // At 1000 Hz mono a frame is one millisecond and the output index equals the frame number.
  // Advancing 0.25 s covers 250 frames, two and a half laps of the 100-frame clip, which leaves
  // the position at frame 50.
  Mixer m(1000, 1);
  auto s = m.createSource();
  s->setClip(ramp(100, 1000));  // 0.1 s
  s->setLoop(true);
  s->play();
  m.advance(0.25);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.05, 1e-9);
  auto out = mixFrames(m, 100);  // reads 50..99 then wraps to 0..49
  EXPECT_NEAR(out[49], 0.99f, 1e-5);
  EXPECT_NEAR(out[50], 0.0f, 1e-5);
  EXPECT_NEAR(out[51], 0.01f, 1e-5);

  // The 100 frames just mixed were one full lap, so the clip is at frame 50 again and has 50
  // frames left once looping is off.
  s->setLoop(false);
  out = mixFrames(m, 80);  // 50 frames of clip, then silence
  EXPECT_FALSE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0.0);
  EXPECT_NEAR(out[49], 0.99f, 1e-5);
  for (int i = 50; i < 80; ++i) EXPECT_EQ(out[i], 0.0f) << i;

  s->play();
  m.advance(0.1);  // exactly the length: ended
  EXPECT_FALSE(s->isPlaying());
}

TEST(Mixer, PitchAndClipRateSetTheReadSpeed) {
  struct Case { int clipRate; float pitch; double step; };  // step: clip frames per output frame
  for (const Case& c : {Case{48000, 1.0f, 1.0}, Case{24000, 1.0f, 0.5}, Case{48000, 2.0f, 2.0},
                        Case{12000, 1.5f, 0.375}, Case{48000, 0.25f, 0.25}}) {
    Mixer m(48000, 2);
    auto s = m.createSource();
    // Long enough that no case reaches the end: the largest step, 2, reads up to frame 1998. The
    // step is clip rate times pitch over output rate, for example 12000 * 1.5 / 48000 = 0.375.
    const int n = 48000;
    s->setClip(ramp(n, c.clipRate));
    s->setPitch(c.pitch);
    s->play();
    auto out = mixFrames(m, 1000);
    for (int i : {0, 1, 7, 333, 999})
      EXPECT_NEAR(out[2 * i], i * c.step / n, 1e-6) << c.clipRate << " pitch " << c.pitch << " frame " << i;
    EXPECT_NEAR(s->time(), 1000 * c.step / c.clipRate, 1e-9);
  }
}

// Plays the same set-up through mix() on one mixer and advance() on the other, and expects equal
// clocks. The looped clip does not wrap here: the fastest pitch reaches 1.5 * 1.7 = 2.55 s of its
// 3 s.
TEST(Mixer, AdvanceAndMixMoveTimeAlike) {
  for (float pitch : {1.0f, 0.5f, 1.7f}) {
    for (int clipRate : {44100, 22050, 48000}) {
      Mixer device, headless;
      auto a = device.createSource();
      auto b = headless.createSource();
      for (auto& s : {a, b}) {
        s->setClip(constant(0.1f, 3.0, clipRate));
        s->setPitch(pitch);
        s->setLoop(true);
        s->play();
        s->playOneShot(constant(0.1f, 0.5, clipRate));
      }
      // 735 frames are 1/60 s at 44100 Hz, matching the step given to advance(), times two
      // channels.
      std::vector<float> buf(735 * 2);
      for (int frame = 0; frame < 90; ++frame) {  // 1.5 s of 60 Hz frames
        device.mix(buf.data(), 735);
        headless.advance(1.0 / 60.0);
      }
      EXPECT_NEAR(a->time(), b->time(), 1e-6) << pitch << " " << clipRate;
      EXPECT_EQ(a->oneShotCount(), b->oneShotCount()) << pitch << " " << clipRate;
      EXPECT_EQ(a->isPlaying(), b->isPlaying());
    }
  }
}

TEST(Mixer, VolumeMuteMasterAndListenerScaleTheOutput) {
  struct Case { float volume; bool mute; float master; bool listener; float expect; };
  // The last two cases show the limits: volume 2 and master 3 each count as 1, leaving the clip's
  // own 0.5, and volume -1 counts as 0.
  for (const Case& c : {Case{1, false, 1, true, 0.5f}, Case{0.5f, false, 1, true, 0.25f},
                        Case{1, false, 0.5f, true, 0.25f}, Case{1, true, 1, true, 0},
                        Case{1, false, 1, false, 0}, Case{2, false, 3, true, 0.5f},
                        Case{-1, false, 1, true, 0}}) {
    Mixer m;
    auto s = m.createSource();
    s->setClip(constant(0.5f, 1.0));
    s->setVolume(c.volume);
    s->setMute(c.mute);
    m.setMasterVolume(c.master);
    m.setListenerEnabled(c.listener);
    s->play();
    EXPECT_NEAR(peak(mixFrames(m, 441)), c.expect, 1e-6)
        << c.volume << " " << c.mute << " " << c.master << " " << c.listener;
    EXPECT_NEAR(s->time(), 0.01, 1e-9);  // silent sources keep time
  }
}

TEST(Mixer, ChannelsMapAndTheSumIsClipped) {
  auto stereo = std::make_shared<Clip>();
  stereo->sampleRate = 44100;
  stereo->channels = 2;
  // Samples are interleaved left, right. A mono mixer averages the pair: (0.2 - 0.4) / 2 = -0.1.
  for (int i = 0; i < 100; ++i) stereo->samples.insert(stereo->samples.end(), {0.2f, -0.4f});

  Mixer two(44100, 2), one(44100, 1);
  for (Mixer* m : {&two, &one}) {
    auto s = m->createSource();
    s->setClip(stereo);
    s->play();
    auto out = mixFrames(*m, 10);
    if (m->channels() == 2) {
      EXPECT_NEAR(out[0], 0.2f, 1e-6);
      EXPECT_NEAR(out[1], -0.4f, 1e-6);
    } else {
      EXPECT_NEAR(out[0], -0.1f, 1e-6);
    }
  }

  // The stereo source was dropped at the end of its loop pass, so only these five shots sound.
  // They add up to 2.5, which is clipped to 1.
  auto loud = two.createSource();
  for (int i = 0; i < 5; ++i) loud->playOneShot(constant(0.5f, 0.1));
  EXPECT_FLOAT_EQ(mixFrames(two, 10)[0], 1.0f);
}

TEST(Mixer, ADroppedSourceFallsSilent) {
  Mixer m;
  auto s = m.createSource();
  s->setClip(constant(0.5f, 1.0));
  s->setLoop(true);
  s->play();
  EXPECT_EQ(m.sourceCount(), 1);
  EXPECT_GT(peak(mixFrames(m, 10)), 0.0f);
  s.reset();
  EXPECT_EQ(m.sourceCount(), 0);
  EXPECT_EQ(peak(mixFrames(m, 10)), 0.0f);
  m.advance(0.1);
}

// One thread mixes without pause while this one creates, changes and drops a source in each pass,
// many of them still playing. Apart from the final count, the test passes by finishing without a
// crash or deadlock.
TEST(Mixer, SettingsChangeSafelyWhileAnotherThreadMixes) {
  Mixer m;
  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<float> buf(256 * 2);
    while (!done) m.mix(buf.data(), 256);
  });
  const auto clip = constant(0.3f, 0.05);
  for (int i = 0; i < 2000; ++i) {
    auto s = m.createSource();
    s->setClip(clip);
    s->setPitch(0.5f + (i % 4));
    s->play();
    s->playOneShot(clip);
    (void)s->time();
    s->setTime(0.01);
    m.setMasterVolume((i % 10) / 10.0f);
    if (i % 3 == 0) s->stop();
  }
  // Must be set before the join, which would otherwise wait forever. The join in turn must come
  // before the mixer and the flag go out of scope, because the thread uses both by reference.
  done = true;
  device.join();
  EXPECT_EQ(m.sourceCount(), 0);
}

}  // namespace
}  // namespace kb::audio
