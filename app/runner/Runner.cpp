#include "app/runner/Runner.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/runner/Grammar.h"
#include "platform/runtime/Collider.h"

namespace kb {

// [SECTION] words
std::optional<std::vector<std::string>> splitWords(const std::string& line, std::string* error) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char ch = line[i++];
        if (ch == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          w += line[i++];
        } else if (ch == '"') {
          closed = true;
          break;
        } else {
          w += ch;
        }
      }
      if (!closed) {
        if (error) *error = "unterminated quoted word";
        return std::nullopt;
      }
      // a quoted word may continue unquoted (@"/A B".text): keep going until a space
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        if (line[i] == '"') {
          // a quote inside a word (prefix@"...") opens a quoted part
          ++i;
          while (i < line.size() && line[i] != '"') {
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            w += line[i++];
          }
          if (i >= line.size()) {
            if (error) *error = "unterminated quoted word";
            return std::nullopt;
          }
          ++i;
        } else {
          w += line[i++];
        }
      }
    }
    words.push_back(std::move(w));
  }
  return words;
}

// [SECTION] text helpers
namespace runner {
namespace {
std::size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> prev(b.size() + 1), cur(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    cur[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j)
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
    std::swap(prev, cur);
  }
  return prev[b.size()];
}
}  // namespace

std::string suggest(const std::string& word, const std::vector<std::string>& known) {
  std::string best;
  std::size_t bestD = 3;
  for (auto& k : known) {
    std::size_t d = editDistance(word, k);
    if (d < bestD) {
      bestD = d;
      best = k;
    }
  }
  return best.empty() ? "" : " (did you mean '" + best + "'?)";
}

std::optional<double> parseNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return std::nullopt;
  return d;
}

bool isIntText(const std::string& s) {
  if (s.empty()) return false;
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}
}  // namespace runner

// [SECTION] the command table
namespace {
constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);  // ui and quit ignore what follows them
}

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
      {"set", "set REF VALUE", 2, 2, &Runner::cmdSet},
      {"print", "print REF", 1, 1, &Runner::cmdPrint},
      {"expect", "expect REF OP VALUE", 3, 3, &Runner::cmdExpect},
      {"expect-log", "expect-log \"TEXT\"", 1, 1, &Runner::cmdExpectLog},
      {"ui", "ui", 0, kAnyCount, &Runner::cmdUi},
      {"quit", "quit", 0, kAnyCount, &Runner::cmdQuit},
  };
  return table;
}

// [SECTION] running a script
Runner::Runner(Engine& engine, store::KeyValueStore& prefs, store::KeyValueStore& secure, std::ostream& out, double fps)
    : engine_(engine), prefs_(prefs), secure_(secure), out_(out), fps_(fps) {}

Runner::~Runner() = default;

Runner::Failure Runner::scriptError(int line, const std::string& message) {
  return Failure{2, "script line " + std::to_string(line) + ": " + message};
}

const Registry& Runner::registry() const { return engine_.registry(); }

std::optional<Runner::Failure> Runner::execute(const Words& w, int line) {
  const std::span<const Command> table = commands();
  auto row = std::find_if(table.begin(), table.end(), [&](const Command& c) { return w[0] == c.name; });
  if (row == table.end()) {
    std::vector<std::string> names;
    for (const Command& c : table) names.emplace_back(c.name);
    return scriptError(line, "unknown command '" + w[0] + "'" + runner::suggest(w[0], names));
  }
  const std::size_t args = w.size() - 1;
  if (args < row->minArgs || args > row->maxArgs) return scriptError(line, std::string("usage: ") + row->usage);
  return (this->*row->handler)(w, line);
}

int Runner::run(const std::string& scriptText) {
  std::istringstream in(scriptText);
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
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
  for (long i = 0; i < n && !engine_.quitRequested(); ++i) engine_.frame(1.0 / fps_);
}

Collider* Runner::colliderFor(const std::string& tag) {
  if (hooks.colliderForTag)
    if (Collider* c = hooks.colliderForTag(tag)) return c;
  auto it = proxies_.find(tag);
  if (it != proxies_.end()) {
    auto tok = it->second.token.lock();
    if (tok && tok->alive) return it->second.collider;
  }
  Scene* s = engine_.activeScene();
  if (!s) return nullptr;
  GameObject& o = s->create("RunnerCollider " + tag);
  o.tag = tag;
  auto* c = o.AddComponent<Collider>();
  proxies_[tag] = Proxy{c->lifeToken(), c};
  return c;
}

}  // namespace kb
