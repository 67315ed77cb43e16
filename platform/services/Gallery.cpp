#include "platform/services/Gallery.h"

#include <stb/stb_image_write.h>  // the implementation lives in Debian's libstb

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/runtime/Engine.h"

namespace kb::services {

namespace fs = std::filesystem;

bool writePng(const fs::path& file, const Picture& p, std::string* error) {
  // The encoder reads width * height * 3 bytes without knowing the buffer's size, so the size must
  // match exactly: 2 by 2 needs 12 bytes. The casts come before the multiplication so that large
  // pictures do not overflow int.
  if (p.width <= 0 || p.height <= 0 || p.rgb.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3) {
    if (error) *error = file.string() + ": the picture is empty";
    return false;
  }
  if (!stbi_write_png(file.c_str(), p.width, p.height, 3, p.rgb.data(), p.width * 3)) {
    if (error) *error = file.string() + ": cannot write the PNG (is the folder there and writable?)";
    return false;
  }
  return true;
}

// Accepts a single path component only, so a joined name stays directly inside its folder. The
// unsigned char matters: as signed values, UTF-8 bytes above 0x7F would be negative and fail the
// control character test.
bool isPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// XDG_PICTURES_DIR="$HOME/Photos" or ="/abs/path"; anything else (relative, other variables) is
// not a folder we can trust and leaves the default.
std::optional<fs::path> picturesFromUserDirs(const fs::path& file, const std::string& home) {
  std::ifstream in(file);
  std::optional<fs::path> found;
  for (std::string line; std::getline(in, line);) {
    const std::string key = "XDG_PICTURES_DIR=";
    const std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
    std::string value = line.substr(at + key.size());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // The name must end after "$HOME", so "$HOMEWORK/x" is not taken. With a home of "/home/u",
    // "$HOME/Photos" loses its first 5 characters and becomes "/home/u/Photos".
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      if (home.empty()) continue;
      found = fs::path(home + value.substr(5));
    } else if (!value.empty() && value.front() == '/') {
      found = fs::path(value);
    }
  }
  // "$HOME/" alone means the home folder itself: the tool's way of saying "no pictures folder"
  if (found && !home.empty() && (*found / "").lexically_normal() == (fs::path(home) / "").lexically_normal()) return std::nullopt;
  return found;
}

}  // namespace

fs::path picturesFolder() {
  const std::string home = env("HOME");
  std::string config = env("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored just like an unset one.
  if (config.empty() || config.front() != '/') config = home.empty() ? "" : home + "/.config";
  if (!config.empty())
    if (auto p = picturesFromUserDirs(fs::path(config) / "user-dirs.dirs", home)) return *p;
  // An empty path means that no folder is known, and saveImage then refuses to save.
  if (home.empty()) return {};
  return fs::path(home) / "Pictures";
}

FolderGallery::~FolderGallery() { finish(); }

// Blocks until the background writes have ended. Call it before reading files saved in the
// background, since until then they may be empty or incomplete.
void FolderGallery::finish() {
  for (auto& w : writing_)
    if (w.valid()) w.wait();
  writing_.clear();
}

bool FolderGallery::saveImage(const Picture& picture, const std::string& album, const std::string& fileName) {
  if (!isPlainName(album) || !isPlainName(fileName)) return false;
  const fs::path base = root.empty() ? picturesFolder() : root;
  if (base.empty()) return false;
  const fs::path folder = base / album;
  std::error_code ec;
  // The error is not looked at here: if the folder is missing afterwards, creating the file below
  // fails with something other than EEXIST and the save returns false.
  fs::create_directories(folder, ec);
  // Never over an earlier picture: two photos in one second (or at the same time on the 12-hour
  // clock) share their name. Creating the file exclusively takes the name for good.
  const fs::path wanted(fileName);
  const std::string stem = wanted.stem().string(), ext = wanted.extension().string();
  fs::path file;
  // For "a.png" the names tried are "a.png", "a-2.png", "a-3.png" and so on up to 9999. Only a
  // taken name moves on to the next; any other error would repeat for every name, so it ends the
  // save.
  for (int n = 1; n < 10000 && file.empty(); ++n) {
    const fs::path candidate = folder / (n == 1 ? fileName : stem + "-" + std::to_string(n) + ext);
    // The "x" mode makes the check and the creation one step, so two savers cannot both get the
    // same name.
    if (std::FILE* f = std::fopen(candidate.c_str(), "wx")) {
      std::fclose(f);
      file = candidate;
    } else if (errno != EEXIST) {
      return false;
    }
  }
  if (file.empty()) return false;
  saved.push_back(file);
  if (!background) return writePng(file, picture);
  // Drops futures that are already done, so the list does not grow with every picture. A wait of
  // zero seconds only polls.
  std::erase_if(writing_, [](std::future<bool>& w) {
    return w.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  // File and picture are captured by copy, because the caller's picture may be gone before the
  // task runs. The result stays in the future, so true from here means that the name is taken and
  // the write has started.
  writing_.push_back(std::async(std::launch::async, [file, picture] { return writePng(file, picture); }));
  return true;
}

Picture PlaceholderCapture::placeholder() {
  Picture p;
  p.width = kPlaceholderWidth;
  p.height = kPlaceholderHeight;
  // Every channel gets 128, a plain mid grey, in a buffer of exactly the size writePng demands.
  p.rgb.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3, 128);
  return p;
}

// Calls back before returning, so callers must be ready for the answer inside their own call.
void PlaceholderCapture::captureFrame(GameObject*, Done done) {
  if (done) done(placeholder());
}

// Does nothing until a data folder is set, and does not report a failed write.
void PlaceholderCapture::captureToFile(const std::string& fileName) {
  if (dataFolder.empty() || !isPlainName(fileName)) return;
  writePng(dataFolder / fileName, placeholder());
}

namespace {
struct Installed {
  Gallery* gallery = nullptr;        // not owned
  ScreenCapture* capture = nullptr;  // not owned
  FolderGallery folder;
  PlaceholderCapture placeholder;
  fs::path dataFolder;
};
Installed& of(Engine& e) { return e.service<Installed>(); }
}  // namespace

Gallery& gallery(Engine& e) { return of(e).gallery ? *of(e).gallery : of(e).folder; }
void setGallery(Engine& e, Gallery* g) { of(e).gallery = g; }
FolderGallery& folderGallery(Engine& e) { return of(e).folder; }
ScreenCapture& screenCapture(Engine& e) { return of(e).capture ? *of(e).capture : of(e).placeholder; }
void setScreenCapture(Engine& e, ScreenCapture* c) { of(e).capture = c; }
PlaceholderCapture& placeholderCapture(Engine& e) { return of(e).placeholder; }
const fs::path& dataFolder(Engine& e) { return of(e).dataFolder; }
// The folder is held twice, because the placeholder has no engine to ask. Both copies are set here
// to keep them equal.
void setDataFolder(Engine& e, const fs::path& folder) {
  of(e).dataFolder = folder;
  of(e).placeholder.dataFolder = folder;
}

}  // namespace kb::services
