// Every screen of the garage and the city, reached by tapping as a player does, with a full
// wallet and an empty one (see ScreenExplorer.h for what each screen must hold to).
#include <gtest/gtest.h>

#include <iostream>

#include "tests/client/ScreenExplorer.h"

using namespace kb;
using namespace kb::testing;

namespace {

struct Case {
  const char* name;
  int scene;
  int32_t coins, gems;
  int depth;
};

void explore(const Case& c, int maxStates) {
  ExploreOptions o;
  o.scene = c.scene;
  o.coins = c.coins;
  o.gems = c.gems;
  o.depth = c.depth;
  o.maxStates = maxStates;
  ScreenExplorer explorer(o);
  const ExploreReport r = explorer.run();
  std::cout << c.name << ": " << r.summary() << "\n";
  EXPECT_GT(r.states, 1) << c.name;
  EXPECT_TRUE(r.failures.empty()) << c.name << ": " << r.summary();
}

}  // namespace

// The long walk: deeper, every screen the taps reach.
TEST(ScreenExplorerSlow, DeepWalkFindsNoTrapNoHiddenDialogAndNoCutText) {
  for (const Case& c : {Case{"garage, rich", 1, 2000000, 20000, 3}, Case{"garage, empty", 1, 0, 0, 3},
                        Case{"city, rich", 2, 2000000, 20000, 3}, Case{"city, empty", 2, 0, 0, 3}})
    explore(c, 150);
}
