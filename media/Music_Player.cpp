/*
 * Plays a folder of MP3 files through one audio source. LoadMusic fills the sorted list, playFrom
 * picks a track and asks the loader to decode it, and update collects the result in a later frame
 * and starts the sound. The controls and the automatic advance share currentTrack, which is
 * stepped first and then handed to playFrom with a direction. Tracks that fail are remembered in
 * failed_, so a search through the list comes to an end. Pausing and switching off change the
 * pitch instead of stopping the source.
 */
#include "media/Music_Player.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/runtime/GameObject.h"
#include "platform/services/FilePicker.h"
#include "platform/services/Services.h"

namespace kb {

namespace fs = std::filesystem;

void Music_Player::awake() {
  if (!audioSource) audioSource = gameObject().GetComponent<AudioSource>();
  if (!audioSource) audioSource = gameObject().AddComponent<AudioSource>();
  // update takes a source that is no longer playing as the end of a track; a looping clip would
  // never get there.
  audioSource->loop = false;
  audioSource->playOnAwake = false;
}

void Music_Player::start() { LoadMusic(services::config(engine()).musicFolder); }

// Only the list changes: a track already sounding goes on, and the next step counts from the kept
// index in the new list.
void Music_Player::LoadMusic(const std::string& path) {
  // A relative folder would depend on where the game happened to start; an empty one is what a
  // file picked with no folder part leaves. Neither replaces the list.
  if (path.empty() || !fs::path(path).is_absolute()) {
    log::line("radio: the music folder must be an absolute path, not \"" + path + "\"; the track list is kept");
    return;
  }
  folder_ = path;
  musicFiles.clear();
  failed_.clear();
  // With error codes a missing or unreadable folder gives an empty or shorter list instead of an
  // exception. Entries have their own code, e2, so one bad file does not end the walk.
  std::error_code ec;
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code e2;
    // The length test keeps size() - 4 from wrapping below zero. The match is case-sensitive:
    // "a.mp3" is taken, "a.MP3" is not.
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".mp3") == 0 && it->is_regular_file(e2))
      musicFiles.push_back(it->path().string());
  }
  // A directory is read in no set order. The sort compares characters, so "10.mp3" comes before
  // "2.mp3".
  std::sort(musicFiles.begin(), musicFiles.end());
  // the current track is kept, but never points past the new list
  if (currentTrack < 0 || currentTrack >= static_cast<int>(musicFiles.size())) currentTrack = 0;
}

// The remainder of a negative number is negative in C++, hence the second step: with 5 tracks, -1
// gives (-1 + 5) % 5 = 4, and 5 gives 0. An empty list returns 0 to avoid dividing by zero.
int Music_Player::wrap(int index) const {
  const int n = static_cast<int>(musicFiles.size());
  if (n == 0) return 0;
  return ((index % n) + n) % n;
}

void Music_Player::Play() { playFrom(1); }

void Music_Player::playFrom(int direction) {
  if (musicFiles.empty() || !audioSource) return;
  direction_ = direction;
  currentTrack = wrap(currentTrack);
  int tried = 0;
  // Passes over known failures, at most once round the list. With three tracks and index 1 failed,
  // going forward ends on 2 with tried at 1; tried reaches 3 only when all three have failed.
  while (failed_.count(musicFiles[currentTrack]) && tried < static_cast<int>(musicFiles.size())) {
    currentTrack = wrap(currentTrack + direction);
    ++tried;
  }
  if (tried == static_cast<int>(musicFiles.size())) {
    log::line("radio: none of the " + std::to_string(musicFiles.size()) + " tracks in " + folder_ +
              " can be played; the radio is off");
    switchOff();
    return;
  }
  const std::string& path = musicFiles[currentTrack];
  const std::string name = fs::path(path).stem().string();
  if (trackNameText) trackNameText->text = name;
  audioSource->Stop();
  // Kept as a path because the list, and with it the meaning of currentTrack, can change while the
  // decoder works.
  loadingPath_ = path;
  loader_.request(path, name, audio::TrackLoader::Format::Mp3);
}

void Music_Player::switchOff() {
  if (_offBtn) _offBtn->setIsOnWithoutNotify(false);  // the controls show the radio off
  turnOff();
}

