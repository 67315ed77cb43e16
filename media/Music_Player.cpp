#include "media/Music_Player.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "content/Texts.h"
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

void Music_Player::LoadMusic(const std::string& path) {
  // A relative folder would depend on where the game happened to start; an empty one is what a
  // file picked with no folder part leaves. Neither replaces the list.
  if (path.empty() || !fs::path(path).is_absolute()) {
    log::line("radio: the music folder must be an absolute path, not \"" + path + "\"; the track list is kept");
    return;
  }
  folder_ = path;
  musicFiles.clear();
  std::error_code ec;
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code e2;
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".mp3") == 0 && it->is_regular_file(e2))
      musicFiles.push_back(it->path().string());
  }
  std::sort(musicFiles.begin(), musicFiles.end());
  failed_.assign(musicFiles.size(), false);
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

int Music_Player::indexOf(const std::string& path) const {
  const auto at = std::lower_bound(musicFiles.begin(), musicFiles.end(), path);
  return at != musicFiles.end() && *at == path ? static_cast<int>(at - musicFiles.begin()) : -1;
}

void Music_Player::playFrom(int direction) {
  if (musicFiles.empty() || !audioSource) return;
  // Every track not known to be broken, from the current one on in that direction: the decoder
  // starts the first of them that plays, however many broken ones come before it.
  const int n = static_cast<int>(musicFiles.size());
  std::vector<audio::TrackLoader::Candidate> candidates;
  candidates_.clear();
  for (int i = 0, at = wrap(currentTrack); i < n; ++i, at = wrap(at + direction)) {
    if (failed_[static_cast<std::size_t>(at)]) continue;
    candidates_.push_back(musicFiles[static_cast<std::size_t>(at)]);
    candidates.push_back({candidates_.back(), trackName(candidates_.back())});
  }
  if (candidates.empty()) {
    nothingPlays(0, "");
    return;
  }
  currentTrack = indexOf(candidates_.front());
  if (trackNameText) trackNameText->text = candidates.front().name;
  audioSource->Stop();
  loader_.requestFirst(std::move(candidates), audio::TrackLoader::Format::Mp3);
}

std::string Music_Player::trackName(const std::string& path) { return fs::path(path).stem().string(); }

void Music_Player::nothingPlays(std::size_t newlyFailed, const std::string& firstError) {
  std::string line = "radio: ";
  if (newlyFailed > 0) line += unreadable(newlyFailed, firstError) + "; ";
  line += "none of the " + std::to_string(musicFiles.size()) + " tracks in " + folder_ +
          " can be played; the radio is off";
  log::line(line);
  switchOff();
  showNoTracks();
}

std::string Music_Player::unreadable(std::size_t count, const std::string& firstError) const {
  return std::to_string(count) + (count == 1 ? " track" : " tracks") + " unreadable in " + folder_ +
         " (the first: " + firstError + ")";
}

void Music_Player::showNoTracks() {
  if (trackNameText) trackNameText->text = content::builtinTexts().get("online.RadioNoTracks");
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
    // the candidates before the chosen one are broken: they are passed over from now on
    const std::size_t failedNow = std::min(done->chosen, candidates_.size());
    for (std::size_t i = 0; i < failedNow; ++i)
      if (const int at = indexOf(candidates_[i]); at >= 0) failed_[static_cast<std::size_t>(at)] = true;
    if (done->decode.ok()) {
      if (failedNow > 0) log::line("radio: " + unreadable(failedNow, done->firstError));
      if (done->chosen < candidates_.size()) {
        if (const int at = indexOf(candidates_[done->chosen]); at >= 0) currentTrack = at;
        if (trackNameText) trackNameText->text = trackName(candidates_[done->chosen]);
      }
      audioSource->clip = done->decode.clip;
      audioSource->Play();
    } else {
      nothingPlays(failedNow, done->firstError);
    }
    candidates_.clear();
    return;
  }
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
    if (musicFiles.empty()) showNoTracks();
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
