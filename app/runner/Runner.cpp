#include "app/runner/Runner.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/runner/Grammar.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/WebClient.h"
#include "platform/runtime/Collider.h"

namespace kb {

// [SECTION] the command table
namespace {
constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);  // ui and quit ignore what follows them
}

// The table sits inside a member function because its rows take the addresses of private handlers.
// It is static, so the returned span stays valid after the call.
std::span<const Runner::Command> Runner::commands() {
  static const Command table[] = {
      {"scene", "scene N", 1, 1, &Runner::cmdScene},
      {"run", "run SECONDS", 1, 1, &Runner::cmdRun},
      {"frames", "frames N", 1, 1, &Runner::cmdFrames},
      {"call", "call REF.Operation [ARG...]", 1, kAnyCount, &Runner::cmdCall},
      {"press", "press REF", 1, 1, &Runner::cmdPress},
      {"slider", "slider REF VALUE", 2, 2, &Runner::cmdSlider},
      {"toggle", "toggle REF on|off", 2, 2, &Runner::cmdToggle},
      {"type", "type REF \"TEXT\"", 2, 2, &Runner::cmdType},
      {"select", "select REF INDEX", 2, 2, &Runner::cmdSelect},
      {"enter", "enter REF TAG", 2, 2, &Runner::cmdEnter},
      {"stay", "stay REF TAG", 2, 2, &Runner::cmdStay},
      {"exit", "exit REF TAG", 2, 2, &Runner::cmdExit},
      {"drive", "drive THROTTLE BRAKE STEER [HANDBRAKE]", 3, 4, &Runner::cmdDrive},
      {"place", "place REF", 1, 1, &Runner::cmdPlace},
      {"touch", "touch X Y", 2, 2, &Runner::cmdTouch},
      {"set", "set REF VALUE", 2, 2, &Runner::cmdSet},
      {"print", "print REF", 1, 1, &Runner::cmdPrint},
      {"expect", "expect REF OP VALUE", 3, 3, &Runner::cmdExpect},
      {"expect-log", "expect-log \"TEXT\"", 1, 1, &Runner::cmdExpectLog},
      {"ui", "ui", 0, kAnyCount, &Runner::cmdUi},
      {"quit", "quit", 0, kAnyCount, &Runner::cmdQuit},
      {"web-answers", "web-answers FOLDER", 1, 1, &Runner::cmdWebAnswers},
      {"web-answer", "web-answer PATH STATUS \"BODY\"", 3, 3, &Runner::cmdWebAnswer},
      {"web-offline", "web-offline on|off", 1, 1, &Runner::cmdWebOffline},
      {"wait-web", "wait-web [MAXFRAMES]", 0, 1, &Runner::cmdWaitWeb},
      {"count", "count TAG [N]", 1, 2, &Runner::cmdCount},
  };
  return table;
}

// [SECTION] running a script
Runner::Runner(Engine& engine, store::KeyValueStore& prefs, store::KeyValueStore& secure, std::ostream& out, double fps)
    : engine_(engine), prefs_(prefs), secure_(secure), out_(out), fps_(fps) {}

// The engine holds plain pointers to the client, so both registrations must be undone here, before
// the members are destroyed.
Runner::~Runner() {
  if (web_) {
    net::setWeb(engine_, nullptr);
    engine_.removeSystem(web_.get());
  }
}

Runner::Failure Runner::scriptError(int line, const std::string& message) {
  return Failure{2, "script line " + std::to_string(line) + ": " + message};
}

const Registry& Runner::registry() const { return engine_.registry(); }