// Callers must have checked audioSource. Speed 0 leaves the clip in place, yet switching on again
// goes through Play, which restarts the track.
void Music_Player::turnOff() {
  audioSource->pitch = 0.0f;
  if (_playBtn) _playBtn->SetActive(true);
  if (_pause) {
    _pause->gameObject().SetActive(false);
    _pause->setIsOn(false);
  }
  _playing = false;
  if (Buttons) Buttons->SetActive(false);
}

void Music_Player::update() {
  if (!audioSource) return;
  if (auto done = loader_.poll()) {
    if (done->decode.ok()) {
      audioSource->clip = done->decode.clip;
      audioSource->Play();
    } else {
      log::line("radio: skipping a track that cannot be played: " + done->decode.error);
      // Recording the failure before moving on is what ends the chain: with two bad tracks, the
      // second failure makes playFrom switch the radio off. The stored direction makes a failed
      // step back continue backwards, not return to the track just left.
      failed_.insert(loadingPath_);
      if (!musicFiles.empty()) {
        currentTrack = wrap(currentTrack + direction_);
        playFrom(direction_);
      }
    }
    return;
  }
  // playFrom has stopped the source, so without this test the silence during decoding would look
  // like the end of a track and skip it.
  if (loader_.pending()) return;
  if (_playing && !audioSource->isPlaying() && !musicFiles.empty()) {
    currentTrack = wrap(currentTrack + 1);
    playFrom(1);
  }
}

void Music_Player::Pause() {
  if (!audioSource) return;
  if (_offBtn && _offBtn->isOn()) {
    audioSource->pitch = 1.0f;
    if (_pause) {
      _pause->gameObject().SetActive(true);
      _pause->setIsOn(true);
    }
    _playing = true;
    if (_playBtn) _playBtn->SetActive(false);
    if (Buttons) Buttons->SetActive(true);
    Play();  // last: a folder where nothing plays switches the radio straight back off
  } else {
    turnOff();
  }
}

// On means sounding, not paused: it sets speed 1 and hides the play button.
void Music_Player::PauseBtn() {
  if (!audioSource || !_pause) return;
  const bool on = _pause->isOn();
  audioSource->pitch = on ? 1.0f : 0.0f;
  if (_playBtn) _playBtn->SetActive(!on);
}

void Music_Player::Nxt() {
  if (musicFiles.empty()) return;
  currentTrack = wrap(currentTrack + 1);
  playFrom(1);
}

void Music_Player::Prv() {
  if (musicFiles.empty()) return;  // nothing to go back to, and no index of -1 left behind
  currentTrack = wrap(currentTrack - 1);
  playFrom(-1);
}

void Music_Player::Volume(float value) {
  if (!audioSource) return;
  // NaN is the one value unequal to itself; it becomes 0 here because clamp would let it through.
  // A value of 1.4 becomes 1.
  audioSource->volume = std::clamp(value == value ? value : 0.0f, 0.0f, 1.0f);
}

std::string Music_Player::folderOf(const std::string& pickedPath) {
  const std::size_t slash = pickedPath.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";  // a file right in the root lives in "/", not in ""
  return pickedPath.substr(0, slash);
}

void Music_Player::LoadPath() {
  // The answer may come after the radio is gone, so the token is checked before any member is
  // touched.
  std::weak_ptr<LifeToken> alive = lifeToken();
  services::filePicker(engine()).pickFile("audio/*", [this, alive](std::optional<std::string> path) {
    const auto token = alive.lock();
    if (!token || !token->alive) return;  // the radio left with its scene while the picker was open
    if (!path) {
      log::line("Operation Cancelled");
      return;
    }
    // The picked file only names the folder: choosing "/music/c.mp3" loads "/music" and does not
    // jump to that track.
    LoadMusic(folderOf(*path));
  });
}

Routine Music_Player::waitForPermission() { co_await WaitForSeconds{1.0f}; }

void Music_Player::Stat() {
  services::Permissions& p = services::permissions(engine());
  if (p.granted(services::kReadStoragePermission)) return;
  p.request(services::kReadStoragePermission);
  StartCoroutine("Stat", waitForPermission());
}

}  // namespace kb
