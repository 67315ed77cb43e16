// Every screen of the garage and the city, reached by tapping as a player does, with a full
// wallet and an empty one (see ScreenExplorer.h for what each screen must hold to): the quick
// walk, two taps deep, and three into the workshop.
#include <gtest/gtest.h>

#include "tests/client/ScreenExplorer.h"

using namespace kb::testing;

TEST(ScreenExplorer, QuickWalkFindsNoTrapNoHiddenDialogAndNoCutText) {
  expectCleanWalk("garage, rich", walk(1, 2000000, 20000, 2, 60));
  expectCleanWalk("garage, empty", walk(1, 0, 0, 2, 60));
  expectCleanWalk("city, rich", walk(2, 2000000, 20000, 2, 60));
  expectCleanWalk("workshop, rich", walk(1, 2000000, 20000, 3, 60, {"/Canvas/MainMenu/Btn_CarCustom"}));
}
