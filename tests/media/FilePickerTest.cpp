// The file picker's folder browser and the in-game picker over a small folder tree.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "platform/services/FilePicker.h"

using namespace kb::services;
namespace fs = std::filesystem;

namespace {

// Gives each test its own tree under a random name and removes it afterwards, so tests running
// side by side do not see each other's files.
struct FilePickerTest : ::testing::Test {
  void SetUp() override {
    std::random_device rd;
    root = fs::temp_directory_path() / ("kb-picker-" + std::to_string(rd()));
    // Folders come first because opening a file for writing does not create the folder it lies in.
    for (const char* d : {"b", "a", ".hidden", "a/inner"}) fs::create_directories(root / d);
    for (const char* f : {"z.mp3", "A.MP3", "song.wav", "notes.txt", ".secret.mp3", "a/inner/deep.ogg"})
      std::ofstream(root / f) << "x";
  }
  void TearDown() override { fs::remove_all(root); }
  // Keeps the browser's order and marks folders with a slash, so one comparison checks names,
  // kinds and sorting together.
  std::vector<std::string> listed(const FolderBrowser& b) {
    std::vector<std::string> v;
    for (const FileEntry& e : b.entries()) v.push_back(e.name + (e.folder ? "/" : ""));
    return v;
  }
  fs::path root;
};

TEST_F(FilePickerTest, ListsFoldersThenMatchingFilesSortedWithoutHiddenOnes) {
  FolderBrowser b;
  b.setType("audio/*");
  ASSERT_TRUE(b.open(root));
  EXPECT_EQ(listed(b), (std::vector<std::string>{"a/", "b/", "A.MP3", "song.wav", "z.mp3"}));
  // Changing the type lists the open folder again without another call to open. The hidden file
  // stays out even when every type is allowed.
  b.setType("*/*");
  EXPECT_EQ(listed(b), (std::vector<std::string>{"a/", "b/", "A.MP3", "notes.txt", "song.wav", "z.mp3"}));
}

TEST_F(FilePickerTest, WalksUpAndDownAndRefusesWhatIsNotAFolder) {
  FolderBrowser b;
  b.setType("audio/*");
  ASSERT_TRUE(b.open(root));
  // The two refusals differ: z.mp3 is listed but is a file, while .hidden is a folder but is not
  // listed.
  EXPECT_FALSE(b.enter("z.mp3"));
  EXPECT_FALSE(b.enter(".hidden")) << "only listed folders";
  EXPECT_FALSE(b.open("relative/folder"));
  EXPECT_FALSE(b.open(root / "z.mp3"));
  EXPECT_EQ(b.folder(), root.string()) << "a refused move changes nothing";
  ASSERT_TRUE(b.enter("a"));
  ASSERT_TRUE(b.enter("inner"));
  EXPECT_EQ(b.pathOf("deep.ogg"), (root / "a" / "inner" / "deep.ogg").string());
  // Only a file in the current listing has a path to give. The browser is already inside inner,
  // which does not list itself.
  EXPECT_EQ(b.pathOf("inner"), std::nullopt);
  ASSERT_TRUE(b.up());
  ASSERT_TRUE(b.up());
  EXPECT_EQ(b.folder(), root.string());
  ASSERT_TRUE(b.open("/"));
  EXPECT_FALSE(b.up()) << "the root has no parent";
}

TEST_F(FilePickerTest, APickOrACancelAnswersEachRequestOnce) {
  InGameFilePicker p;
  p.startFolder = root.string();
  std::vector<std::optional<std::string>> answers;
  auto record = [&](std::optional<std::string> path) { answers.push_back(std::move(path)); };

  // A request still open is answered with no path when the next one arrives, within that call, so
  // its caller is not left waiting.
  p.pickFile("audio/*", record);
  p.pickFile("audio/*", record);  // the second request cancels the first
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::nullopt);
  EXPECT_FALSE(p.choose("notes.txt")) << "not an audio file, not listed";
  EXPECT_TRUE(p.choose("z.mp3"));
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], (root / "z.mp3").string());
  EXPECT_FALSE(p.isOpen());
  p.cancel();  // closed: nothing more
  EXPECT_EQ(answers.size(), 2u);

  p.pickFile("audio/*", record);
  // The start folder and the folder of the last pick are the same here, so both lead to root.
  EXPECT_EQ(p.browser().folder(), root.string()) << "the next request opens where the last pick was made";
  p.cancel();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2], std::nullopt);
}

}  // namespace
