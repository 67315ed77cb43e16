// khiaban: the game. With --headless it runs without a window (driven by --script, or for
// --seconds of game time); otherwise it opens the game window (closed after --seconds when given).
#include <iostream>

#include "app/Game.h"
#include "app/runner/GameHooks.h"
#include "app/runner/Runner.h"
#include "platform/log/Log.h"

#ifdef KB_HAVE_CLIENT
#include "app/client/Client.h"
#endif

int main(int argc, char** argv) {
  kb::ParsedArgs args = kb::parseArgs(argc, argv);
  if (args.error == "help") {
    std::cout << kb::usage();
    return 0;
  }
  if (!args.error.empty()) {
    std::cerr << "khiaban: " << args.error << "\n(khiaban --help lists the options)\n";
    return 2;
  }
#ifdef KB_HAVE_CLIENT
  if (!args.headless && !args.script) return kb::runClient(args);
#else
  if (args.screenshotFile) {
    std::cerr << "khiaban: this build has no desktop client, so no window for --screenshot to save\n";
    return 2;
  }
  if (!args.headless && !args.script)
    std::cerr << "khiaban: this build has no desktop client; running the game headless\n";
#endif
  std::string error;
  auto game = kb::Game::start(args.game, &error);
  if (!game) {
    std::cerr << "khiaban: " << error << "\n";
    return 3;
  }
  kb::Engine& engine = game->engine();
  engine.loadSceneNow(args.startScene);  // the start scene, as on a phone, unless --scene says otherwise
  int status = 0;
  if (args.script) {
    kb::Runner runner(engine, game->prefs(), game->secure(), std::cout, args.game.fps);
    runner.hooks = kb::gameRunnerHooks(engine);
    status = runner.runFile(*args.script);
  } else {
    const double seconds = args.runSeconds.value_or(5.0);
    const long frames = static_cast<long>(seconds * args.game.fps);
    for (long i = 0; i < frames && !engine.quitRequested(); ++i) engine.frame();
    std::cout << "headless run: " << seconds << " s of game time, scene " << engine.activeSceneIndex()
              << " (" << (engine.activeScene() ? engine.activeScene()->name() : "none") << ")\n";
    kb::Runner runner(engine, game->prefs(), game->secure(), std::cout, args.game.fps);
    runner.run("ui\n");
  }
  game->shutdown();
  return status;
}
