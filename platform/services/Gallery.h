#pragma once
// The device's picture gallery and the screen capture that feeds it.
//
// The gallery keeps pictures in albums: on the phone the system gallery, on the desktop the
// user's pictures folder (the XDG pictures folder named in $XDG_CONFIG_HOME/user-dirs.dirs, else
// ~/Pictures) with one folder per album. A save never replaces an earlier picture: a file name
// already taken gets "-2", "-3"... before its extension.
//
// The screen capture reads back one finished frame: the desktop client draws that frame without
// the interface, only the overlay the request names (the logo), and hands the picture over at
// the end of the frame, before the routines waiting for the end of the frame run. Headless there
// is no picture to read: the built-in capture answers at once with a small flat placeholder
// (kPlaceholderWidth x kPlaceholderHeight), so scripts and tests walk the whole photo path.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb {
class Engine;
class GameObject;
}  // namespace kb

namespace kb::services {

// [SECTION] pictures
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes, 8 bits a channel, rows top first
};
// Writes the picture as a PNG (whatever the file's name); false, and error says why, when it cannot.
bool writePng(const std::filesystem::path& file, const Picture& picture, std::string* error = nullptr);

// [SECTION] the gallery
// One plain name: not empty, not "." or "..", no folder separator or control character.
bool isPlainName(std::string_view name);

// The desktop's pictures folder: XDG_PICTURES_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (default
// ~/.config/user-dirs.dirs; "$HOME/..." and absolute paths), else $HOME/Pictures; empty without a home.
std::filesystem::path picturesFolder();

class Gallery {
 public:
  virtual ~Gallery() = default;
  // Saves the picture into the album under fileName (its extension names the format: PNG).
  // Nothing is reported back; false when the picture could not be written.
  virtual bool saveImage(const Picture& picture, const std::string& album, const std::string& fileName) = 0;
};

// The desktop gallery: root/album/fileName, root defaulting to picturesFolder(). Album and file
// names must be plain names; anything else is refused, so a name can never lead out of the album.
// The file's name is taken at once (created empty, exclusively, so no later photo can take it);
// with `background` the PNG is encoded and written by a worker, since encoding a window-sized
// picture costs a frame several times over.
class FolderGallery : public Gallery {
 public:
  ~FolderGallery() override;
  std::filesystem::path root;              // empty: picturesFolder() at each save
  bool background = false;                 // encode and write off the frame (the desktop client)
  bool saveImage(const Picture& picture, const std::string& album, const std::string& fileName) override;
  void finish();                           // waits for the writes in flight
  std::vector<std::filesystem::path> saved;  // every file named, in order (for checks)

 private:
  std::vector<std::future<bool>> writing_;
};

// [SECTION] the screen capture
class ScreenCapture {
 public:
  using Done = std::function<void(std::optional<Picture>)>;  // nothing: refused
  virtual ~ScreenCapture() = default;
  // The frame being made now, drawn without the interface but for `overlay` and its children
  // (nullptr: no interface at all), read back whole from the corner (0, 0) at its end.
  // `done` is called once, on the main thread, no later than the end of this frame.
  virtual void captureFrame(GameObject* overlay, Done done) = 0;
  // The engine's own capture of that frame: a PNG written to the data folder under fileName
  // (a plain name, replaced by every capture).
  virtual void captureToFile(const std::string& fileName) = 0;
};

inline constexpr int kPlaceholderWidth = 160;
inline constexpr int kPlaceholderHeight = 90;

// Headless: the placeholder picture, at once; the file capture writes it too.
class PlaceholderCapture : public ScreenCapture {
 public:
  void captureFrame(GameObject* overlay, Done done) override;
  void captureToFile(const std::string& fileName) override;
  std::filesystem::path dataFolder;        // where captureToFile writes; empty: it writes nothing
  static Picture placeholder();
};

// [SECTION] access by role, each engine its own; nullptr restores the built-in one
Gallery& gallery(Engine& engine);
void setGallery(Engine& engine, Gallery* gallery);
FolderGallery& folderGallery(Engine& engine);        // the built-in gallery
ScreenCapture& screenCapture(Engine& engine);
void setScreenCapture(Engine& engine, ScreenCapture* capture);
PlaceholderCapture& placeholderCapture(Engine& engine);  // the built-in capture
// The game's private data folder (set by the executable at start-up; empty in tests).
const std::filesystem::path& dataFolder(Engine& engine);
void setDataFolder(Engine& engine, const std::filesystem::path& folder);

}  // namespace kb::services
