// The car radio over a folder of real MP3s and broken files, in a headless game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "media/Build.h"
#include "media/Register.h"
#include "platform/log/Log.h"
#include "platform/runtime/GameObject.h"
#include "platform/services/FilePicker.h"
#include "platform/services/Services.h"
#include "platform/runtime/Registry.h"
#include "tests/core/GameFixture.h"

using namespace kb;
namespace fs = std::filesystem;

namespace {

// The build must define this path. The two files below are joined to it, so it has to be declared
// before them.
const fs::path kData = KB_AUDIO_TEST_DATA;
const fs::path kOneSecond = kData / "tone440-mono-44k-1s.mp3";
const fs::path kHalfSecond = kData / "tone-stereo-22k-0.5s.mp3";

// Reads the whole file unchanged. A file that cannot be opened gives an empty list of bytes, not
// an error.
std::vector<char> bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// Creates the file even when there are no bytes to write, which is how the empty track is made.
void write(const fs::path& p, const std::vector<char>& bytes) {
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A short valid WAV: what a file with the wrong extension really holds.
std::vector<char> tinyWav() {
  std::vector<char> w;
  // WAV numbers are stored with the lowest byte first: 8000 is 0x1F40 and is written as 40 1F 00
  // 00.
  auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>(v >> (8 * i))); };
  auto put16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) w.push_back(static_cast<char>(v >> (8 * i))); };
  auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
  // The size after RIFF leaves out the first 8 bytes: 36 bytes of remaining header plus 200 of
  // sound. The format is plain PCM, one channel, 8000 samples a second, and with 2 bytes a sample
  // that makes 16000 bytes a second.
  tag("RIFF"); put32(36 + 200); tag("WAVE"); tag("fmt "); put32(16); put16(1); put16(1); put32(8000); put32(16000);
  put16(2); put16(16); tag("data"); put32(200);
  // The 200 zero bytes are 100 silent samples, or 12.5 ms.
  w.resize(w.size() + 200, 0);
  return w;
}