std::optional<Runner::Failure> Runner::execute(const Words& w, int line) {
  const std::span<const Command> table = commands();
  // Needs at least one word: an empty list would wrap this unsigned subtraction to a huge count.
  // The caller skips lines without words.
  const std::size_t args = w.size() - 1;
  // The core table is searched first, so a registered command with the same name as a row here is
  // never reached.
  auto row = std::find_if(table.begin(), table.end(), [&](const Command& c) { return w[0] == c.name; });
  if (row != table.end()) {
    if (args < row->minArgs || args > row->maxArgs) return scriptError(line, std::string("usage: ") + row->usage);
    return (this->*row->handler)(w, line);
  }
  // the commands the game's modules add for their own features
  if (const ScriptCommand* c = registry().command(w[0])) {
    if (args < c->minArgs || args > c->maxArgs) return scriptError(line, "usage: " + c->usage);
    ScriptStep step{engine_, fps_, line, [this](long n) { advanceFrames(n); }, hooks.place};
    // The command name is dropped, so a module's command sees its first argument at index 0.
    ScriptResult r = c->run(step, ScriptArgs(w).subspan(1));
    if (r.status == 0) return std::nullopt;
    if (r.status == 1) return Failure{1, "FAIL line " + std::to_string(line) + ": " + r.message};
    // Any status other than 0 or 1 ends up as a script error with status 2.
    return scriptError(line, r.message);
  }
  std::vector<std::string> names;
  for (const Command& c : table) names.emplace_back(c.name);
  for (const ScriptCommand* c : registry().commands()) names.push_back(c->name);
  // With "frame" the distance to "frames" is one edit, so the message ends in (did you mean
  // 'frames'?).
  return scriptError(line, "unknown command '" + w[0] + "'" + runner::suggest(w[0], names));
}

int Runner::run(const std::string& scriptText) {
  std::istringstream in(scriptText);
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    // Counting '\r' as blank lets empty lines of a file with CRLF endings be skipped.
    std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    std::string error;
    auto words = splitWords(text, &error);
    if (!words) {
      out_ << "script line " << line << ": " << error << std::endl;
      return 2;
    }
    if (words->empty()) continue;
    if (auto f = execute(*words, line)) {
      out_ << f->message << std::endl;
      return f->status;
    }
    // Checked after the failure test, so a command that both fails and requests a quit still
    // reports its failure.
    if (engine_.quitRequested()) break;
  }
  return 0;
}

int Runner::runFile(const std::string& path) {
  std::stringstream buf;
  if (path == "-") {
    buf << std::cin.rdbuf();
  } else {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
      out_ << "script " << path << ": cannot be read" << std::endl;
      return 2;
    }
    buf << f.rdbuf();
  }
  return run(buf.str());
}

void Runner::advanceFrames(long n) {
  // Each frame advances a fixed 1/fps seconds whatever the real time: at 50 fps, 100 frames are 2
  // seconds. A zero or negative count runs nothing.
  for (long i = 0; i < n && !engine_.quitRequested(); ++i) engine_.frame(1.0 / fps_);
}

net::FakeTransport& Runner::scriptedWeb() {
  if (!web_) {
    // Answers are looked up by path; the address is a loopback one that nothing ever contacts.
    auto transport = std::make_unique<net::FakeTransport>();
    // Taken before the move below, which leaves the local pointer null; the object itself then
    // belongs to the client.
    fakeWeb_ = transport.get();
    net::WebOptions options;
    options.baseUrl = "https://127.0.0.1/";
    web_ = std::make_unique<net::WebClient>(std::move(options), std::move(transport));
    net::setWeb(engine_, web_.get());
    engine_.addSystem(web_.get());
  }
  return *fakeWeb_;
}

Collider* Runner::colliderFor(const std::string& tag) {
  if (hooks.colliderForTag)
    if (Collider* c = hooks.colliderForTag(tag)) return c;
  auto it = proxies_.find(tag);
  if (it != proxies_.end()) {
    // The stored collider pointer may outlive its object, for instance after a scene change, so it
    // is used only while its life token still says alive.
    auto tok = it->second.token.lock();
    if (tok && tok->alive) return it->second.collider;
  }
  Scene* s = engine_.activeScene();
  if (!s) return nullptr;
  GameObject& o = s->create("RunnerCollider " + tag);
  o.tag = tag;
  auto* c = o.AddComponent<Collider>();
  // Overwrites a dead entry for the tag, so later calls find the new collider instead of creating
  // another object.
  proxies_[tag] = Proxy{c->lifeToken(), c};
  return c;
}

}  // namespace kb
