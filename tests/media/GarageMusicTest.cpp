// The garage music: random clips, each cut 3 s before its end; and the loops made for it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <thread>

#include "media/Build.h"
#include "media/Register.h"
#include "platform/audio/Music.h"
#include "platform/runtime/Registry.h"
#include "tests/core/GameFixture.h"

using namespace kb;

namespace {

// Silent clips at a low rate: only their length matters here.
AudioClip clipOf(double seconds, const std::string& name) {
  auto c = std::make_shared<audio::Clip>();
  c->name = name;
  c->sampleRate = 1000;
  c->channels = 1;
  c->samples.assign(static_cast<std::size_t>(seconds * 1000), 0.0f);
  return c;
}

struct GarageMusicTest : kb::testing::GameFixture {
  GarageMusicPlayer& garage(std::vector<AudioClip> clips) {
    loadTestScene([&](Scene& s) {
      GameObject& o = s.create("GarageMusic");
      music = o.AddComponent<GarageMusicPlayer>();
      music->_musics = std::move(clips);
    });
    frames(1);
    return *music;
  }
  GarageMusicPlayer* music = nullptr;
};

TEST_F(GarageMusicTest, AClipIsReplacedThreeSecondsBeforeItsEnd) {
  struct Case {
    double length;
    double replacedAt;  // position at which the next clip starts
  };
  // 3 s or less: to the end
  for (const Case c : {Case{120, 117}, Case{3.5, 0.5}, Case{3.0, 3.0}, Case{1.2, 1.2}}) {
    GarageMusicPlayer& g = garage({clipOf(c.length, "only")});
    AudioSource& src = *g._source;
    ASSERT_TRUE(src.isPlaying()) << c.length;
    ASSERT_EQ(src.playCount(), 1);
    const double from = c.replacedAt > 1.5 ? c.replacedAt - 1.0 : 0.0;
    src.setTime(from);
    int played = 0;  // frames until the next clip started
    while (played < 600 && src.playCount() == 1) {
      frames(1);
      ++played;
    }
    EXPECT_EQ(src.playCount(), 2) << c.length << " s clip";
    EXPECT_NEAR(from + played / 60.0, c.replacedAt, 2.5 / 60) << c.length << " s clip: where it was replaced";
    frames(10);
    EXPECT_EQ(src.playCount(), 2) << c.length << " s clip: not replaced again at once";
  }
}

TEST_F(GarageMusicTest, ClipsAreChosenAtRandomAmongAll) {
  GarageMusicPlayer& g = garage({clipOf(10, "a"), clipOf(10, "b"), clipOf(10, "c")});
  std::map<std::string, int> seen;
  for (int i = 0; i < 300; ++i) {
    g.PlayTrack();
    ++seen[g._source->clip->name];
  }
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& [name, n] : seen) EXPECT_GT(n, 60) << name;
}

TEST_F(GarageMusicTest, NoClipsOrOnlyEmptyOnesPlayNothing) {
  for (std::vector<AudioClip> clips : {std::vector<AudioClip>{}, std::vector<AudioClip>{nullptr, clipOf(0, "empty")}}) {
    GarageMusicPlayer& g = garage(clips);
    frames(30);
    EXPECT_FALSE(g._source->isPlaying());
    EXPECT_EQ(g._source->playCount(), 0);
  }
}

// Loops still being made: the garage opens silent, starts on the first clip handed over, and
// takes the rest as they come without restarting what plays.
TEST_F(GarageMusicTest, LoopsStillBeingMadeJoinAsTheyAreReady) {
  std::vector<AudioClip> made;
  GarageMusicPlayer& g = garage({});
  g.pending = [&made] { return made; };
  g.expected = 2;
  frames(3);
  EXPECT_FALSE(g._source->isPlaying());
  made.push_back(clipOf(60, "first"));
  frames(1);
  ASSERT_TRUE(g._source->isPlaying());
  EXPECT_EQ(g._source->clip->name, "first");
  made.push_back(clipOf(60, "second"));
  frames(1);
  EXPECT_EQ(g.clipCount(), 2);
  EXPECT_EQ(g._source->playCount(), 1);
  EXPECT_FALSE(g.pending) << "complete: no more asking";
}

TEST_F(GarageMusicTest, TheGarageBuilderPlaysOneOfTheMadeLoops) {
  loadTestScene([&](Scene& s) { music = &buildGarageMusic(s, s.create("Garage")); });
  audio::garageLoops();  // the test waits for the loops; the garage never does
  frames(2);
  ASSERT_EQ(music->clipCount(), audio::kGarageLoopCount);
  EXPECT_TRUE(music->_source->isPlaying());
}

// The loops themselves: long enough, level and never clipped, never falling silent before the
// ring-out, different from each other, and the same on every render.
TEST(GarageLoops, AreMinuteLongSteadyAndDeterministic) {
  const auto& loops = audio::garageLoops();
  ASSERT_EQ(loops.size(), 3u);
  for (const audio::ClipPtr& c : loops) {
    SCOPED_TRACE(c->name);
    ASSERT_EQ(c->channels, 2);
    EXPECT_GE(c->length(), 60.0 + 3.0);
    float peak = 0;
    for (long long k = 0; k < c->sampleCount(); ++k) peak = std::max(peak, std::abs(c->sample(k)));
    EXPECT_LE(peak, 0.8f);
    EXPECT_GT(peak, 0.5f);
    // every second before the ring-out carries sound
    const int rate = c->sampleRate;
    for (int sec = 0; sec + 5 < static_cast<int>(c->length()); ++sec) {
      double e = 0;
      for (int k = sec * rate * 2; k < (sec + 1) * rate * 2; ++k) e += c->sample(k) * c->sample(k);
      EXPECT_GT(std::sqrt(e / (2.0 * rate)), 0.02) << "second " << sec;
    }
  }
  EXPECT_NE(loops[0]->pcm, loops[1]->pcm);
  EXPECT_NE(loops[1]->pcm, loops[2]->pcm);
  EXPECT_EQ(audio::makeGarageLoop(1)->pcm, loops[1]->pcm);
}

// The rendering may end at any moment: at once after it starts, a little later, or after it is
// done; ending it stops its renderers and waits for them.
TEST(GarageLoops, RenderingEndsCleanlyAtAnyMoment) {
  for (int round = 0; round < 24; ++round) {
    audio::GarageLoopRendering rendering;
    for (int i = 0; i < round % 4; ++i) std::this_thread::yield();
  }
  audio::GarageLoopRendering whole;
  const auto& loops = whole.wait();
  ASSERT_EQ(loops.size(), static_cast<std::size_t>(audio::kGarageLoopCount));
  for (const audio::ClipPtr& c : loops) EXPECT_TRUE(c && c->frames() > 0);
}

// A process that ends while the loops render (the window's game quitting in the start scene)
// exits cleanly: the renderers never outlive what they read.
TEST(GarageLoops, AProcessEndingWhileTheyRenderExitsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process each time: nothing rendered yet
  for (int round = 0; round < 3; ++round)
    EXPECT_EXIT(
        {
          audio::prepareGarageLoops();
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << "round " << round;
}

}  // namespace
