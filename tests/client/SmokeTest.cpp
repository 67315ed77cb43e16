// The desktop client end to end under a virtual X server (Mesa's software renderer): a fresh
// player starts the game, the start scene loads the garage, and after three seconds the picture
// shows the garage's wallet with its coin and gem icons and the coin balance beside the coin.
// Runs in a few seconds; up to about 20 on a slow two-core machine.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string findOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path p = fs::path(dir) / program;
    if (!dir.empty() && ::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

// Runs argv with its output in logFile; kills it after timeoutSeconds. Returns the exit status, -1 on a kill.
// Variables named in unset are left out of its environment.
int run(const std::vector<std::string>& argv, const fs::path& logFile, int timeoutSeconds,
        const std::vector<std::string>& unset = {}) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);  // its own group, so a kill reaches the X server too
  posix_spawnattr_setpgroup(&attr, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const bool drop = std::any_of(unset.begin(), unset.end(), [&](const std::string& u) { return entry.rfind(u + "=", 0) == 0; });
    if (!drop) env.push_back(*e);
  }
  env.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &files, &attr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  if (spawned != 0) return -2;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What every client run here gets: Mesa's software renderer, no leak report (D-Bus and the GL
// driver keep allocations to the end), no sound card (a test machine has none; keep ALSA quiet).
void clientEnvironment() {
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A fresh folder for one client run, the environment set, and a configuration file
// "khiaban.toml" in it: the window's game asks its web server as the garage opens, here a
// loopback port nobody serves. Empty when the folder cannot be made.
fs::path clientFolder(const std::string& name) {
  std::string tmpl = "/tmp/khiaban-" + name + "-XXXXXX";
  if (!::mkdtemp(tmpl.data())) return {};
  clientEnvironment();
  std::ofstream(fs::path(tmpl) / "khiaban.toml") << "[web]\nbase_url = \"https://127.0.0.1:1/\"\n";
  return tmpl;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  struct Px {
    float r, g, b;
    float lum() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
  };
  Px at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f};
  }
  // Share of the pixels of a box (inclusive pixel bounds) that pass the test.
  double share(int x0, int y0, int x1, int y1, const std::function<bool(Px)>& test) const {
    int hits = 0, all = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x, ++all) hits += test(at(x, y)) ? 1 : 0;
    return all ? static_cast<double>(hits) / all : 0.0;
  }
};

bool gold(Picture::Px p) { return p.r > 0.75f && p.g > 0.45f && p.g < 0.93f && p.b < 0.45f && p.r - p.b > 0.4f; }
bool cyan(Picture::Px p) { return p.b > 0.70f && p.g > 0.45f && p.r < 0.60f; }

// The same picture on the desktop's OpenGL 3.3 context and on an OpenGL ES 3.0 one, a phone's.
class ClientSmoke : public ::testing::TestWithParam<bool> {};