// The broken files a player's folder may hold, each named so it sorts where the test wants it.
void writeBrokenFiles(const fs::path& folder) {
  const std::vector<char> good = bytesOf(kOneSecond);
  write(folder / "b-cut.mp3", std::vector<char>(good.begin(), good.begin() + good.size() / 2));
  std::vector<char> garbage(4096);
  uint32_t x = 12345;
  // A fixed start value and unsigned arithmetic that wraps around give the same bytes on every
  // run, so a failure can be repeated. The top eight bits of each step are used.
  for (char& c : garbage) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
  write(folder / "c-garbage.mp3", garbage);
  write(folder / "d-wav-inside.mp3", tinyWav());
  write(folder / "e-empty.mp3", {});
  // a tag header that claims 256 MB, then a little audio
  std::vector<char> tag{'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F};
  // A tag size has seven bits in each byte, so four bytes of 0x7F claim 268435455 bytes, while the
  // whole file has 610. A reader that believes the claim would run far past the end.
  tag.insert(tag.end(), good.begin(), good.begin() + 600);
  write(folder / "f-huge-tag.mp3", tag);
}

struct RadioTest : kb::testing::GameFixture {
  void SetUp() override {
    GameFixture::SetUp();
    music = dir / "music";
    fs::create_directories(music);
    // Tests count log lines, so whatever the game's start wrote is dropped first.
    log::clear();
  }
  void TearDown() override {
    // A test may have installed a permissions object that lived inside its own body and is gone by
    // now, so the engine must let go of it before the game shuts down.
    services::setPermissions(engine(), nullptr);
    // An open request still holds a callback, so it is answered while the scene exists.
    services::inGameFilePicker(engine()).cancel();
    GameFixture::TearDown();
  }
  // Builds the radio in a scene of its own, on the given default folder.
  Music_Player& radio(const fs::path& folder) {
    // The configuration is changed in a copy and handed back before the scene is built, because
    // the radio takes its folder from there when it starts.
    Config c = services::config(engine());
    c.musicFolder = folder.string();
    services::setConfig(engine(), c);
    loadTestScene([&](Scene& s) { player = &buildRadioPanel(s, s.create("Canvas")); });
    frames(1);  // start: the folder is listed
    return *player;
  }
  // Frames until the track being decoded has started (or failed), waiting for the decoder.
  void settle() {
    // Decoding does not depend on game frames alone, so the loop also lets a little real time
    // pass. The limit turns a decoder that hangs into a failed check instead of an endless wait.
    for (int i = 0; i < 4000 && player->loading(); ++i) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    frames(1);
  }
  std::string name() const { return player->trackNameText->text; }
  void on() {
    // Despite its name, this toggle switches the radio on when it is set to true.
    player->_offBtn->setIsOn(true);
    settle();
  }
  int logCount(const std::string& text) const {
    int n = 0;
    // A line counts once however often it holds the text, since each comparison adds 0 or 1.
    for (const std::string& l : log::lines()) n += l.find(text) != std::string::npos;
    return n;
  }

  fs::path music;
  Music_Player* player = nullptr;
};

TEST_F(RadioTest, ListsOnlyTheMp3FilesDirectlyInTheFolderSortedByName) {
  // The files are copied out of order, so the sorted result cannot come from the order of
  // creation.
  for (const char* n : {"c.mp3", "a.mp3", "b.mp3"}) fs::copy_file(kHalfSecond, music / n);
  write(music / "x.wav", tinyWav());
  write(music / "y.wav", tinyWav());
  // A folder whose name ends in .mp3 must be neither listed as a track nor searched for tracks.
  fs::create_directories(music / "sub.mp3");
  fs::copy_file(kHalfSecond, music / "sub.mp3" / "deeper.mp3");
  Music_Player& r = radio(music);
  EXPECT_EQ(r.musicFiles, (std::vector<std::string>{(music / "a.mp3").string(), (music / "b.mp3").string(),
                                                     (music / "c.mp3").string()}));
  EXPECT_FALSE(r._playing);
  EXPECT_FALSE(r.audioSource->isPlaying()) << "the radio starts off";
}

TEST_F(RadioTest, NextAndPreviousWrapAroundAndPlayTheChosenTrack) {
  for (const char* n : {"a.mp3", "b.mp3", "c.mp3"}) fs::copy_file(kOneSecond, music / n);
  Music_Player& r = radio(music);
  on();
  EXPECT_EQ(name(), "a");
  EXPECT_TRUE(r.audioSource->isPlaying());
  // From track 0 of three, previous gives 2, and next from 2 gives 0. Each step needs settle,
  // because the new track has to be decoded before it plays.
  r.Prv();
  settle();
  EXPECT_EQ(r.currentTrack, 2);
  EXPECT_EQ(name(), "c");
  r.Nxt();
  settle();
  EXPECT_EQ(r.currentTrack, 0);
  EXPECT_EQ(name(), "a");
  EXPECT_TRUE(r.audioSource->isPlaying());
}

TEST_F(RadioTest, TracksAdvanceAtTheirEndAndWrap) {
  for (const char* n : {"a.mp3", "b.mp3"}) fs::copy_file(kHalfSecond, music / n);
  radio(music);
  on();
  std::vector<std::string> heard{name()};
  // At 60 frames a second a half-second track lasts about 30 frames, so two changes fit well
  // within the limit. A name is noted only when it differs from the last, which works because
  // neighbouring tracks have different names.
  for (int i = 0; i < 200 && heard.size() < 3; ++i) {
    frames(1);
    settle();
    if (name() != heard.back()) heard.push_back(name());
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(RadioTest, PauseHoldsThePlaceAndOffThenOnRestartsTheTrack) {
  fs::copy_file(kOneSecond, music / "a.mp3");
  fs::copy_file(kOneSecond, music / "b.mp3");
  Music_Player& r = radio(music);
  on();
  // 18 frames are 0.3 s, well inside the one-second track, so it cannot end before the pause.
  frames(18);
  const double at = r.audioSource->time();
  ASSERT_GT(at, 0.2);

  // Pausing sets the pitch to 0 and leaves the source playing, so the position stands still and
  // the track does not count as ended. The 240 frames are 4 s, far longer than the track.
  r._pause->setIsOn(false);  // paused: silent, in place, and no advance however long it lasts
  frames(240);
  EXPECT_EQ(r.audioSource->pitch, 0.0f);
  EXPECT_TRUE(r.audioSource->isPlaying());
  EXPECT_DOUBLE_EQ(r.audioSource->time(), at);
  EXPECT_EQ(r.currentTrack, 0);
  EXPECT_TRUE(r._playBtn->activeSelf());
  r._pause->setIsOn(true);
  frames(6);
  EXPECT_GT(r.audioSource->time(), at);

  r._offBtn->setIsOn(false);
  EXPECT_FALSE(r._playing);
  EXPECT_FALSE(r.Buttons->activeSelf());
  EXPECT_FALSE(r._pause->gameObject().activeSelf());
  frames(240);
  EXPECT_EQ(r.currentTrack, 0) << "no advance while off";
  on();
  EXPECT_EQ(r.currentTrack, 0);
  // The small allowance covers the frames that settle runs after the track has started.
  EXPECT_LT(r.audioSource->time(), 0.05) << "on restarts the current track from its beginning";
  EXPECT_EQ(r.audioSource->pitch, 1.0f);
  EXPECT_TRUE(r.Buttons->activeSelf());
  EXPECT_FALSE(r._playBtn->activeSelf());
}

TEST_F(RadioTest, BrokenTracksAreSkippedOnceAndNeverRetried) {
  fs::copy_file(kHalfSecond, music / "a-good.mp3");
  writeBrokenFiles(music);
  fs::copy_file(kHalfSecond, music / "g-good.mp3");
  Music_Player& r = radio(music);
  on();
  r.Nxt();  // b..f cannot be played: the radio goes on to g
  for (int i = 0; i < 20 && name() != "g-good"; ++i) settle();
  EXPECT_EQ(name(), "g-good");
  EXPECT_EQ(r.currentTrack, 6);
  r.Prv();  // backwards over the same files: already known, skipped without decoding
  settle();
  EXPECT_EQ(name(), "a-good");
  for (int i = 0; i < 300; ++i) {  // several rounds of automatic advance
    frames(1);
    settle();
  }
  // each broken file was tried once, and the five of them make one line
  EXPECT_EQ(logCount("radio: 5 tracks unreadable in " + music.string() + " (the first: b-cut: "), 1);
  EXPECT_EQ(log::lines().size(), 1u) << log::lines().back();
  EXPECT_TRUE(r._playing);
}

// A folder of thousands of broken files costs the frame loop one frame and the log one line,
// forwards and backwards, and a folder where nothing plays says so.
TEST_F(RadioTest, AFolderOfManyBrokenFilesIsSkippedInOneFrameWithOneLine) {
  constexpr int kBroken = 9990;
  for (int i = 0; i < kBroken; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "b%04d.mp3", i);
    std::ofstream(music / name).flush();
  }
  fs::copy_file(kHalfSecond, music / "a-good.mp3");
  fs::copy_file(kHalfSecond, music / "z-good.mp3");
  Music_Player& r = radio(music);
  ASSERT_EQ(r.musicFiles.size(), std::size_t{kBroken} + 2);
  on();
  ASSERT_EQ(name(), "a-good");
  const struct {
    void (Music_Player::*press)();
    const char* plays;
    int lines;  // log lines the press adds
  } presses[] = {
      {&Music_Player::Nxt, "z-good", 1},  // over every broken file, found out now
      {&Music_Player::Nxt, "a-good", 0},  // wrapping around
      {&Music_Player::Prv, "z-good", 0},  // backwards over the same files: already known
  };
  for (const auto& p : presses) {
    const std::size_t lines0 = log::lines().size();
    (r.*p.press)();
    r.waitForDecoder();
    frames(1);
    EXPECT_EQ(name(), p.plays);
    EXPECT_TRUE(r.audioSource->isPlaying()) << p.plays << " plays in the first frame the decoder is done";
    EXPECT_EQ(log::lines().size() - lines0, static_cast<std::size_t>(p.lines)) << p.plays;
  }
  EXPECT_EQ(logCount(std::to_string(kBroken) + " tracks unreadable in " + music.string()), 1);

  // nothing left to play: one line, the radio off, and the label says so
  fs::remove(music / "a-good.mp3");
  fs::remove(music / "z-good.mp3");
  r.LoadMusic(music.string());
  r._offBtn->setIsOn(false);
  log::clear();
  r._offBtn->setIsOn(true);
  r.waitForDecoder();
  frames(1);
  EXPECT_FALSE(r._playing);
  EXPECT_FALSE(r._offBtn->isOn());
  EXPECT_EQ(name(), "موسیقی پیدا نشد");
  ASSERT_EQ(log::lines().size(), 1u);
  EXPECT_NE(log::lines()[0].find(std::to_string(kBroken) + " tracks unreadable in " + music.string()), std::string::npos);
  EXPECT_NE(log::lines()[0].find("can be played; the radio is off"), std::string::npos);
}

TEST_F(RadioTest, WhenNoTrackPlaysTheRadioSwitchesOffWithOneLine) {
  writeBrokenFiles(music);
  Music_Player& r = radio(music);
  on();
  // The radio gives up only when every track in the list has failed, which can take several rounds
  // of decoding.
  for (int i = 0; i < 20 && r._playing; ++i) settle();
  EXPECT_FALSE(r._playing);
  // The toggle must go back too, or the panel would show a radio that is on while nothing plays.
  EXPECT_FALSE(r._offBtn->isOn());
  EXPECT_TRUE(r._playBtn->activeSelf());
  frames(120);
  EXPECT_EQ(logCount("can be played; the radio is off"), 1);
}

TEST_F(RadioTest, EmptyOrMissingFolderPlaysNothing) {
  Music_Player& r = radio(dir / "no-such-folder");
  EXPECT_TRUE(r.musicFiles.empty());
  on();
  r.Nxt();
  r.Prv();
  frames(60);
  EXPECT_EQ(r.currentTrack, 0) << "previous on an empty list leaves no index of -1";
  EXPECT_FALSE(r.loading());
  EXPECT_FALSE(r.audioSource->isPlaying());
}

TEST_F(RadioTest, NewFoldersAreCheckedAndTheTrackIsClampedToTheNewList) {
  for (const char* n : {"a.mp3", "b.mp3", "c.mp3"}) fs::copy_file(kHalfSecond, music / n);
  fs::create_directories(dir / "one");
  fs::copy_file(kHalfSecond, dir / "one" / "only.mp3");
  Music_Player& r = radio(music);
  // Set directly, without playing, so that the cases can show what loading a folder does to the
  // index.
  r.currentTrack = 2;
  struct Case {
    std::string folder;
    std::size_t tracks;  // after the call
    int track;
  };
  const std::vector<Case> cases{
      {"", 3, 2},                         // refused: the list stays
      {"relative/music", 3, 2},           // refused
      {(dir / "one").string(), 1, 0},     // clamped into the new list
      {(dir / "missing").string(), 0, 0}, // missing folder: an empty list
  };
  // The cases run in order on one radio, and each starts from the list and track the one before
  // left. The folder with one file moves track 2 to 0, and the missing folder then empties the
  // list.
  for (const Case& c : cases) {
    r.LoadMusic(c.folder);
    EXPECT_EQ(r.musicFiles.size(), c.tracks) << '"' << c.folder << '"';
    EXPECT_EQ(r.currentTrack, c.track) << '"' << c.folder << '"';
  }
}

TEST_F(RadioTest, TheFolderOfAPickedFile) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/sdcard/Music/Telegram/song.mp3", "/sdcard/Music/Telegram"},
      {"/song.mp3", "/"},  // not ""
      {"song.mp3", ""},    // no folder at all: LoadMusic refuses it
      {"/a//b.mp3", "/a/"},
  };
  // The path is cut at its last slash, so /a//b.mp3 keeps one slash at the end. A file directly
  // under the root is the exception and keeps the slash itself.
  for (const auto& [picked, folder] : cases) EXPECT_EQ(Music_Player::folderOf(picked), folder) << picked;
}

