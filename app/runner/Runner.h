#pragma once
// The automation runner: runs a script of commands against the game, headless. It is the QA
// interface of the game; the grammar is documented in docs/automation.md.
#include <functional>
#include <map>
#include <memory>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"

namespace kb {

namespace store {
class KeyValueStore;
}

struct RunnerHooks {
  // drive THROTTLE BRAKE STEER HANDBRAKE: the driver inputs of the active player vehicle.
  // Returns false (with *error) when there is none.
  std::function<bool(float, float, float, float, std::string*)> drive;
  // The collider that stands for a tag in enter/stay/exit ("Player": the player's car).
  std::function<Collider*(const std::string& tag)> colliderForTag;
  // The component that `Vehicle` names: the active player vehicle (nullptr when there is none).
  std::function<Component*()> vehicle;
};

class Runner {
 public:
  Runner(Engine& engine, store::KeyValueStore& prefs, store::KeyValueStore& secure, std::ostream& out, double fps);
  ~Runner();
  RunnerHooks hooks;

  // Runs the script; returns the exit status: 0 done, 1 a failed expect, 2 a script error.
  int run(const std::string& scriptText);
  int runFile(const std::string& path);  // "-" reads standard input

 private:
  struct Ref;
  struct Failure {
    int status;
    std::string message;
  };
  std::optional<Failure> execute(const std::vector<std::string>& words, int line);
  std::optional<Failure> resolve(const std::string& text, Ref& out, int line);
  std::optional<Failure> parseArg(const std::string& word, Value& out, int line);
  std::optional<Failure> readRef(const Ref& r, Value& out, int line);
  std::optional<Failure> writeRef(const Ref& r, const std::string& word, int line);
  void advanceFrames(long n);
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
};

// Splits a script line into words: spaces separate, a double-quoted word may hold spaces with
// \" and \\ escapes. nullopt with *error for an unterminated quote.
std::optional<std::vector<std::string>> splitWords(const std::string& line, std::string* error);

}  // namespace kb
