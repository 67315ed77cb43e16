/*
 * A folder listing and the file request that is answered from it. pickFile stores the callback and
 * opens the browser at the first folder that works; choose then walks into folders or, for a file,
 * closes the request with its path. Every answer goes through finish, which clears the request
 * before calling back. The functions at the end pick, per engine, between an installed service and
 * the built-in one.
 */
#include "platform/services/FilePicker.h"

#include "platform/runtime/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace kb::services {
namespace {

// Changes ASCII letters only, so the bytes of UTF-8 names stay as they are whatever the locale.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Extensions of the media types the game asks for.
const std::vector<std::string>& audioExtensions() {
  static const std::vector<std::string> e{".mp3", ".wav", ".ogg", ".oga", ".opus", ".flac", ".m4a", ".aac", ".wma", ".mid", ".amr"};
  return e;
}
const std::vector<std::string>& imageExtensions() {
  static const std::vector<std::string> e{".png", ".jpg", ".jpeg", ".webp", ".gif", ".bmp"};
  return e;
}

}  // namespace

// [SECTION] FolderBrowser
void FolderBrowser::setType(std::string mimeType) {
  type_ = std::move(mimeType);
  if (!folder_.empty()) refresh();
}

bool FolderBrowser::matches(const std::string& fileName) const {
  if (type_ == "*/*" || type_.empty()) return true;
  const std::string ext = lower(std::filesystem::path(fileName).extension().string());
  const std::vector<std::string>* list = nullptr;
  if (type_.rfind("audio/", 0) == 0) list = &audioExtensions();
  if (type_.rfind("image/", 0) == 0) list = &imageExtensions();
  if (!list) return false;
  const std::string sub = type_.substr(type_.find('/') + 1);
  if (sub != "*") return ext == "." + lower(sub) || (sub == "mpeg" && ext == ".mp3");
  return std::find(list->begin(), list->end(), ext) != list->end();
}

bool FolderBrowser::open(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!folder.is_absolute() || !std::filesystem::is_directory(folder, ec)) return false;
  // Being a folder does not mean it can be listed, so a trial iterator finds that out before any
  // member changes. A failed open therefore leaves the current listing in place.
  std::filesystem::directory_iterator probe(folder, ec);
  if (ec) return false;
  std::filesystem::path p = folder.lexically_normal();
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();  // "/music/" lists as "/music"
  folder_ = s;
  refresh();
  return true;
}

void FolderBrowser::refresh() {
  entries_.clear();
  std::error_code ec;
  std::vector<FileEntry> folders, files;
  // The error_code forms keep a vanished or unreadable folder from throwing; a failure midway ends
  // the listing with what was found so far.
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // A separate code for each entry, so one that cannot be examined is skipped without ending the
    // loop.
    std::error_code e2;
    if (it->is_directory(e2)) {
      folders.push_back({name, true});
    } else if (it->is_regular_file(e2) && matches(name)) {
      files.push_back({name, false});
    }
  }
  auto byName = [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  entries_ = std::move(folders);
  entries_.insert(entries_.end(), files.begin(), files.end());
}

bool FolderBrowser::up() {
  if (folder_.empty() || folder_ == "/") return false;
  return open(std::filesystem::path(folder_).parent_path());
}

bool FolderBrowser::enter(const std::string& name) {
  // Only listed names are accepted, which rules out ".." and hidden folders. It returns straight
  // after open, because open rebuilds the list this loop is walking.
  for (const FileEntry& e : entries_)
    if (e.folder && e.name == name) return open(std::filesystem::path(folder_) / name);
  return false;
}

std::optional<std::string> FolderBrowser::pathOf(const std::string& name) const {
  // The root already ends in a slash, so it is handled apart: "/" gives "/a.mp3", "/music" gives
  // "/music/a.mp3".
  for (const FileEntry& e : entries_)
    if (!e.folder && e.name == name) return folder_ == "/" ? "/" + name : folder_ + "/" + name;
  return std::nullopt;
}

// [SECTION] InGameFilePicker
void InGameFilePicker::pickFile(const std::string& mimeType, Done done) {
  // The earlier request gets its cancel before its callback is replaced, otherwise it would never
  // be answered.
  if (done_) finish(std::nullopt);
  browser_.setType(mimeType);
  const char* home = std::getenv("HOME");
  bool opened = false;
  // Tried in order until one opens, so a last folder that has since been deleted falls through to
  // startFolder, then the home folder, then the root. Empty candidates are skipped.
  for (const std::string& start : {lastFolder_, startFolder, std::string(home ? home : ""), std::string("/")})
    if (!start.empty() && (opened = browser_.open(start))) break;
  done_ = std::move(done);
  if (!opened) finish(std::nullopt);  // nothing to show: the only answer is a cancel
}

// False covers three cases: no open request, a folder entered, and a name not listed. Only a
// picked file gives true.
bool InGameFilePicker::choose(const std::string& name) {
  if (!done_) return false;
  if (browser_.enter(name)) return false;
  std::optional<std::string> path = browser_.pathOf(name);
  if (!path) return false;
  // Stored before finish, so that a new request made from the callback already starts here.
  lastFolder_ = browser_.folder();
  finish(std::move(path));
  return true;
}

void InGameFilePicker::cancel() {
  if (done_) finish(std::nullopt);
}

void InGameFilePicker::finish(std::optional<std::string> path) {
  // The callback is moved out and done_ cleared before the call, so the picker counts as closed
  // inside it and the callback may start another request. The explicit null is needed because a
  // moved-from std::function has no specified state.
  Done d = std::move(done_);
  done_ = nullptr;
  if (d) d(std::move(path));
}

// [SECTION] access
namespace {
struct Installed {
  FilePicker* picker = nullptr;       // not owned
  Permissions* permissions = nullptr; // not owned
  InGameFilePicker inGame;
  DesktopPermissions desktop;
};
Installed& of(Engine& e) { return e.service<Installed>(); }
}  // namespace

InGameFilePicker& inGameFilePicker(Engine& e) { return of(e).inGame; }
// An installed picker wins over the built-in one. The pointer is borrowed, so its owner must set
// it back to nullptr before destroying the picker.
FilePicker& filePicker(Engine& e) { return of(e).picker ? *of(e).picker : of(e).inGame; }
void setFilePicker(Engine& e, FilePicker* picker) { of(e).picker = picker; }

DesktopPermissions& desktopPermissions(Engine& e) { return of(e).desktop; }
Permissions& permissions(Engine& e) { return of(e).permissions ? *of(e).permissions : of(e).desktop; }
void setPermissions(Engine& e, Permissions* p) { of(e).permissions = p; }

}  // namespace kb::services