TEST_F(RadioTest, TheFilePickerChoosesTheFolderOrCancels) {
  fs::copy_file(kHalfSecond, music / "a.mp3");
  fs::create_directories(dir / "other");
  for (const char* n : {"x.mp3", "y.mp3"}) fs::copy_file(kHalfSecond, dir / "other" / n);
  Music_Player& r = radio(music);
  services::InGameFilePicker& picker = services::inGameFilePicker(engine());
  // The picker starts in the folder above both music folders, so the test can walk into the other
  // one.
  picker.startFolder = dir.string();

  r.LoadPath();
  ASSERT_TRUE(picker.isOpen());
  picker.cancel();
  EXPECT_TRUE(log::contains("Operation Cancelled"));
  // A cancelled choice leaves the current list as it was.
  EXPECT_EQ(r.musicFiles.size(), 1u);

  r.LoadPath();
  ASSERT_TRUE(picker.isOpen());
  EXPECT_FALSE(picker.choose("other")) << "a folder is entered, not picked";
  // The refused choice above has still moved the picker into the folder, which is why this file is
  // found by its bare name.
  EXPECT_TRUE(picker.choose("y.mp3"));
  EXPECT_FALSE(picker.isOpen());
  EXPECT_EQ(r.folder(), (dir / "other").string());
  // Picking one file loads its whole folder, so both tracks are listed and not only the one
  // chosen.
  EXPECT_EQ(r.musicFiles.size(), 2u);
}

TEST_F(RadioTest, StoragePermissionIsAskedOnlyWhenMissing) {
  // Never grants anything and only records what was asked, so the radio's wait for an answer has
  // to run out.
  struct Denied : services::Permissions {
    bool granted(const std::string&) const override { return false; }
    void request(const std::string& p) override { asked.push_back(p); }
    std::vector<std::string> asked;
  } denied;
  Music_Player& r = radio(music);
  // Building the radio may already have asked, so the record is emptied and only the call below
  // counts.
  services::desktopPermissions(engine()).requested.clear();
  r.Stat();
  EXPECT_TRUE(services::desktopPermissions(engine()).requested.empty()) << "granted on the desktop";
  services::setPermissions(engine(), &denied);
  r.Stat();
  EXPECT_EQ(denied.asked, std::vector<std::string>{"android.permission.READ_EXTERNAL_STORAGE"});
  frames(90);  // the wait runs out without harm
}

}  // namespace
