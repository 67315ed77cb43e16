// Photo mode: the framing remembered and put back, the photo's name, the capture in a headless
// game (the placeholder picture), and the desktop gallery's folder and names.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "media/ScreenShot.h"
#include "platform/runtime/GameObject.h"
#include "platform/services/Gallery.h"
#include "platform/services/Services.h"
#include "platform/simulation/ChaseCamera.h"
#include "scenes/PhotoPanel.h"
#include "platform/ui/Build.h"
#include "tests/core/GameFixture.h"

using namespace kb;
namespace fs = std::filesystem;

namespace {

// Starts the game itself instead of calling the base SetUp, because the data folder and the clock
// must be in the options before Game::start.
struct PhotoTest : kb::testing::GameFixture {
  void SetUp() override {
    std::random_device rd;
    // Two random numbers in the name keep test processes that run side by side out of each other's
    // albums.
    dir = fs::temp_directory_path() / ("kb-photo-" + std::to_string(rd()) + std::to_string(rd()));
    GameOptions o;
    o.dataDir = dir;
    // A known start time makes the photo's name predictable: 15:04:09 becomes 03-04-09 in the file
    // name.
    o.clock = DateTime::parse("2025-05-07T15:04:09");
    std::string error;
    game = Game::start(o, &error);
    // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs with
    // the null pointers below.
    ASSERT_TRUE(game) << error;
    loadTestScene([this](Scene& s) {
      GameObject& cam = s.create("MainCamera");
      camera = cam.AddComponent<ChaseCamera>();
      // Each value differs from the one its slider is set to later, so a parameter that Back
      // forgets to restore shows up.
      camera->fieldOfView = 55;
      camera->distance = 7;
      camera->offsetX = 0.25f;
      camera->offsetY = 0.5f;
      camera->offset = {0.1f, 0.2f, 0.3f};
      GameObject& canvas = build::canvas(s);
      const build::PhotoPanel p = build::photoPanel(s, canvas, camera);
      panel = p.panel;
      photo = p.photo;
      panel->SetActive(true);
    });
  }
  fs::path album() const { return dir / "Pictures" / services::config(game->engine()).photoName; }
  std::vector<fs::path> photos() const {
    std::vector<fs::path> out;
    // With an error code, a missing album gives an empty listing instead of an exception. The
    // refused capture test relies on this, as no album need exist there.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(album(), ec)) out.push_back(e.path());
    // Directory order is unspecified, so the names are sorted to give a stable result.
    std::sort(out.begin(), out.end());
    return out;
  }

