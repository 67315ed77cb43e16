#pragma once
// The automation runner: runs a script of commands against the game, headless. It is the QA
// interface of the game; the grammar is documented in docs/automation.md.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/runner/Words.h"
#include "platform/runtime/Engine.h"

namespace kb {

namespace store {
class KeyValueStore;
}
namespace net {
class FakeTransport;
class WebClient;
}

struct RunnerHooks {
  // drive THROTTLE BRAKE STEER HANDBRAKE: the driver inputs of the active player vehicle.
  // Returns false (with *error) when there is none.
  std::function<bool(float, float, float, float, std::string*)> drive;
  // The collider that stands for a tag in enter/stay/exit ("Player": the player's car).
  std::function<Collider*(const std::string& tag)> colliderForTag;
  // The component that `Vehicle` names: the active player vehicle (nullptr when there is none).
  std::function<Component*()> vehicle;
  // place REF: puts the active player vehicle at the object's pose, standing still.
  std::function<bool(GameObject&, std::string*)> place;
};

class Runner {
 public:
  Runner(Engine& engine, store::KeyValueStore& prefs, store::KeyValueStore& secure, std::ostream& out, double fps);
  ~Runner();
  RunnerHooks hooks;

  // Runs the script; returns the exit status: 0 done, 1 a failed expect, 2 a script error.
  int run(const std::string& scriptText);
  int runFile(const std::string& path);  // "-" reads standard input

  using Words = std::vector<std::string>;  // a script line split into words; [0] is the command
  struct Failure {
    int status;           // 1 a failed expect, 2 a script error
    std::string message;  // the line the runner prints
  };
  using Handler = std::optional<Failure> (Runner::*)(const Words& words, int line);
  // One row per core command of the grammar: a row here (Runner.cpp's table) and a handler
  // (Commands.cpp). A feature's own command is added by its module to the registry instead
  // (platform/runtime/ScriptCommands.h). Both are rows in docs/automation.md's command list,
  // which a test holds to them.
  struct Command {
    const char* name;
    const char* usage;     // shown as "usage: ..." when the word count is wrong
    std::size_t minArgs;   // words after the command
    std::size_t maxArgs;
    Handler handler;
  };
  static std::span<const Command> commands();

  struct Ref;  // what a reference word names (Grammar.h)

 private:
  static Failure scriptError(int line, const std::string& message);
  const Registry& registry() const;  // the registry of component types, operations and static sets

  std::optional<Failure> execute(const Words& words, int line);

  // [SECTION] references (References.cpp)
  std::optional<Failure> resolve(const std::string& text, Ref& out, int line);
  std::optional<Failure> resolveStore(const std::string& text, Ref& out, int line);
  std::optional<Failure> resolveHead(const std::string& head, Ref& out, int line);
  std::optional<Failure> resolveObjectPath(Scene& scene, const std::string& path, Ref& out, int line);
  std::optional<Failure> stepIndex(const std::string& text, std::size_t& pos, Ref& r, int line);
  std::optional<Failure> stepName(const std::string& text, std::size_t& pos, Ref& r, int line);
  std::optional<Failure> stepOnComponent(const std::string& name, Ref& r, int line);
  std::optional<Failure> stepOnObject(const std::string& name, Ref& r, int line);
  std::optional<Failure> parseArg(const std::string& word, Value& out, int line);
  std::optional<Failure> parseArgs(const Words& words, std::size_t first, std::vector<Value>& out, int line);
  std::optional<Failure> readRef(const Ref& r, Value& out, int line);
  std::optional<Failure> writeRef(const Ref& r, const std::string& word, int line);
  std::optional<Failure> resolveObject(const std::string& text, GameObject*& out, int line);

  // [SECTION] commands (Commands.cpp), one handler per row of the table
  std::optional<Failure> cmdScene(const Words& w, int line);
  std::optional<Failure> cmdRun(const Words& w, int line);
  std::optional<Failure> cmdFrames(const Words& w, int line);
  std::optional<Failure> cmdCall(const Words& w, int line);
  std::optional<Failure> cmdPress(const Words& w, int line);
  std::optional<Failure> cmdSlider(const Words& w, int line);
  std::optional<Failure> cmdToggle(const Words& w, int line);
  std::optional<Failure> cmdType(const Words& w, int line);
  std::optional<Failure> cmdSelect(const Words& w, int line);
  std::optional<Failure> cmdEnter(const Words& w, int line);
  std::optional<Failure> cmdStay(const Words& w, int line);
  std::optional<Failure> cmdExit(const Words& w, int line);
  std::optional<Failure> cmdDrive(const Words& w, int line);
  std::optional<Failure> cmdPlace(const Words& w, int line);
  std::optional<Failure> cmdTouch(const Words& w, int line);
  std::optional<Failure> cmdSet(const Words& w, int line);
  std::optional<Failure> cmdPrint(const Words& w, int line);
  std::optional<Failure> cmdExpect(const Words& w, int line);
  std::optional<Failure> cmdExpectLog(const Words& w, int line);
  std::optional<Failure> cmdUi(const Words& w, int line);
  std::optional<Failure> cmdQuit(const Words& w, int line);
  std::optional<Failure> cmdWebAnswers(const Words& w, int line);
  std::optional<Failure> cmdWebAnswer(const Words& w, int line);
  std::optional<Failure> cmdWebOffline(const Words& w, int line);
  std::optional<Failure> cmdWaitWeb(const Words& w, int line);
  std::optional<Failure> cmdCount(const Words& w, int line);

  std::optional<Failure> callStatic(const StaticSet& set, const std::string& opName, const Words& w, int line);
  std::optional<Failure> widget(const std::string& ref, GameObject*& out, int line);  // visible widget object
  std::optional<Failure> trigger(const Words& w, TriggerPhase phase, int line);
  void advanceFrames(long n);
  net::FakeTransport& scriptedWeb();  // installs the runner's scripted web client on first use
  Collider* colliderFor(const std::string& tag);

  Engine& engine_;
  store::KeyValueStore& prefs_;
  store::KeyValueStore& secure_;
  std::ostream& out_;
  double fps_;
  struct Proxy {
    std::weak_ptr<LifeToken> token;
    Collider* collider = nullptr;
  };
  std::map<std::string, Proxy> proxies_;
  std::unique_ptr<net::WebClient> web_;  // the scripted client, once a web command installed it
  net::FakeTransport* fakeWeb_ = nullptr;
};

}  // namespace kb
