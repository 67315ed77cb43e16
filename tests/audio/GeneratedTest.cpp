/*
 * Runs a table of clip factories and holds each result to common rules: the expected name, one
 * channel, a bounded length, finite samples and a moderate peak. Looping clips must join end to
 * start without a jump, and one-way clips must begin and end near silence. A second call of the
 * same factory must give identical samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/audio/Generated.h"

namespace kb::audio {
namespace {

TEST(Generated, EveryClipIsShortPleasantAndClickFree) {
  struct Case { const char* name; std::function<ClipPtr()> make; bool loops; double maxSeconds; };
  const std::vector<Case> cases = {
      {"EngineHum", [] { return makeEngineHum(); }, true, 2},
      {"EngineHum", [] { return makeEngineHum(0.37, 61.3); }, true, 2},  // odd sizes still loop
      {"Siren", [] { return makeSiren(); }, true, 3},
      {"Siren", [] { return makeSiren(1.13); }, true, 3},
      {"Horn", [] { return makeHorn(); }, true, 1},
      {"Click", makeClick, false, 0.1},
      {"Shutter", makeShutter, false, 0.5},
      {"Coin", makeCoin, false, 1},
      {"Fail", makeFail, false, 1},
      {"Whoosh", makeWhoosh, false, 1},
  };
  for (const Case& c : cases) {
    const ClipPtr clip = c.make();
    ASSERT_TRUE(clip && clip->valid()) << c.name;
    const auto& s = clip->samples;
    EXPECT_EQ(clip->name, c.name);
    EXPECT_EQ(clip->channels, 1) << c.name;
    EXPECT_GT(clip->length(), 0.01) << c.name;
    EXPECT_LE(clip->length(), c.maxSeconds) << c.name;

    float peak = 0, maxSecondDiff = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      ASSERT_TRUE(std::isfinite(s[i])) << c.name << " " << i;
      peak = std::max(peak, std::abs(s[i]));
      // The second difference measures how sharply the curve bends. Its largest value inside the
      // clip becomes the yardstick for the loop seam below, so a bright sound is allowed a sharper
      // seam than a smooth one.
      if (i >= 2) maxSecondDiff = std::max(maxSecondDiff, std::abs(s[i] - 2 * s[i - 1] + s[i - 2]));
    }
    EXPECT_GT(peak, 0.3f) << c.name;
    EXPECT_LE(peak, 0.6f + 1e-6f) << c.name;

    const std::size_t n = s.size();
    if (c.loops) {
      // The wrap continues the curve: the first sample is where the last two were heading.
      const float predicted = 2 * s[n - 1] - s[n - 2];
      // A clip ending 0.10, 0.12 predicts 0.14.
      EXPECT_LE(std::abs(s[0] - predicted), 1.5f * maxSecondDiff + 1e-4f) << c.name;
    } else {
      EXPECT_LT(std::abs(s.front()), 0.01f) << c.name;
      EXPECT_LT(std::abs(s.back()), 0.01f) << c.name;
    }
    EXPECT_EQ(c.make()->samples, s) << c.name << " differs between runs";
  }
}

}  // namespace
}  // namespace kb::audio
