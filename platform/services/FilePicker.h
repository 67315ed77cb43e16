#pragma once
// Choosing a file from the device's storage, and the storage permission it needs.
//
// The game asks the picker for one file of a type ("audio/*") and hears back later with the
// chosen path, or with nothing when the player cancels. On the phone the system picker answers;
// on the desktop the in-game picker does: a folder browser the client draws (the folder's path at
// the top, a ".." row, the sub-folders, then the matching files; a click on a folder enters it, on
// a file picks it; a cancel button), fed by InGameFilePicker below. Headless, the same model is
// driven by tests and scripts.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kb {
class Engine;
}

namespace kb::services {

// [SECTION] the folder browser model
struct FileEntry {
  std::string name;     // file or folder name, no path
  bool folder = false;
};

// One folder at a time: its sub-folders, then its files of the wanted type, each group sorted by
// name (byte order); hidden entries (a leading '.') and unreadable ones are left out.
class FolderBrowser {
 public:
  void setType(std::string mimeType);              // "audio/*", "*/*" ...; default "*/*" (every file)
  bool open(const std::filesystem::path& folder);  // false, and nothing changes, unless an absolute readable folder
  const std::string& folder() const { return folder_; }
  const std::vector<FileEntry>& entries() const { return entries_; }
  bool up();                                       // to the parent; false at the root
  bool enter(const std::string& name);             // into a listed sub-folder
  void refresh();                                  // lists the current folder again
  // The full path of a listed file; nothing for folders and names not listed.
  std::optional<std::string> pathOf(const std::string& name) const;
  bool matches(const std::string& fileName) const; // the file's extension fits the type

 private:
  std::string type_ = "*/*";
  std::string folder_;
  std::vector<FileEntry> entries_;
};

// [SECTION] the picker service
class FilePicker {
 public:
  using Done = std::function<void(std::optional<std::string> path)>;  // nothing: cancelled
  virtual ~FilePicker() = default;
  // Asks for one file. `done` is called exactly once on the main thread: when the player picks
  // or cancels, or at once when the picker cannot open.
  virtual void pickFile(const std::string& mimeType, Done done) = 0;
};

// The desktop picker: a request opens the browser at startFolder (or where the last pick was
// made) and waits for the player. A second request while one is open cancels the first.
class InGameFilePicker : public FilePicker {
 public:
  std::string startFolder;                 // where the first request opens; else $HOME, else "/"
  void pickFile(const std::string& mimeType, Done done) override;
  bool isOpen() const { return static_cast<bool>(done_); }
  FolderBrowser& browser() { return browser_; }
  // A listed file: closes the picker and reports its path (true). A listed folder: enters it.
  bool choose(const std::string& name);
  void cancel();                           // closes and reports nothing; safe when closed

 private:
  void finish(std::optional<std::string> path);
  FolderBrowser browser_;
  Done done_;
  std::string lastFolder_;
};

// [SECTION] permissions
inline constexpr const char* kReadStoragePermission = "android.permission.READ_EXTERNAL_STORAGE";

class Permissions {
 public:
  virtual ~Permissions() = default;
  virtual bool granted(const std::string& permission) const = 0;
  virtual void request(const std::string& permission) = 0;  // the answer comes later, through granted()
};

// The desktop has no permission prompts: everything is granted. Requests are remembered for checks.
class DesktopPermissions : public Permissions {
 public:
  bool granted(const std::string&) const override { return true; }
  void request(const std::string& permission) override { requested.push_back(permission); }
  std::vector<std::string> requested;
};

// [SECTION] access by role, each engine its own; the executable may install others, nullptr
// restores the built-in one
FilePicker& filePicker(Engine& engine);
void setFilePicker(Engine& engine, FilePicker* picker);
InGameFilePicker& inGameFilePicker(Engine& engine);   // the built-in picker
Permissions& permissions(Engine& engine);
void setPermissions(Engine& engine, Permissions* p);
DesktopPermissions& desktopPermissions(Engine& engine);

}  // namespace kb::services
