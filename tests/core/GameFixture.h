#pragma once
// A headless game on stores in a fresh temporary folder, for component tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "app/Game.h"
#include "core/StoredKeys.h"
#include "platform/store/Prefs.h"

namespace kb::testing {

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("kb-test-" + std::to_string(rd()) + std::to_string(rd()));
    startGame();
  }
  void TearDown() override {
    game.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void startGame() {
    GameOptions o;
    o.dataDir = dir;
    std::string error;
    game = Game::start(o, &error);
    ASSERT_TRUE(game) << error;
    if (checkKeys) keys::checkStores(game->prefs(), game->secure());
  }
  void restartGame() {
    game.reset();
    startGame();
  }
  Engine& engine() { return game->engine(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine().frame();
  }
  // A scene of its own for a test: registered under build index 9 and loaded.
  void loadTestScene(std::function<void(Scene&)> build) {
    engine().registerScene(9, "Test", std::move(build));
    engine().loadSceneNow(9);
  }

  std::filesystem::path dir;
  std::unique_ptr<Game> game;
  bool checkKeys = false;  // set in a constructor: every key the game touches must be in the key list
};

}  // namespace kb::testing
