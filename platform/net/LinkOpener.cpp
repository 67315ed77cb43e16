/*
 * Two ways of handing a link on, and the per-engine slot that picks between them. Both openers put
 * the address through isOpenableLink first; the system one then starts a helper process and keeps
 * its pid in children_ until reap() collects it. links() reads the slot on each call, so
 * setLinks() takes effect from the next one.
 */
#include "platform/net/LinkOpener.h"

#include "platform/runtime/Engine.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log/Log.h"

extern char** environ;

namespace kb::net {

bool LoggingLinkOpener::open(std::string_view url) {
  if (!isOpenableLink(url)) {
    log::line("open link refused: not an https address");
    return false;
  }
  log::line("open link: " + std::string(url));
  return true;
}

SystemLinkOpener::~SystemLinkOpener() { reap(true); }

void SystemLinkOpener::reap(bool all) {
  // Under WNOHANG, waitpid gives 0 for a helper still running, so its pid stays for a later call.
  // ECHILD means nothing is left to collect, so that pid goes too.
  std::erase_if(children_, [all](pid_t pid) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, all ? 0 : WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

bool SystemLinkOpener::open(std::string_view url) {
  reap(false);
  if (!isOpenableLink(url)) {
    log::line("open link refused: not an https address");
    return false;
  }
  // The address is one argument of its own and no shell ever sees it; it starts with "https://",
  // so xdg-open can never take it for an option.
  std::string address(url);
  char program[] = "xdg-open";
  char* argv[] = {program, address.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so strerror gets that and not errno.
  const int error = ::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (error != 0) {
    log::line("open link failed: " + std::string(std::strerror(error)));
    return false;
  }
  children_.push_back(pid);
  log::line("open link: " + address);
  return true;
}

namespace {
struct Installed {
  LinkOpener* opener = nullptr;  // not owned
  LoggingLinkOpener logging;
};
Installed& of(Engine& e) { return e.service<Installed>(); }
}  // namespace

LinkOpener& links(Engine& engine) {
  Installed& s = of(engine);
  return s.opener ? *s.opener : s.logging;
}

void setLinks(Engine& engine, LinkOpener* opener) { of(engine).opener = opener; }

}  // namespace kb::net