  ChaseCamera* camera = nullptr;
  GameObject* panel = nullptr;
  ScreenShot* photo = nullptr;
};

// A copy by value, so it keeps the old numbers while the camera itself changes.
struct Framing {
  float fov, distance, x, y;
  Vec3 offset;
};
Framing framingOf(const ChaseCamera& c) { return {c.fieldOfView, c.distance, c.offsetX, c.offsetY, c.offset}; }
// Exact equality is right even for floats, because the values are stored and put back, never
// recomputed.
void expectFraming(const ChaseCamera& c, const Framing& f) {
  EXPECT_EQ(c.fieldOfView, f.fov);
  EXPECT_EQ(c.distance, f.distance);
  EXPECT_EQ(c.offsetX, f.x);
  EXPECT_EQ(c.offsetY, f.y);
  EXPECT_EQ(c.offset, f.offset);
}

TEST_F(PhotoTest, EverySliderMovesItsParameterAndBackPutsTheFramingBack) {
  const Framing before = framingOf(*camera);
  // Save must come before the sliders move, since it remembers the framing that Back restores.
  photo->Save();
  ASSERT_EQ(photo->sliders.size(), 7u);
  // In slider order: field of view, distance, offsetX, offsetY, then the x, y and z of offset.
  const float values[] = {30, 3, -1, 2, -2, 1, 4};
  for (std::size_t i = 0; i < 7; ++i) photo->sliders[i]->setValue(values[i]);
  EXPECT_EQ(framingOf(*camera).fov, 30);
  EXPECT_EQ(camera->distance, 3);
  EXPECT_EQ(camera->offsetX, -1);
  EXPECT_EQ(camera->offsetY, 2);
  EXPECT_EQ(camera->offset, Vec3(-2, 1, 4));
  photo->Back();
  expectFraming(*camera, before);
  // opening again shows the sliders at the framing photo mode opens with
  photo->Save();
  EXPECT_EQ(photo->sliders[0]->value(), 55);
  EXPECT_EQ(photo->sliders[1]->value(), 7);
}

TEST_F(PhotoTest, BackWithoutAnEarlierSaveLeavesTheCameraAsItIs) {
  // The setters reach the camera without Save having been called, so 80 and 12 survive only if
  // Back restores nothing.
  photo->SetFov(80);
  photo->SetDistance(12);
  photo->Back();  // nothing remembered: no zero field of view or distance
  EXPECT_EQ(camera->fieldOfView, 80);
  EXPECT_EQ(camera->distance, 12);
}

TEST(PhotoName, DateAndTimeOnTheTwelveHourClock) {
  struct Case {
    const char* at;
    const char* name;
  } cases[] = {
      {"2025-05-07T15:04:09", "Khiaban2025-05-07-03-04-09.png"},
      {"2025-05-07T03:04:09", "Khiaban2025-05-07-03-04-09.png"},  // the same 12-hour time
      {"2026-12-31T00:30:00", "Khiaban2026-12-31-12-30-00.png"},
      {"2026-01-01T12:00:05", "Khiaban2026-01-01-12-00-05.png"},
      {"2026-01-01T23:59:59", "Khiaban2026-01-01-11-59-59.png"},
  };
  // The hour is taken modulo 12 with 0 written as 12: 15 gives 03, 23 gives 11, and both 0 and 12
  // give 12. There is no morning or afternoon mark, so the first two cases share a name.
  for (const Case& c : cases) EXPECT_EQ(ScreenShot::fileName("Khiaban", *DateTime::parse(c.at)), c.name) << c.at;
}

TEST_F(PhotoTest, ACaptureShowsTheLogoWithoutTheControlsAndSavesThePicture) {
  // The controls are hidden and the logo shown during the call itself, before any frame runs. The
  // frame that follows takes the picture and puts both back.
  photo->TakeScreenShot();
  // the frame being made now is the photo's
  EXPECT_FALSE(photo->Ui->activeSelf());
  EXPECT_TRUE(photo->Logo->activeSelf());
  frames(1);
  EXPECT_TRUE(photo->Ui->activeSelf());
  EXPECT_FALSE(photo->Logo->activeSelf());
  EXPECT_FALSE(photo->capturing());

  const std::vector<fs::path> saved = photos();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].filename(), "Khiaban2025-05-07-03-04-09.png");
  // the photo says where it went: its album by name
  EXPECT_TRUE(photo->SavedNotice->activeSelf());
  EXPECT_NE(photo->SavedTxt->text.find("Khiaban"), std::string::npos) << photo->SavedTxt->text;
  int w = 0, h = 0, n = 0;
  // Decodes the whole file, which proves it is a complete image and not just a file with the right
  // name. The 3 asks for RGB, while n receives the channel count stored in the file.
  unsigned char* px = stbi_load(saved[0].c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  stbi_image_free(px);
  EXPECT_EQ(w, services::kPlaceholderWidth);
  EXPECT_EQ(h, services::kPlaceholderHeight);
  // the engine's own capture, replaced by every photo
  EXPECT_TRUE(fs::exists(dir / "folan"));
}

TEST_F(PhotoTest, PhotosInTheSameSecondAreAllKept) {
  photo->TakeScreenShot();
  photo->TakeScreenShot();  // same frame: one picture
  frames(1);
  photo->TakeScreenShot();
  frames(1);
  photo->TakeScreenShot();
  frames(1);
  // Four presses make three pictures, because the second fell in the same frame as the first. The
  // other two must get names of their own instead of overwriting it.
  EXPECT_EQ(photos().size(), 3u);
}

struct Refusing : services::ScreenCapture {
  // Answers with no picture before captureFrame has even returned, so the caller must be ready for
  // its callback to run inside its own call.
  void captureFrame(GameObject*, Done done) override { done(std::nullopt); }
  void captureToFile(const std::string&) override {}
};

