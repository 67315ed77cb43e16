// The words of the automation script: splitting a line into words, store references and reference
// steps, and the "did you mean" suggestions (numbers and whole numbers are the script commands'
// own, platform/runtime/ScriptCommands). Pure text, nothing of the engine, so the fuzz target
// takes it alone.
#include "app/runner/Words.h"

#include <algorithm>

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
    // lengths further apart than two edits can bridge: not a near miss, and not worth the table
    if (word.size() > k.size() + 2 || k.size() > word.size() + 2) continue;
    std::size_t d = editDistance(word, k);
    if (d < bestD) {
      bestD = d;
      best = k;
    }
  }
  return best.empty() ? "" : " (did you mean '" + best + "'?)";
}

// [SECTION] references
std::optional<StoreRefText> parseStoreRef(const std::string& text, std::string* error) {
  StoreRefText r;
  r.secure = text.rfind("secure:", 0) == 0;
  const std::string prefix = r.secure ? "secure:" : "prefs:";
  const std::string rest = text.substr(std::min(prefix.size(), text.size()));
  const auto colon = rest.find(':');
  if (colon == std::string::npos) {
    if (error) *error = "'" + text + "': expected " + prefix + "TYPE:KEY";
    return std::nullopt;
  }
  r.type = rest.substr(0, colon);
  if (r.type != "int" && r.type != "float" && r.type != "string") {
    if (error) *error = "'" + text + "': store type must be int, float or string";
    return std::nullopt;
  }
  r.key = rest.substr(colon + 1);
  return r;
}

std::optional<RefStep> nextStep(const std::string& text, std::size_t& pos, std::string* error) {
  RefStep step;
  if (text[pos] == '[') {
    const auto close = text.find(']', pos);
    if (close == std::string::npos) {
      if (error) *error = "missing ']' in '" + text + "'";
      return std::nullopt;
    }
    step.isIndex = true;
    step.name = text.substr(pos + 1, close - pos - 1);
    if (!isIntText(step.name)) {
      if (error) *error = "index '" + step.name + "' is not a number";
      return std::nullopt;
    }
    step.index = parseWhole(step.name);
    pos = close + 1;
    return step;
  }
  const std::size_t next = text.find_first_of(".[", pos + 1);
  step.name = text.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
  pos = next == std::string::npos ? text.size() : next;
  if (step.name.empty()) {
    if (error) *error = "empty step in '" + text + "'";
    return std::nullopt;
  }
  return step;
}
}  // namespace runner

}  // namespace kb
