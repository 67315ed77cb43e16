#pragma once
// Handing a link to the system: the browser, or the app that handles the link. The game reaches
// it by role through links(); headless runs and tests keep the logging opener (or put in their own
// recorder), the desktop client installs the system one. Only https:// addresses are ever handed on.
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace kb {
class Engine;
}

namespace kb::net {

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Hands url on; false when it was not (not an https:// address, or the system refused).
  virtual bool open(std::string_view url) = 0;
};

// The opener of headless runs: writes "open link: URL" to the log and opens nothing.
class LoggingLinkOpener : public LinkOpener {
 public:
  bool open(std::string_view url) override;
};

// The system browser on a desktop: runs xdg-open with the address as its one argument, without a
// shell, and does not wait for it (finished helpers are reaped at the next open and at the end).
class SystemLinkOpener : public LinkOpener {
 public:
  ~SystemLinkOpener() override;
  bool open(std::string_view url) override;

 private:
  void reap(bool all);
  std::vector<pid_t> children_;
};

// True for an address that may be handed to the system: "https://" (any case) and a host, no
// blank, control character, quote or backslash anywhere, at most 2048 bytes.
bool isOpenableLink(std::string_view url);

LinkOpener& links(Engine& engine);                       // the engine's installed opener, else the logging one
void setLinks(Engine& engine, LinkOpener* opener);  // not owned; nullptr: back to the logging one

}  // namespace kb::net
