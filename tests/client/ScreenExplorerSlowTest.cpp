// The deep walk of every screen (see ScreenExplorer.h): three taps from the garage and the city,
// with a full wallet and an empty one.
#include <gtest/gtest.h>

#include "tests/client/ScreenExplorer.h"

using namespace kb::testing;

TEST(ScreenExplorerSlow, DeepWalkFindsNoTrapNoHiddenDialogAndNoCutText) {
  expectCleanWalk("garage, rich", walk(1, 2000000, 20000, 3, 150));
  expectCleanWalk("garage, empty", walk(1, 0, 0, 3, 150));
  expectCleanWalk("city, rich", walk(2, 2000000, 20000, 3, 150));
  expectCleanWalk("city, empty", walk(2, 0, 0, 3, 150));
}