TEST_P(ClientSmoke, AfterThreeSecondsTheGarageShowsTheWallet) {
  const std::string xvfb = findOnPath("xvfb-run");
  if (xvfb.empty()) GTEST_SKIP() << "xvfb-run not found (Debian package xvfb): the client smoke test needs a virtual X server";
  const bool gles = GetParam();

  const fs::path dir = clientFolder(gles ? "smoke-gles" : "smoke");
  ASSERT_FALSE(dir.empty());
  const fs::path shot = dir / "garage.png", log = dir / "output.txt", config = dir / "khiaban.toml";
  auto shoot = [&](const char* seconds, const fs::path& data, std::string& output) {
    std::vector<std::string> argv = {xvfb, "-a", "-s", "-screen 0 1280x720x24", KB_KHIABAN, "--data-dir", data.string(),
                                     "--config", config.string(), "--screenshot", seconds, shot.string()};
    if (gles) argv.push_back("--gles");
    const int status = run(argv, log, 90);
    std::ifstream in(log);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return status;
  };
  std::string output;
  int status = shoot("3", dir / "data", output);
  if (status == 0 && output.find("scene 0") != std::string::npos) {
    // A machine slow enough to be still loading after three seconds (software GL on two cores
    // under load) gets one longer run on a fresh folder; the garage must show then.
    std::cerr << "still loading after 3 s; taking the picture after 12 s\n";
    status = shoot("12", dir / "data-slow", output);
  }
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("scene 1"), std::string::npos) << "the screenshot was not taken in the garage:\n" << output;
  EXPECT_EQ(output.find("graphics: OpenGL ES 3.") != std::string::npos, gles) << output;

  Picture pic;
  int channels = 0;
  unsigned char* px = stbi_load(shot.c_str(), &pic.width, &pic.height, &channels, 3);
  ASSERT_NE(px, nullptr) << shot << ": " << stbi_failure_reason();
  pic.rgb.assign(px, px + static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height) * 3);
  stbi_image_free(px);
  ASSERT_EQ(pic.width, 1280);
  ASSERT_EQ(pic.height, 720);

  // not one flat colour
  double sum = 0, sq = 0;
  for (int y = 0; y < pic.height; y += 4)
    for (int x = 0; x < pic.width; x += 4) {
      const float l = pic.at(x, y).lum();
      sum += l;
      sq += l * l;
    }
  const double n = (pic.width / 4.0) * (pic.height / 4.0);
  EXPECT_GT(std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n))), 0.04) << "the picture is nearly blank";

  // The wallet sits at the top right: 400 x 64 reference pixels, 20 from the top and the right.
  // Its coin icon is centred 36 pixels in, the gem 226 in; the balance stands right of the coin.
  const double coin = pic.share(896 - 12, 52 - 12, 896 + 12, 52 + 12, gold);
  const double gem = pic.share(1086 - 10, 52 - 10, 1086 + 10, 52 + 10, cyan);
  const double balanceInk = pic.share(915, 30, 1045, 74, gold);
  const double balancePanel = pic.share(915, 30, 1045, 74, [](Picture::Px p) { return p.lum() < 0.3f; });
  EXPECT_GT(coin, 0.6) << "no gold coin icon at the wallet's left";
  EXPECT_GT(gem, 0.35) << "no cyan gem icon in the wallet";
  EXPECT_GT(balanceInk, 0.03) << "no coin-coloured figures beside the coin";
  EXPECT_LT(balanceInk, 0.6) << "the balance area is one gold block, not text";
  EXPECT_GT(balancePanel, 0.35) << "the balance does not stand on the dark wallet panel";

  if (!HasFailure()) fs::remove_all(dir);
  else std::cerr << "kept " << dir << " for a look\n";
}

INSTANTIATE_TEST_SUITE_P(Contexts, ClientSmoke, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "GLES3" : "DesktopGL"; });

// The window's game quits cleanly at any moment: a screenshot taken at once on a fresh folder
// ends the game while the start scene shows and the garage's music still renders, and a failed
// preparing script ends it before anything is drawn. Each run exits with its own status (0, or
// 1 for the failed script), never by a signal.
TEST(ClientQuit, QuittingAtOnceEndsCleanly) {
  const std::string xvfb = findOnPath("xvfb-run");
  if (xvfb.empty()) GTEST_SKIP() << "xvfb-run not found (Debian package xvfb): the client quit test needs a virtual X server";
  const fs::path dir = clientFolder("quit");
  ASSERT_FALSE(dir.empty());
  const fs::path log = dir / "output.txt", failing = dir / "failing.kbs", config = dir / "khiaban.toml";
  std::ofstream(failing) << "scene 2\nexpect scene == 1\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {"screenshot at once", {}, 0},
      {"screenshot at once, again", {}, 0},
      {"screenshot at once, a third time", {}, 0},
      {"a failed preparing script in the city", {"--prepare", failing.string()}, 1},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> argv = {xvfb, "-a", "-s", "-screen 0 1280x720x24", KB_KHIABAN, "--data-dir",
                                     (dir / ("data" + std::to_string(round++))).string(), "--config", config.string(),
                                     "--screenshot", "0.05", (dir / "shot.png").string()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const int status = run(argv, log, 90);
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, c.status) << output;
  }
  if (!HasFailure()) fs::remove_all(dir);
  else std::cerr << "kept " << dir << " for a look\n";
}

