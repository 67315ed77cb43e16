// Handing links to the system: the address reaches the helper as one argument, untouched by any
// shell, and only https:// addresses are handed on at all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/log/Log.h"
#include "platform/net/LinkOpener.h"
#include "platform/runtime/Engine.h"

using namespace kb;
namespace fs = std::filesystem;

namespace {

// A stand-in xdg-open first on PATH that writes its arguments to a file, one a line.
class FakeBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("kb_links_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    const fs::path helper = dir / "bin" / "xdg-open";
    std::ofstream(helper) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" << (dir / "args").string()
                          << "\"\n";
    fs::permissions(helper, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    ::setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
  }
  std::string arguments(int lines) {
    for (int i = 0; i < 200; ++i) {  // the helper runs on its own; give it up to 2 s
      std::ifstream in(dir / "args");
      std::stringstream s;
      s << in.rdbuf();
      const std::string text = s.str();
      if (std::count(text.begin(), text.end(), '\n') >= lines) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
  }
  fs::path dir;
  std::string oldPath;
};

TEST_F(FakeBrowser, TheSystemOpenerPassesTheAddressAsOneArgumentWithoutAShell) {
  const std::string tricky = "https://t.me/k?a=1&b=$(touch${IFS}" + (dir / "pwned").string() + ")|;x";
  {
    net::SystemLinkOpener opener;
    EXPECT_TRUE(opener.open(tricky));
    EXPECT_EQ(arguments(1), tricky + "\n");
    for (std::string bad : {"http://t.me/k", "javascript:x", "https://a b", "--help", ""}) EXPECT_FALSE(opener.open(bad)) << bad;
  }  // waits for its helpers
  EXPECT_EQ(arguments(1), tricky + "\n") << "refused links never reached the helper";
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST(LinkOpener, HeadlessRunsLogTheLinkAndOpenNothing) {
  log::clear();
  Engine engine;
  EXPECT_TRUE(net::links(engine).open("https://t.me/khiaban"));
  EXPECT_TRUE(log::contains("open link: https://t.me/khiaban"));
  EXPECT_FALSE(net::links(engine).open("http://t.me/khiaban"));
  EXPECT_FALSE(log::contains("open link: http://"));
}

}  // namespace
