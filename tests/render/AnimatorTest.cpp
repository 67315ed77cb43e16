/*
 * Drives an animator through small states whose clips slide one node along X, so the sampled x
 * shows which clip is playing and how far it has run. A fixture links three states by trigger, by
 * clip end and from any state. The tests then feed in time steps and read back the state name, the
 * clock and the pose. Triggers are acted on during evaluate, so setting one changes nothing until
 * the next call.
 */
#include <gtest/gtest.h>

#include "platform/render/Animator.h"

using namespace kb::render;

namespace {
// Two position keys, at 0 and at length, give x = fromX + (toX - fromX) * t / length.
AnimState slide(const std::string& name, float fromX, float toX, float length, bool loop = false) {
  AnimState s;
  s.name = name;
  s.clip.name = name;
  s.clip.length = length;
  s.clip.loop = loop;
  s.clip.tracks.push_back({"Plate", {{0.0f, {fromX, 0, 0}}, {length, {toX, 0, 0}}}, {}, {}});
  return s;
}

float plateX(const Animator& a) { return a.pose().at("Plate").position->x; }
}  // namespace

// The licence plate: idle (open), a "Close" trigger folds it away, and the closing clip hands
// over to the closed state when it ends.
class PlateAnimator : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first state added is the starting one; the tests rely on this and never call play for
    // it.
    a.addState(slide("PlateOpen", 0, 0, 1.0f));
    a.addState(slide("PlateClosing", 0, 1, 1.0f));
    a.addState(slide("PlateClosed", 1, 1, 1.0f));
    a.addTransition({"PlateOpen", "PlateClosing", "Close"});
    a.addTransition({"PlateClosing", "PlateClosed", ""});
    a.addTransition({"", "PlateOpen", "Reset"});
  }
  Animator a;
};

TEST_F(PlateAnimator, TriggerThenClipEndMovesThroughStates) {
  EXPECT_EQ(a.currentState(), "PlateOpen");
  a.evaluate(0.5f);
  EXPECT_EQ(a.currentState(), "PlateOpen");
  a.setTrigger("Close");
  // A zero step takes the transition without using up clip time, so the next 0.25 s reads exactly
  // 0.25.
  a.evaluate(0.0f);
  EXPECT_EQ(a.currentState(), "PlateClosing");
  EXPECT_FALSE(a.isTriggerSet("Close"));  // used up
  a.evaluate(0.25f);
  EXPECT_NEAR(plateX(a), 0.25f, 1e-5f);   // linear between keys
  a.evaluate(0.75f);
  EXPECT_EQ(a.currentState(), "PlateClosed");
  EXPECT_NEAR(plateX(a), 1.0f, 1e-5f);
  a.setTrigger("Reset");                   // from any state
  a.evaluate(0.1f);
  EXPECT_EQ(a.currentState(), "PlateOpen");
}

TEST_F(PlateAnimator, TriggerWithoutTransitionWaitsAndPlayJumps) {
  a.play("PlateClosed");
  a.setTrigger("Close");  // nothing leaves the closed state with it: it stays set
  a.evaluate(0.1f);
  EXPECT_EQ(a.currentState(), "PlateClosed");
  EXPECT_TRUE(a.isTriggerSet("Close"));
  EXPECT_FALSE(a.play("NoSuchState"));
  EXPECT_EQ(a.currentState(), "PlateClosed");
  EXPECT_TRUE(a.play("PlateOpen"));
  EXPECT_EQ(a.stateTime(), 0.0f);
  a.evaluate(0.0f);  // the waiting trigger now fires
  EXPECT_EQ(a.currentState(), "PlateClosing");
}

TEST(Animator, LoopWrapsAndKeysClampAndSlerp) {
  Animator a;
  a.addState(slide("Spin", 0, 2, 2.0f, true));
  a.evaluate(3.0f);
  // 3.0 s in a looping 2.0 s clip wraps to 1.0, halfway from 0 to 2, hence x = 1.
  EXPECT_NEAR(a.stateTime(), 1.0f, 1e-5f);
  EXPECT_NEAR(plateX(a), 1.0f, 1e-5f);
  EXPECT_FALSE(a.finished());

  const std::vector<Key<glm::vec3>> keys{{1.0f, {1, 0, 0}}, {2.0f, {3, 0, 0}}};
  EXPECT_EQ(sampleKeys(keys, 0.0f), glm::vec3(1, 0, 0));
  EXPECT_EQ(sampleKeys(keys, 9.0f), glm::vec3(3, 0, 0));
  const std::vector<Key<glm::quat>> turn{{0.0f, glm::quat(1, 0, 0, 0)}, {1.0f, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))}};
  EXPECT_NEAR(glm::degrees(glm::angle(sampleKeys(turn, 0.5f))), 45.0f, 1e-3f);

  Animator empty;
  EXPECT_EQ(empty.currentState(), "");
  EXPECT_TRUE(empty.evaluate(1.0f).empty());
}
