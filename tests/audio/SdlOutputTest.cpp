/*
 * Drives a mixer through an SDL audio device, with the driver chosen by an environment variable so
 * that no sound hardware is needed. One test shows that an open device moves playback on and a
 * closed one does not. The other shows that a failed open leaves the mixer usable by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/Mixer.h"
#include "platform/audio/SdlOutput.h"
#include "platform/log/Log.h"

namespace kb::audio {
namespace {

ClipPtr hum() {
  auto c = std::make_shared<Clip>();
  c->sampleRate = 44100;
  c->channels = 1;
  c->samples.assign(4410, 0.1f);
  return c;
}

TEST(SdlOutput, TheDeviceThreadMovesTime) {
  // SDL reads this variable when its audio starts, so it has to be set before open.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Mixer mixer;
  auto s = mixer.createSource();
  s->setClip(hum());
  s->setLoop(true);
  s->play();
  s->playOneShot(hum());
  SdlOutput out;
  ASSERT_TRUE(out.open(mixer));
  EXPECT_TRUE(out.isOpen());
  // The device runs on its own thread, so the test polls, and the deadline turns a stalled device
  // into a failure instead of a hang.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (s->oneShotCount() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(s->oneShotCount(), 0) << "the 0.1 s one-shot was never mixed to its end";
  out.close();
  EXPECT_FALSE(out.isOpen());
  const double stopped = s->time();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(s->time(), stopped);  // closed: nothing pulls any more
  out.close();                     // twice is harmless

  EXPECT_TRUE(out.open(mixer));    // reopening works
}

TEST(SdlOutput, NoDeviceMeansOneLogLineAndSilence) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // Lines left by earlier tests would upset the exact count below.
  log::clear();
  Mixer mixer;
  SdlOutput out;
  EXPECT_FALSE(out.open(mixer));
  EXPECT_FALSE(out.isOpen());
  EXPECT_TRUE(log::contains("sound: no audio device"));
  EXPECT_EQ(log::lines().size(), 1u);
  auto s = mixer.createSource();  // the headless path carries on
  s->setClip(hum());
  s->play();
  mixer.advance(0.05);
  EXPECT_NEAR(s->time(), 0.05, 1e-9);
}

}  // namespace
}  // namespace kb::audio