// Photo mode in the real client: the garage menu's photo button opens it, a photo is taken (read
// back over the next frames: the run goes on long enough for a slow software renderer), and
// the player's pictures folder (from the XDG user-dirs file) then holds a PNG of the window's
// size with the logo at its bottom left and none of the photo mode controls at its right; the
// engine's own capture lies in the data folder.
TEST(ClientPhoto, APhotoLandsInThePicturesFolderAtTheWindowsSize) {
  const std::string xvfb = findOnPath("xvfb-run");
  if (xvfb.empty()) GTEST_SKIP() << "xvfb-run not found (Debian package xvfb): the client photo test needs a virtual X server";
  char tmpl[] = "/tmp/khiaban-photo-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl, config = dir / "config", pictures = dir / "pictures", log = dir / "output.txt";
  fs::create_directories(config);
  std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << pictures.string() << "\"\n";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  clientEnvironment();
  const int status = run({xvfb, "-a", "-s", "-screen 0 1280x720x24", KB_KHIABAN, "--scene", "1", "--data-dir",
                          (dir / "data").string(), "--photo", "2", "--screenshot", "5", (dir / "open.png").string()},
                         log, 90);
  std::ifstream in(log);
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << output;
  ASSERT_NE(output.find("photo taken"), std::string::npos) << output;

  std::vector<fs::path> photos;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(pictures / "Khiaban", ec)) photos.push_back(e.path());
  ASSERT_EQ(photos.size(), 1u) << "no photo in " << pictures << "\n" << output;
  EXPECT_EQ(photos[0].extension(), ".png");
  Picture pic;
  int channels = 0;
  unsigned char* px = stbi_load(photos[0].c_str(), &pic.width, &pic.height, &channels, 3);
  ASSERT_NE(px, nullptr) << photos[0] << ": " << stbi_failure_reason();
  pic.rgb.assign(px, px + static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height) * 3);
  stbi_image_free(px);
  EXPECT_EQ(pic.width, 1280);
  EXPECT_EQ(pic.height, 720);
  // the logo's orange bar (x 38..48, y 624..682) near the bottom left corner
  auto orange = [](Picture::Px p) { return p.r > 0.8f && p.g > 0.45f && p.g < 0.75f && p.b < 0.3f; };
  EXPECT_GT(pic.share(40, 630, 46, 676, orange), 0.6) << "no logo at the bottom left";
  // the controls' orange capture button (x 920..1220, y 602..666) is not in the photo
  EXPECT_LT(pic.share(940, 610, 1200, 660, orange), 0.2) << "the capture button is in the photo";
  int w = 0, h = 0;
  EXPECT_TRUE(stbi_info((dir / "data" / "folan").c_str(), &w, &h, &channels)) << "no engine capture in the data folder";
  EXPECT_EQ(w, 1280);
  if (!HasFailure()) fs::remove_all(dir);
  else std::cerr << "kept " << dir << " for a look\n";
}

// --seconds closes the window by itself, as it ends a headless run.
TEST(ClientStart, SecondsQuitsTheWindow) {
  const std::string xvfb = findOnPath("xvfb-run");
  if (xvfb.empty()) GTEST_SKIP() << "xvfb-run not found (Debian package xvfb): the test needs a virtual X server";
  char tmpl[] = "/tmp/khiaban-seconds-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl, log = dir / "output.txt";
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  const int status = run({xvfb, "-a", "-s", "-screen 0 1280x720x24", KB_KHIABAN, "--scene", "1", "--data-dir",
                          (dir / "data").string(), "--seconds", "1"},
                         log, 90);
  std::ifstream in(log);
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(status, -1) << "the window was still open after 90 s:\n" << output;
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("window run: 1 s, scene 1"), std::string::npos) << output;
  fs::remove_all(dir);
}

// A new player on a machine without a screen gets told what to do at once, rather than a game
// that runs unseen until killed.
TEST(ClientStart, WithoutADisplaySaysSoInOneLineAndStops) {
  char tmpl[] = "/tmp/khiaban-nodisplay-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl, log = dir / "output.txt";
  const int status = run({KB_KHIABAN, "--data-dir", (dir / "data").string()}, log, 30,
                         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  std::ifstream in(log);
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(status, -1) << "still running after 30 s:\n" << output;
  EXPECT_EQ(status, 1) << output;
  EXPECT_NE(output.find("no display"), std::string::npos) << output;
  EXPECT_NE(output.find("--headless"), std::string::npos) << output;
  EXPECT_NE(output.find("xvfb-run"), std::string::npos) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << "more than our one line:\n" << output;
  fs::remove_all(dir);
}

}  // namespace