TEST_F(PhotoTest, ARefusedCaptureSavesNothingAndBringsTheControlsBack) {
  Refusing refusing;
  services::setScreenCapture(engine(), &refusing);
  photo->TakeScreenShot();
  frames(1);
  // The engine was given a pointer to a local object, so it must be taken back before the test
  // returns. No ASSERT stands in between that could leave early.
  services::setScreenCapture(engine(), nullptr);
  EXPECT_TRUE(photos().empty());
  EXPECT_TRUE(photo->Ui->activeSelf());
  EXPECT_FALSE(photo->Logo->activeSelf());
}

// [SECTION] the desktop gallery

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("kb-gallery-" + std::to_string(std::random_device{}()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() {
    std::error_code ec;
    // The error code form keeps a failed cleanup from throwing out of a destructor.
    fs::remove_all(path, ec);
  }
};

TEST(Gallery, ATakenNameGetsANumberAndNoNameLeavesTheAlbum) {
  TempDir t;
  services::FolderGallery g;
  g.root = t.path;
  const services::Picture pic = services::PlaceholderCapture::placeholder();
  g.background = true;  // as the desktop saves: the names are taken at once, the PNGs written after
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(g.saveImage(pic, "Khiaban", "Khiaban2025-05-07-03-04-09.png"));
  // Waits for the background writes. Before this the names are already taken, but the files may
  // not be there to read.
  g.finish();
  ASSERT_EQ(g.saved.size(), 3u);
  for (const fs::path& f : g.saved) {
    int w = 0, h = 0, n = 0;
    // Reads only the image header, which is enough for the size.
    EXPECT_TRUE(stbi_info(f.c_str(), &w, &h, &n)) << f;
    EXPECT_EQ(w, services::kPlaceholderWidth) << f;
  }
  EXPECT_EQ(g.saved[0], t.path / "Khiaban" / "Khiaban2025-05-07-03-04-09.png");
  // The number goes before the extension and starts at 2, as the plain name counts as the first.
  EXPECT_EQ(g.saved[1], t.path / "Khiaban" / "Khiaban2025-05-07-03-04-09-2.png");
  EXPECT_EQ(g.saved[2], t.path / "Khiaban" / "Khiaban2025-05-07-03-04-09-3.png");

  for (const auto& [album, file] : std::vector<std::pair<std::string, std::string>>{
           {"..", "a.png"}, {"a/b", "a.png"}, {"", "a.png"}, {"Khiaban", "../a.png"}, {"Khiaban", ""}})
    EXPECT_FALSE(g.saveImage(pic, album, file)) << album << " " << file;
  EXPECT_EQ(g.saved.size(), 3u);
  // An empty album, or "../a.png" inside Khiaban, would both land on this path if they were joined
  // without a check.
  EXPECT_FALSE(fs::exists(t.path / "a.png"));
}

TEST(Gallery, PicturesFolderFollowsTheUserDirsFile) {
  TempDir t;
  const std::string home = (t.path / "home").string();
  const std::string config = (t.path / "config").string();
  fs::create_directories(config);
  // Copied into strings because a later setenv may invalidate the pointers from getenv. After
  // that, oldConfig serves only to tell whether the variable was set.
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string keptConfig = oldConfig ? oldConfig : "";
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  struct Case {
    const char* file;  // nullptr: no user-dirs.dirs
    std::string folder;
  } cases[] = {
      {nullptr, home + "/Pictures"},
      {"# written by the desktop\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
      {"XDG_PICTURES_DIR=\"photos\"\n", home + "/Pictures"},      // relative: not trusted
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", home + "/Pictures"},      // the home itself: no pictures folder
      {"XDG_MUSIC_DIR=\"$HOME/Musik\"\n", home + "/Pictures"},
  };
  for (const Case& c : cases) {
    // Clears the file of the previous case, so that the nullptr case really has none. Removing a
    // file that does not exist is no error.
    fs::remove(fs::path(config) / "user-dirs.dirs");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before picturesFolder reads it.
    if (c.file) std::ofstream(fs::path(config) / "user-dirs.dirs") << c.file;
    // Each case expects a new answer from the same process, so the folder must be worked out on
    // every call and not remembered.
    EXPECT_EQ(services::picturesFolder(), fs::path(c.folder)) << (c.file ? c.file : "(no file)");
  }
  ::setenv("HOME", oldHome.c_str(), 1);
  // The environment belongs to the whole process, so later tests would see these changes. A
  // variable that was not set is removed again rather than left empty.
  if (oldConfig) ::setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
