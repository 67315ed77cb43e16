// A data folder the game cannot write: the game still starts, plays on with both stores in memory,
// says so in one log line and, the first time the garage opens, in a notice the player dismisses.
// A writable folder shows no notice, and a folder another game holds is still refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/Game.h"
#include "core/TCoin.h"
#include "platform/log/Log.h"
#include "platform/runtime/Scene.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Widgets.h"

using namespace kb;
namespace fs = std::filesystem;

namespace {

const char* const kNotice = "پوشه ذخیره قابل نوشتن نیست؛ پیشرفت بازی ذخیره نمی\u200cشود";

struct SaveFolderTest : ::testing::Test {
  void SetUp() override {
    std::random_device rd;
    root = fs::temp_directory_path() / ("kb-savefolder-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root / "readonly", fs::perms::owner_all, ec);
    fs::remove_all(root, ec);
  }
  std::unique_ptr<Game> start(const fs::path& dir, std::string* error) {
    GameOptions o;
    o.dataDir = dir;
    return Game::start(o, error);
  }
  fs::path root;
};

// Root writes through any folder mode, so the mode 0500 case only runs for other users; a path
// under a regular file cannot be made by anyone.
TEST_F(SaveFolderTest, AFolderThatCannotBeWrittenPlaysInMemoryAndSaysSo) {
  std::ofstream(root / "file") << "not a folder";
  fs::create_directories(root / "readonly");
  fs::permissions(root / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    const char* what;
    fs::path dir;
    bool writable;
  };
  const Case cases[] = {
      {"a path under a regular file", root / "file" / "data", false},
      {"a folder of mode 0500", root / "readonly", ::geteuid() == 0},
      {"a writable folder", root / "data", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log::clear();
    std::string error;
    std::unique_ptr<Game> game = start(c.dir, &error);
    ASSERT_TRUE(game) << error;
    EXPECT_EQ(game->prefs().persistent() && game->secure().persistent(), c.writable);
    EXPECT_EQ(log::contains("cannot be written: this game's progress is kept in memory only"), !c.writable);

    Engine& e = game->engine();
    e.loadSceneNow(1);
    e.frame();
    GameObject* notice = e.activeScene()->find("/Canvas/SaveFolderPanel");
    EXPECT_EQ(notice != nullptr, !c.writable) << "shown only when nothing is saved";
    // the game plays on: the starting balance is there and a purchase takes effect
    auto* wallet = e.activeScene()->findObjectOfType<TCoin>(true);
    ASSERT_TRUE(wallet);
    EXPECT_EQ(wallet->getMoney(), 7500);
    wallet->setMoney(7000);
    EXPECT_EQ(SecurePrefs::GetInt("RZC"), 7000);
    if (!notice) continue;
    EXPECT_EQ(notice->findChild("Text")->GetComponent<ui::Text>()->text, kNotice);
    ASSERT_TRUE(notice->findChild("Btn_Ok")->GetComponent<ui::Button>()->press());
    EXPECT_FALSE(notice->activeSelf());
    e.loadSceneNow(1);
    e.frame();
    EXPECT_EQ(e.activeScene()->find("/Canvas/SaveFolderPanel"), nullptr) << "once a run";
  }
}

TEST_F(SaveFolderTest, AFolderAnotherGameHoldsIsRefused) {
  std::string error;
  std::unique_ptr<Game> first = start(root / "data", &error);
  ASSERT_TRUE(first) << error;
  EXPECT_FALSE(start(root / "data", &error));
  EXPECT_NE(error.find("already running"), std::string::npos) << error;
}

}  // namespace
