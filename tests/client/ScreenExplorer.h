#pragma once
// An explorer of the game's screens as a player meets them: the real game on a prepared store,
// its canvases laid out and touched by the client's own UI drawer (ImGui with the game's fonts,
// no window). From a scene's first screen it taps every visible button and switch, breadth
// first, to a bounded depth, and checks every screen it reaches:
//   - a way back: the back key (or a visible back or close button) leads to a screen seen before;
//   - no two controls a touch can reach overlap, and a tap on a control's centre reaches it;
//   - nothing is drawn above the modal on top but its own children and notices;
//   - every text fits its box at its own size (the shaped run measured with the game's font);
//   - no Persian text is shown unshaped.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/client/Fonts.h"
#include "app/client/UiRenderer.h"

namespace kb::testing {

struct ExploreOptions {
  int scene = 1;          // the build index explored
  int32_t coins = 0;      // the wallet the player starts with
  int32_t gems = 0;
  std::vector<std::string> start;  // taps that lead to the first screen (paths of buttons)
  int depth = 2;          // taps from the first screen
  int maxStates = 200;    // screens expanded at most
  Vec2 screen{1280, 720};
};

struct ExploreReport {
  int states = 0;                    // distinct screens reached
  int taps = 0;
  std::vector<std::string> failures; // one line each: where (the taps that led there) and what
  std::string summary() const;
};

// A walk of one scene with that wallet, to that depth, at most maxStates screens expanded.
ExploreOptions walk(int scene, int32_t coins, int32_t gems, int depth, int maxStates, std::vector<std::string> start = {});
// Runs the walk, prints its tally and expects every screen it reached to hold to the checks.
void expectCleanWalk(const char* name, const ExploreOptions& o);

class ScreenExplorer {
 public:
  explicit ScreenExplorer(ExploreOptions o);
  ~ScreenExplorer();
  ExploreReport run();

 private:
  using Path = std::vector<std::string>;  // the objects tapped, by path
  struct Screen {
    std::string key;                       // the scene and the controls a touch reaches
    std::vector<std::string> buttons;      // paths of the buttons and switches to tap, in screen order
    std::set<std::string> panels;          // the panels shown (top objects of a canvas)
  };

  void prepareStore();                     // a returning player: named, notices seen, the wallet set
  void fresh();                            // the game on a copy of the prepared store, the scene loaded
  bool replay(const Path& taps);           // fresh, then the taps; false when a tap found no button
  void frame(const client::UiInput& in = {});
  void settle(int frames = 30);
  bool tap(const std::string& path);       // a finger on the button's centre, through the drawer
  void backKey();
  Screen look(const Path& where, bool check);
  void fail(const Path& where, const std::string& what);
  static bool closesWhatOpened(const Screen& before, const Screen& opened, const Screen& back);
  static std::string describe(const Path& p);

  ExploreOptions opt_;
  std::filesystem::path root_, template_, dir_;
  std::unique_ptr<Game> game_;
  client::Fonts fonts_;
  std::unique_ptr<client::UiRenderer> ui_;
  ExploreReport report_;
  std::set<std::string> reported_;         // a fault is told once, where first met
};

}  // namespace kb::testing
