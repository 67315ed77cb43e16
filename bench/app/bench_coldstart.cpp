// Cold start, headless: from process start until the garage scene has started, with stores that
// hold 5,000 keys each. Measured as the whole run of the game process with a script that waits
// for the garage and quits, so it is an upper bound (it includes closing the stores).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/Game.h"

extern char** environ;

namespace {

std::filesystem::path makeDataDir() {
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() / ("kb-coldstart-" + std::to_string(rd()));
  kb::GameOptions o;
  o.dataDir = dir;
  std::string error;
  auto game = kb::Game::start(o, &error);
  if (!game) return {};
  for (int i = 0; i < 5000; ++i) {
    game->secure().setInt("key" + std::to_string(i), i);
    game->prefs().setFloat("pref" + std::to_string(i), static_cast<float>(i) * 0.5f);
  }
  game->shutdown();
  return dir;
}

void BM_ColdStartToGarage(benchmark::State& state) {
  const auto dir = makeDataDir();
  if (dir.empty()) {
    state.SkipWithError("could not prepare the stores");
    return;
  }
  const auto script = dir / "to-garage.kbs";
  std::ofstream(script) << "run 0.25\nexpect scene == 1\nquit\n";
  std::string game = KB_GAME_PATH, dataDir = dir.string(), scriptPath = script.string();
  for (auto _ : state) {
    char* argv[] = {game.data(), const_cast<char*>("--headless"), const_cast<char*>("--data-dir"), dataDir.data(),
                    const_cast<char*>("--script"), scriptPath.data(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, game.c_str(), nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start the game");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not reach the garage");
      break;
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ColdStartToGarage)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
