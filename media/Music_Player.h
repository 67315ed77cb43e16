#pragma once
// The car radio: plays the player's own MP3 files from one folder of the device, one after
// another in name order with wrap-around, shows the current file name, and offers on/off, pause,
// next, previous, volume and a folder choice through the file picker (the folder of the picked
// file becomes the track folder). Nothing of it is stored: every scene that holds the radio
// starts with the configured folder, the first track and the radio off.
//
// Pause is playback speed 0: the track keeps its place and still counts as playing, so the
// automatic advance waits. Tracks are decoded off the frame; the tracks that cannot be decoded
// are skipped there in one go, however many they are, with one log line that counts them, and
// are not tried again until the folder is loaded anew. When no track of the folder plays the
// radio switches itself off and its name label says so.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/audio/TrackLoader.h"
#include "platform/runtime/Component.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/Widgets.h"

namespace kb {

class Music_Player : public Component {
 public:
  // [SECTION] scene references and state
  AudioSource* audioSource = nullptr;     // plays the tracks; one is added to the object when unset
  std::vector<std::string> musicFiles;    // full paths of the tracks, sorted by name
  int currentTrack = 0;                   // index into musicFiles
  ui::Text* trackNameText = nullptr;      // file name of the current track, no folder or extension
  ui::Toggle* _offBtn = nullptr;          // radio on/off
  ui::Toggle* _pause = nullptr;           // pause/resume, shown while on
  GameObject* _playBtn = nullptr;         // the play button shown while paused or off
  bool _playing = false;                  // on: advance to the next track when one ends
  GameObject* Buttons = nullptr;          // next, previous and volume, shown while on

  // [SECTION] operations bound to the radio's controls
  void Pause();                           // the on/off toggle changed
  void PauseBtn();                        // the pause toggle changed
  void Nxt();
  void Prv();
  void Volume(float value);               // 0..1
  void LoadPath();                        // choose the folder through the file picker
  void Stat();                            // ask for the storage permission when not granted
  void Play();                            // (re)start the current track from its beginning
  void LoadMusic(const std::string& path);  // the "*.mp3" files directly in an absolute folder

  // [SECTION] checks
  bool loading() const { return loader_.pending(); }  // a track is being decoded
  void waitForDecoder() { loader_.waitReady(); }      // blocks until the next frame can start it (tests)
  const std::string& folder() const { return folder_; }
  // The folder that holds a picked file: "/music/a.mp3" gives "/music", "/a.mp3" gives "/",
  // a bare name gives "" (which LoadMusic refuses).
  static std::string folderOf(const std::string& pickedPath);

  void awake() override;
  void start() override;
  void update() override;

 private:
  int wrap(int index) const;
  void playFrom(int direction);           // the current track, or the next playable one that way
  int indexOf(const std::string& path) const;  // in musicFiles, -1 when not there
  static std::string trackName(const std::string& path);  // the file name without folder and extension
  // No track of the folder plays: one log line (with the newly found broken ones), the radio
  // switches off and says so.
  void nothingPlays(std::size_t newlyFailed, const std::string& firstError);
  std::string unreadable(std::size_t count, const std::string& firstError) const;  // "N tracks unreadable in F (...)"
  void showNoTracks();                    // the name label says there is nothing to play
  void switchOff();                       // the radio stops by itself: toggle and controls follow
  void turnOff();
  Routine waitForPermission();

  audio::TrackLoader loader_;
  std::vector<std::string> candidates_;   // the tracks being tried, in order, until one decodes
  std::vector<bool> failed_;              // by index of musicFiles: could not be decoded
  std::string folder_;
};

}  // namespace kb
